#include "patients/CPatients.h"

#include "patients/PatientStore.h"
#include "platform/ScreenFit.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvane {

namespace {
// Positions of the values the list hands back.
constexpr int kTimeColumn = 6;
constexpr int kIdColumn = 7;
constexpr int kDateColumn = 12;
} // namespace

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
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("patientList"));
    list_->setRootIsDecorated(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformRowHeights(true);
    list_->setHeaderLabels(ColumnTitles());
    for (int i = 0; i < ColumnWidths().size(); ++i)
        list_->setColumnWidth(i, ColumnWidths().at(i));

    QList<QTreeWidgetItem *> items;
    for (const QStringList &row : store.ListPatients())
        items.append(new QTreeWidgetItem(row));
    list_->addTopLevelItems(items);
    WidenColumnsToContents(list_);
    // Nothing is selected at first, so the first click is a choice.
    list_->setCurrentItem(nullptr);
    list_->clearSelection();
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &CPatients::takeSelection);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    resize(900, 420);
    FitWindowToScreen(this);
}

void CPatients::takeSelection()
{
    const QList<QTreeWidgetItem *> selected = list_->selectedItems();
    if (selected.isEmpty()) {
        id_.clear();
        date_.clear();
        time_.clear();
    } else {
        const QTreeWidgetItem *row = selected.first();
        id_ = row->text(kIdColumn);
        date_ = row->text(kDateColumn);
        time_ = row->text(kTimeColumn);
    }
    accept();
}

} // namespace corvane
