/*
 * Lists the store's patients in a single-selection table dialog and hands back the identifier,
 * date and time of the row picked. PatientListModel keeps the entry numbers from
 * PatientStore::ListPatientEntries and reads a row's values through PatientRow only the first time
 * that row is asked for, caching them in shown_. A store change resets the model and empties that
 * cache. CPatients sizes its columns from the titles and the first rows, then accepts on the first
 * selection change, copying three values out of the selected row.
 */
#include "patients/CPatients.h"

#include "patients/PatientStore.h"
#include "platform/ScreenFit.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane {

namespace {
// Positions of the values the list hands back.
constexpr int kTimeColumn = 6;
// These are indices into ColumnTitles: 6 is "Time", 7 is "ID" and 12 is "Date". They must move
// with the titles, or takeSelection reads the wrong values.
constexpr int kIdColumn = 7;
constexpr int kDateColumn = 12;
} // namespace

PatientListModel::PatientListModel(const PatientStore &store, QObject *parent)
    : QAbstractTableModel(parent)
    , store_(store)
{
    // The entry list is read once here. It is refreshed only by relist, which runs on each changed
    // signal of the store.
    entries_ = store_.ListPatientEntries();
    connect(&store_, &PatientStore::changed, this, &PatientListModel::relist);
}

void PatientListModel::relist()
{
    // The cache is cleared inside the reset because a row number may now stand for a different
    // entry. The begin/end pair makes views drop their indexes before the old rows vanish.
    beginResetModel();
    shown_.clear();
    entries_ = store_.ListPatientEntries();
    endResetModel();
}

int PatientListModel::rowCount(const QModelIndex &parent) const
{
    // The model is a flat table, so any valid parent has no children.
    return parent.isValid() ? 0 : int(entries_.size());
}

int PatientListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(CPatients::ColumnTitles().size());
}

QStringList PatientListModel::row(int row) const
{
    // Out-of-range rows give an empty list, so every column of such a row reads as empty.
    if (row < 0 || row >= entries_.size())
        return {};
    // shown_ is mutable so this const call can fill it. Each row reaches the store once until the
    // next relist.
    auto found = shown_.constFind(row);
    if (found == shown_.constEnd())
        found = shown_.insert(row, store_.PatientRow(entries_.at(row)));
    return *found;
}

QVariant PatientListModel::data(const QModelIndex &index, int role) const
{
    // A value too long for its column shows whole in its tip.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    // The tooltip role returns the same text as the display role. A column past the row's end
    // gives an empty string.
    return row(index.row()).value(index.column());
}

QVariant PatientListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return CPatients::ColumnTitles().value(section);
}

const QStringList &CPatients::ColumnTitles()
{
    static const QStringList titles = { QStringLiteral("Last Name"), QStringLiteral("First Name"),
        QStringLiteral("Day of Week"), QStringLiteral("Month"), QStringLiteral("Day"), QStringLiteral("Year"),
        QStringLiteral("Time"), QStringLiteral("ID"), QStringLiteral("DOB"), QStringLiteral("Address"),
        QStringLiteral("Occupation"), QStringLiteral("Phone"), QStringLiteral("Date") };
    return titles;
}

const QList<int> &CPatients::ColumnWidths()
{
    static const QList<int> widths = { 110, 90, 75, 60, 35, 50, 100, 60, 110, 160, 160, 100, 160 };
    return widths;
}

CPatients::CPatients(const PatientStore &store, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CPatients"));
    setWindowTitle(QStringLiteral("Patients"));
    model_ = new PatientListModel(store, this);
    list_ = new QTreeView(this);
    list_->setObjectName(QStringLiteral("patientList"));
    list_->setRootIsDecorated(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformRowHeights(true);
    list_->setModel(model_);
    // The list's own widths, widened to the title and to the values of the
    // first rows shown: measuring every value would read and shape every row.
    const QFontMetrics metrics(list_->font());
    // At most 40 rows are measured. With 1000 patients, rows 0 to 39 are read and stay cached.
    const int measured = std::min(model_->rowCount(), 40);
    for (int c = 0; c < ColumnWidths().size(); ++c) {
        // The width starts from the larger of the preset width and the header's hint. Each line of
        // a multi-line value is measured on its own, plus 12 pixels of padding.
        int wanted = std::max(ColumnWidths().at(c), list_->header()->sectionSizeHint(c));
        for (int r = 0; r < measured; ++r) {
            for (const QString &line : model_->row(r).value(c).split(QLatin1Char('\n')))
                wanted = std::max(wanted, metrics.horizontalAdvance(line) + 12);
        }
        list_->setColumnWidth(c, wanted);
    }
    // Nothing is selected at first, so the first click is a choice.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CPatients::takeSelection);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    resize(900, 420);
    FitWindowToScreen(this);
}

void CPatients::takeSelection()
{
    // Any selection change accepts the dialog. A cleared selection leaves id, date and time empty.
    const QModelIndexList selected = list_->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        id_.clear();
        date_.clear();
        time_.clear();
    } else {
        const QStringList row = model_->row(selected.first().row());
        id_ = row.value(kIdColumn);
        date_ = row.value(kDateColumn);
        time_ = row.value(kTimeColumn);
    }
    accept();
}

} // namespace corvane
