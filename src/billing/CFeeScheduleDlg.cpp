/*
 * FeeScheduleModel keeps its own copy of a FeeSchedule and shows it as four columns. Edits and
 * additions change only that copy, and bad input is refused through the refused signal or an error
 * string. CFeeScheduleDlg puts the model in a table, adds a row of entry fields with an "Add Code"
 * button, and shows every refusal as a message. On Save it hands the model's schedule to the
 * FeeScheduleStore and closes only when the store reports success, so Cancel leaves the store as
 * it was.
 */
#include "billing/CFeeScheduleDlg.h"

#include "platform/AccessibleNames.h"
#include "platform/Messages.h"
#include "platform/ScreenFit.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>

namespace corvane {

namespace {
QString feeMessage()
{
    // The same wording is used for a refused table edit and a refused new code.
    return QStringLiteral("Please enter the fee as a number, such as 120 or $120.00.");
}
} // namespace

FeeScheduleModel::FeeScheduleModel(const FeeSchedule &schedule, QObject *parent)
    : QAbstractTableModel(parent)
    , schedule_(schedule)
{
}

int FeeScheduleModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: any valid parent has no children.
    return parent.isValid() ? 0 : int(schedule_.entries.size());
}

int FeeScheduleModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FeeScheduleModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= schedule_.entries.size())
        return {};
    const FeeScheduleEntry &e = schedule_.entries.at(index.row());
    if (index.column() == OfferedCol)
        return role == Qt::CheckStateRole ? QVariant(e.hidden ? Qt::Unchecked : Qt::Checked) : QVariant();
    // Display and edit roles give the same value, so an editor opens on the current text.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case CodeCol:
        return e.code;
    case ServiceCol:
        return e.service;
    case FeeCol:
        return e.fee;
    default:
        return {};
    }
}

QVariant FeeScheduleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char *const titles[] = { "Code", "Service", "Fee", "Offered" };
    // The titles follow the Column order, and sections outside 0 to 3 give no title.
    return section >= 0 && section < ColumnCount ? QVariant(QLatin1String(titles[section])) : QVariant();
}

Qt::ItemFlags FeeScheduleModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A fee is always editable, a service only on entries that are not builtIn, and a code never
    // is; Offered is checkable.
    if (index.column() == FeeCol || (index.column() == ServiceCol && !schedule_.entries.at(index.row()).builtIn))
        f |= Qt::ItemIsEditable;
    if (index.column() == OfferedCol)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool FeeScheduleModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Checking flags first means setData also cannot change a code or a builtIn service.
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    FeeScheduleEntry &e = schedule_.entries[index.row()];
    if (index.column() == OfferedCol && role == Qt::CheckStateRole) {
        // Any state other than Checked, including partially checked, counts as hidden.
        e.hidden = value.toInt() != Qt::Checked;
    } else if (index.column() == FeeCol && role == Qt::EditRole) {
        const QString fee = value.toString().trimmed();
        // The trimmed text is stored as typed (e.g. "$120.00" stays "$120.00") once IsFeeText
        // accepts it.
        if (!IsFeeText(fee)) {
            emit refused(feeMessage());
            return false;
        }
        e.fee = fee;
    } else if (index.column() == ServiceCol && role == Qt::EditRole) {
        const QString service = value.toString().trimmed();
        if (service.isEmpty()) {
            emit refused(QStringLiteral("Please enter a description of the service."));
            return false;
        }
        e.service = service;
    } else {
        // A role that does not match its column, such as the display role on Fee, is refused
        // without a message.
        return false;
    }
    // Only the changed cell is reported, so views repaint just that cell.
    emit dataChanged(index, index);
    return true;
}

bool FeeScheduleModel::AddCode(const FeeScheduleEntry &entry, QString *error)
{
    const QString code = entry.code.trimmed();
    // A code must be 1 to 10 letters or digits: "90837" passes, while "H0031-HN" fails on the
    // hyphen.
    static const QRegularExpression codeForm(QStringLiteral("^[A-Za-z0-9]{1,10}$"));
    if (!codeForm.match(code).hasMatch()) {
        *error = QStringLiteral("Please enter a code of letters and digits (at most 10).");
        return false;
    }
    // The duplicate check uses the trimmed code, as schedule_.indexOf finds it.
    if (schedule_.indexOf(code) >= 0) {
        *error = QStringLiteral("The code %1 is already in the fee schedule.").arg(code);
        return false;
    }
    if (entry.service.trimmed().isEmpty()) {
        *error = QStringLiteral("Please enter a description of the service.");
        return false;
    }
    if (!IsFeeText(entry.fee.trimmed())) {
        *error = feeMessage();
        return false;
    }
    // The new row goes at the end, between beginInsertRows and endInsertRows so attached views add
    // it. Both flags are false, so the code is offered and its service stays editable.
    const int row = int(schedule_.entries.size());
    beginInsertRows(QModelIndex(), row, row);
    schedule_.entries.append({ code, entry.service.trimmed(), entry.fee.trimmed(), false, false });
    endInsertRows();
    return true;
}

CFeeScheduleDlg::CFeeScheduleDlg(FeeScheduleStore &store, QWidget *parent)
    : QDialog(parent)
    , store_(store)
    , model_(new FeeScheduleModel(store.Schedule(), this))
    , table_(new QTableView(this))
    , code_(new QLineEdit(this))
    , service_(new QLineEdit(this))
    , fee_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("CFeeScheduleDlg"));
    setWindowTitle(QStringLiteral("Fee Schedule"));
    table_->setObjectName(QStringLiteral("feeTable"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    // Each row is the font height plus 8 pixels.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 8);
    // The Service column takes the spare width; the other columns fit their contents.
    table_->horizontalHeader()->setSectionResizeMode(FeeScheduleModel::ServiceCol, QHeaderView::Stretch);
    table_->resizeColumnsToContents();
    auto *tableLabel = new QLabel(
        QStringLiteral("&Codes of the practice (edit a fee; clear \"Offered\" to leave a code off the superbill):"),
        this);
    tableLabel->setBuddy(table_);
    table_->setAccessibleName(QStringLiteral("Codes of the practice"));

    code_->setObjectName(QStringLiteral("newCode"));
    service_->setObjectName(QStringLiteral("newService"));
    fee_->setObjectName(QStringLiteral("newFee"));
    auto *addButton = new QPushButton(QStringLiteral("&Add Code"), this);
    addButton->setObjectName(QStringLiteral("addCodeButton"));
    // This keeps the button from becoming the dialog's default when it has focus.
    addButton->setAutoDefault(false);
    auto *addRow = new QGridLayout;
    const QList<QPair<QString, QLineEdit *>> fields { { QStringLiteral("C&ode:"), code_ },
        { QStringLiteral("Ser&vice:"), service_ }, { QStringLiteral("&Fee:"), fee_ } };
    for (int i = 0; i < fields.size(); ++i) {
        auto *label = new QLabel(fields.at(i).first, this);
        label->setBuddy(fields.at(i).second);
        fields.at(i).second->setAccessibleName(NameFromLabel(fields.at(i).first));
        // Label i goes in grid column 2i and its field in column 2i+1, which fills columns 0 to 5;
        // the button takes column 6.
        addRow->addWidget(label, 0, i * 2);
        addRow->addWidget(fields.at(i).second, 0, i * 2 + 1);
    }
    // Column 3 holds the service field, which takes the row's spare width.
    addRow->setColumnStretch(3, 1);
    addRow->addWidget(addButton, 0, 6);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Save)->setObjectName(QStringLiteral("saveButton"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tableLabel);
    layout->addWidget(table_, 1);
    layout->addLayout(addRow);
    layout->addWidget(buttons);
    resize(900, 560);

    // A refused cell edit keeps the cell's old value and shows the reason.
    connect(model_, &FeeScheduleModel::refused, this, [](const QString &text) { ShowImportantMessage(text); });
    connect(addButton, &QPushButton::clicked, this, &CFeeScheduleDlg::AddCode);
    connect(buttons, &QDialogButtonBox::accepted, this, &CFeeScheduleDlg::SaveSchedule);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CFeeScheduleDlg::AddCode()
{
    QString error;
    // The raw field texts are passed; the model trims them and fills in error when it refuses.
    if (!model_->AddCode({ code_->text(), service_->text(), fee_->text(), false, false }, &error)) {
        ShowImportantMessage(error);
        return;
    }
    // The fields are cleared only after a successful add, so a refused entry can be corrected in
    // place.
    code_->clear();
    service_->clear();
    fee_->clear();
    table_->scrollToBottom();
}

void CFeeScheduleDlg::SaveSchedule()
{
    UserMessages messages;
    // Every message from the store is shown, whether the save worked or not.
    const bool ok = store_.Save(model_->Schedule(), &messages);
    ShowMessages(messages);
    // On failure the dialog stays open with the edits intact.
    if (ok)
        accept();
}

} // namespace corvane
