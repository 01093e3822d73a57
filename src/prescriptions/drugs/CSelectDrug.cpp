/*
 * Builds the drug picker dialog: a filter field above a one-column list view backed by
 * DrugNameModel, which keeps the full sorted name list and the positions of the names that pass
 * the filter. Typing runs setFilterText, which has the model recompute those positions and makes
 * the first match the current row. A click, activation, Enter in the field or OK all go through
 * pickRow, which stores the row's name and accepts the dialog. Pick wraps the whole round trip in
 * a modal exec.
 */
#include "prescriptions/drugs/CSelectDrug.h"

#include "prescriptions/drugs/DrugFiles.h"

#include <QAbstractListModel>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane {

// The sorted names with the rows that pass the filter.
class DrugNameModel : public QAbstractListModel {
public:
    // names_ is declared before shown_, so it is already filled when shown_ is built from it; an
    // empty filter text keeps every position.
    DrugNameModel(QStringList names, QObject *parent)
        : QAbstractListModel(parent)
        , names_(std::move(names))
        , shown_(FilterDrugNames(names_, QString()))
    {
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A flat list: only the invisible root has rows, so any valid parent gets zero.
        return parent.isValid() ? 0 : int(shown_.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Rows index shown_, not names_; an index past the filtered count gives no data.
        if (!index.isValid() || index.row() >= shown_.size())
            return QVariant();
        // Screen readers get the same name as the display text.
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return names_.at(shown_.at(index.row()));
        return QVariant();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return QStringLiteral("Prescription Medications");
        return QVariant();
    }

    void setFilter(const QString &text)
    {
        // A full reset, because the shown positions can change anywhere; views drop their current
        // row, so callers set a new one afterwards.
        beginResetModel();
        shown_ = FilterDrugNames(names_, text);
        endResetModel();
    }

    // An out-of-range row, including -1 from an invalid index, gives an empty text, which pickRow
    // treats as no choice.
    QString nameAt(int row) const { return row >= 0 && row < shown_.size() ? names_.at(shown_.at(row)) : QString(); }

private:
    QStringList names_;
    // Ascending positions into names_ of the names that pass the current filter.
    QList<int> shown_;
};

namespace {

// Up and Down in the filter field move through the list, so the hands stay
// on the keyboard.
class FilterKeys : public QObject {
public:
    FilterKeys(QTreeView *list, QObject *parent)
        : QObject(parent)
        , list_(list)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
                // The key event itself goes to the list and is eaten, so the field never sees
                // these keys; all other keys reach the line edit as usual.
                QCoreApplication::sendEvent(list_, event);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTreeView *list_;
};

} // namespace

CSelectDrug::CSelectDrug(const QString &dataFolder, QWidget *parent)
    : QDialog(parent)
{
    // An unreadable drug file gives an empty list and so an empty dialog.
    build(LoadDrugNames(dataFolder));
}

CSelectDrug::CSelectDrug(const QStringList &names, QWidget *parent)
    : QDialog(parent)
{
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    build(sorted);
}

void CSelectDrug::build(QStringList names)
{
    setObjectName(QStringLiteral("CSelectDrug"));
    setWindowTitle(QStringLiteral("Select Drug From List"));
    chosen_.clear();

    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("&Find:"), this);
    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("drugFilter"));
    filter_->setClearButtonEnabled(true);
    // The buddy lets the label's Alt+F shortcut move focus to the field.
    label->setBuddy(filter_);
    layout->addWidget(label);
    layout->addWidget(filter_);

    model_ = new DrugNameModel(std::move(names), this);
    list_ = new QTreeView(this);
    list_->setObjectName(QStringLiteral("drugList"));
    list_->setAccessibleName(QStringLiteral("Prescription Medications"));
    list_->setModel(model_);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setItemsExpandable(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->header()->setStretchLastSection(true);
    list_->setColumnWidth(0, 600);
    layout->addWidget(list_, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);

    // The key filter is parented to the dialog and lives as long as it.
    filter_->installEventFilter(new FilterKeys(list_, this));
    connect(filter_, &QLineEdit::textChanged, this, &CSelectDrug::setFilterText);
    connect(filter_, &QLineEdit::returnPressed, this, &CSelectDrug::pickCurrent);
    // A single click already picks; activated also covers Enter inside the list.
    connect(list_, &QTreeView::clicked, this, &CSelectDrug::pickRow);
    connect(list_, &QTreeView::activated, this, &CSelectDrug::pickRow);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSelectDrug::pickCurrent);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // A current first row lets Enter in the field pick it without touching the list.
    if (model_->rowCount() > 0)
        list_->setCurrentIndex(model_->index(0));
    filter_->setFocus();
    resize(640, 520);
}

int CSelectDrug::shownCount() const
{
    return model_->rowCount();
}

QString CSelectDrug::shownName(int row) const
{
    return model_->nameAt(row);
}

void CSelectDrug::setFilterText(const QString &text)
{
    // A call from outside updates the field first; setText fires textChanged, which comes back
    // with matching text and does the filtering, so it runs once.
    if (filter_->text() != text) {
        filter_->setText(text); // comes back here through textChanged
        return;
    }
    model_->setFilter(text);
    // After the reset no row is current; e.g. typing "ami" over three names of which positions 1
    // and 2 match leaves two rows, and row 0 (names_[1]) becomes current.
    if (model_->rowCount() > 0)
        list_->setCurrentIndex(model_->index(0));
}

void CSelectDrug::pickRow(const QModelIndex &index)
{
    const QString name = model_->nameAt(index.row());
    if (!index.isValid() || name.isEmpty())
        return;
    chosen_ = name;
    accept();
}

void CSelectDrug::pickCurrent()
{
    // With no current row, as after a filter that matches nothing, the index is invalid and the
    // dialog stays open.
    pickRow(list_->currentIndex());
}

QString CSelectDrug::Pick(QWidget *parent, const QString &dataFolder)
{
    // exec blocks until accept or reject, and the dialog is destroyed on return; Cancel, Escape or
    // closing the window gives an empty text.
    CSelectDrug dialog(dataFolder, parent);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.chosenName();
}

} // namespace corvane
