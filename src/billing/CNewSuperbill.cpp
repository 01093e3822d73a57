/*
 * Runs the superbill screen, where a patient is chosen, their bill is filled in and charged, and
 * the invoice is printed, previewed or mailed. Choosing a patient fills the fields and loads the
 * billing store, using that patient's last bill as the start of a new one. Choosing a bill in the
 * records list opens it under billNumber_, which UpdateBill and DeleteBill act on. Charges from
 * the catalogue or typed manually go through addInvoiceRow and RecomputeTotals and set changed_,
 * which askAboutChanges checks before a switch or a close drops them. CollectInvoice copies the
 * screen into currentInvoice_, and BuildInvoiceText lays that out in the hidden rich text field
 * that CNewPrintSuperbill pages and paints.
 */
#include "billing/CNewSuperbill.h"

#include "billing/BillingCodes.h"
#include "billing/BillingDates.h"
#include "billing/BillingHeader.h"
#include "billing/BillingMoney.h"
#include "billing/BillingStore.h"
#include "billing/CChangeProviderInfo.h"
#include "billing/CDiagnosisPicker.h"
#include "billing/CEnterCodeManually.h"
#include "billing/CFeeScheduleDlg.h"
#include "billing/CNewPrintSuperbill.h"
#include "billing/Invoice.h"
#include "patients/EntryDateTime.h"
#include "patients/PatientStore.h"
#include "platform/AccessibleNames.h"
#include "platform/DataFolder.h"
#include "platform/Messages.h"
#include "platform/ScreenFit.h"
#include "platform/mail/MailFromScreen.h"
#include "platform/mail/MailService.h"
#include "richtext/CAutoRichEditCtrl.h"

#include <QAbstractTextDocumentLayout>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextTable>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane {

namespace {
// Background colour of the screen's window, set as the Window role of its palette in the
// constructor.
const QColor kScreenBlue(211, 231, 251);

// Builds a flat list (no tree decoration) where one whole row is chosen at a time. The header
// labels and starting widths come from `columns`, in order, before WidenColumnsToContents is
// called. Only the Text role of the palette is changed, so rows use the `text` colour.
QTreeWidget *makeList(
    QWidget *parent, const QString &name, const QList<QPair<QString, int>> &columns, const QColor &text)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setAllColumnsShowFocus(true);
    QStringList labels;
    for (const auto &c : columns)
        labels.append(c.first);
    list->setHeaderLabels(labels);
    for (int i = 0; i < columns.size(); ++i)
        list->setColumnWidth(i, columns.at(i).second);
    WidenColumnsToContents(list);
    QPalette p = list->palette();
    p.setColor(QPalette::Text, text);
    list->setPalette(p);
    return list;
}

// Shared column layout of the patients list and the bill records list. The only difference is at
// the ninth column, which is headed "Age" for records and "DOB" for patients. fillPatients and
// fillRecords fill rows by the column constants, so those constants must match this order.
QList<QPair<QString, int>> patientColumns(bool records)
{
    return { { QStringLiteral("Last Name"), 110 }, { QStringLiteral("First Name"), 90 },
        { QStringLiteral("Day of Week"), 75 }, { QStringLiteral("Month"), 60 }, { QStringLiteral("Day"), 35 },
        { QStringLiteral("Year"), 50 }, { QStringLiteral("Time"), 10 }, { QStringLiteral("ID"), 60 },
        { records ? QStringLiteral("Age") : QStringLiteral("DOB"), 60 }, { QStringLiteral("Address"), 160 },
        { QStringLiteral("Occupation"), 160 }, { QStringLiteral("Phone"), 100 }, { QStringLiteral("Date Seen"), 160 },
        { QStringLiteral("Insurance ID"), 160 }, { QStringLiteral("Billing #"), 160 },
        { QStringLiteral("Total Fee"), 160 }, { QStringLiteral("Amount Paid"), 160 } };
}

// The screen's labels and the fields they name, as shown (with the access
// keys): the screen is built from it and its fields are named by it.
const LabelledControl kSuperbillLabels[] = {
    { "Patient's &Name:", "patientName" },
    { "A&ddress:", "address" },
    { "P&hone:", "phone" },
    { "D&OB:", "dob" },
    { "&Insurance ID #:", "insuranceId" },
    { "&Billing Date:", "billingDate" },
    { "Date &Services Rendered:", "dateServicesRendered" },
    { "Primary Dia&gnosis:", "primaryDiagnosis" },
    { "&Total Billed:", "totalBilled" },
    { "R&eimbursed:", "reimbursed" },
    { "D&ue:", "due" },
    { "Additional In&formation:", "additionalInformation" },
    { "Click a Code to add to the invoice above, or:", "catalogueList" },
};

// The catalogue's rows keep the charge itself beside the text they show.
constexpr int kChargeRole = Qt::UserRole + 1;

// `text` broken at spaces into lines no wider than `width` (a single word
// wider than that keeps a line of its own).
QString WrapToWidth(const QString &text, const QFontMetrics &metrics, int width)
{
    QStringList lines;
    QString line;
    // SkipEmptyParts drops empty pieces, so runs of spaces collapse into one and leading or
    // trailing spaces vanish.
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        // With a 100-pixel width, 40-pixel words and a 5-pixel space, "aa bb" measures 85 and
        // stays on one line. Adding "cc" gives 130, so "aa bb" is closed and "cc" starts the next
        // line. The `!line.isEmpty()` test lets an over-wide first word stand alone instead of
        // leaving an empty line.
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines.append(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    // The newline-joined text makes the catalogue cell show several lines, which is why that list
    // turns off uniform row heights.
    return lines.join(u'\n');
}

// Linear search of kSuperbillLabels by field name. The label text keeps its '&' access-key marker,
// and an unknown name gives an empty string, so its label shows nothing.
QString labelOf(const char *control)
{
    for (const LabelledControl &c : kSuperbillLabels) {
        if (qstrcmp(c.control, control) == 0)
            return QString::fromLatin1(c.label);
    }
    return QString();
}

QList<QPair<QString, int>> chargeColumns()
{
    return { { QStringLiteral("Code"), 110 }, { QStringLiteral("Service"), 200 }, { QStringLiteral("Fee"), 85 } };
}

// Gives the top-level row index, or -1 when nothing is selected. The lists allow single selection
// only, so the first selected item is the only one.
int selectedRowOf(const QTreeWidget *list)
{
    const QList<QTreeWidgetItem *> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->indexOfTopLevelItem(items.first());
}

// Shows `row` as the list's selection (none for -1) without running what
// choosing it runs.
void showSelectedRow(QTreeWidget *list, int row)
{
    // The blocker keeps itemSelectionChanged from reaching the constructor's handlers for as long
    // as it lives. topLevelItem returns null for -1 or any row out of range, which leaves the list
    // with nothing selected.
    const QSignalBlocker block(list);
    list->clearSelection();
    if (QTreeWidgetItem *item = list->topLevelItem(row)) {
        list->setCurrentItem(item);
        item->setSelected(true);
    }
}
} // namespace

QList<BillingCharge> SuperbillCatalogue()
{
    return BuiltInFeeSchedule();
}

// Used by both addCharge and AddCatalogueCharge when the invoice list already holds
// BillingRecord::kMaxCharges rows.
QString ChargeLimitMessage()
{
    return QStringLiteral("The maximum number of charges per invoice is %1.\nPlease submit an additional invoice if "
                          "you have\nmore chares than that.")
        .arg(BillingRecord::kMaxCharges);
}

// The order of steps matters. The shared header and fee store are made first because later code
// dereferences them without checks. The layouts then create every visible control, and only then
// are the hidden invoice field and the print view made and the controls named. Selection handlers
// and store connections come last, so filling the lists during setup runs no handler.
CNewSuperbill::CNewSuperbill(
    BillingStore &bills, const PatientStore &patients, SuperbillServices services, QWidget *parent)
    : QWidget(parent)
    , billStore_(bills)
    , patientStore_(patients)
    , services_(std::move(services))
{
    setObjectName(QStringLiteral("CNewSuperbill"));
    UseWindowRoleForTopLevelWidgets();
    setWindowTitle(QStringLiteral(" Superbill, Codes, Services, Fees, and Payments"));
    QPalette blue = palette();
    blue.setColor(QPalette::Window, kScreenBlue);
    setPalette(blue);
    setAutoFillBackground(true);

    // A header passed in is kept as the shared object, but LoadBillingHeader replaces its contents
    // either way.
    if (!services_.header)
        services_.header = std::make_shared<BillingHeader>();
    *services_.header = LoadBillingHeader();
    // The fee store is made here only when none was passed in. It is read from disk below only if
    // not yet loaded, so a shared store that is already loaded is not read again.
    if (!services_.fees)
        services_.fees = std::make_shared<FeeScheduleStore>();

    auto *left = new QVBoxLayout;
    left->addLayout(patientFields());
    addPatientLists(left);
    QLayout *right = invoiceSide();

    auto *main = new QHBoxLayout(this);
    // Both halves get stretch 1, so they split the screen's width equally.
    main->addLayout(left, 1);
    main->addLayout(right, 1);

    // Not shown: the field the invoice text is built in, and the view that
    // prints it.
    invoiceField_ = new CAutoRichEditCtrl(this);
    invoiceField_->setObjectName(QStringLiteral("invoiceField"));
    invoiceField_->setLineWrapMode(QTextEdit::NoWrap);
    invoiceField_->setAccessibleName(QStringLiteral("Invoice text"));
    invoiceField_->hide();
    // The print view rebuilds its text through this callback. BuildInvoiceText writes into
    // invoiceField_, so the field has to exist before the view can call back.
    invoiceView_ = new CNewPrintSuperbill([this] { return BuildInvoiceText(); }, this);
    NameControlsByLabels(this, std::begin(kSuperbillLabels), std::end(kSuperbillLabels));
    ShowFieldTextsFromStart(this);

    // Each handler ignores -1, so clearing a selection does not reset the screen or add a charge.
    connect(patients_, &QTreeWidget::itemSelectionChanged, this, [this] {
        const int row = selectedRowOf(patients_);
        if (row >= 0)
            SelectPatient(row);
    });
    connect(records_, &QTreeWidget::itemSelectionChanged, this, [this] {
        const int row = selectedRowOf(records_);
        if (row >= 0)
            SelectRecord(row);
    });
    connect(catalogue_, &QTreeWidget::itemSelectionChanged, this, [this] {
        const int row = selectedRowOf(catalogue_);
        if (row >= 0)
            AddCatalogueCharge(row);
    });

    // With no patient chosen yet, Add New, Update and Delete are all hidden.
    showBillButtons(false, false);
    fillPatients();
    // The catalogue is rebuilt whenever the fee store reports a change. This connection is made
    // before the store is read below.
    connect(services_.fees.get(), &FeeScheduleStore::changed, this, &CNewSuperbill::fillCatalogue);
    if (!services_.fees->IsLoaded()) {
        UserMessages read;
        services_.fees->Load(&read);
        ShowMessages(read);
    }
    fillCatalogue();
    // Connected after the first fill, so only later changes of the store refresh the records list.
    connect(&billStore_, &BillingStore::changed, this, &CNewSuperbill::followBillStore);
}

// The bills listed follow every change of the store, also one made
// elsewhere (a restore reads the file again); the fields keep what was
// typed, and the bill chosen stays chosen while it is there.
void CNewSuperbill::followBillStore()
{
    // With no patient selected, selectedRowOf gives -1, topLevelItem gives null, and nothing is
    // rebuilt.
    QTreeWidgetItem *patient = patients_->topLevelItem(selectedRowOf(patients_));
    if (!patient)
        return;
    const QString id = patient->text(IdCol);
    const QTreeWidgetItem *chosen = records_->currentItem();
    // The chosen bill is remembered by its billing number, not its row, because rows are recreated
    // below and their positions can shift.
    const QString chosenNumber = chosen ? chosen->text(BillingNumberCol) : QString();
    QStringList columns;
    for (int c = 0; c < BillingNumberCol; ++c)
        columns.append(patient->text(c));
    // Blocking keeps the rebuild and re-selection from running SelectRecord, which would ask about
    // changes and overwrite the typed fields.
    const QSignalBlocker block(records_);
    records_->clear();
    for (const BillingRecord &bill : billStore_.Records()) {
        if (!bill.fieldIs(BillingRecord::PatientId, id))
            continue;
        QStringList line = columns;
        line << bill.billingNumber() << bill.field(BillingRecord::TotalBilled) << bill.field(BillingRecord::AmountPaid);
        auto *item = new QTreeWidgetItem(line);
        records_->addTopLevelItem(item);
        if (!chosenNumber.isEmpty() && item->text(BillingNumberCol) == chosenNumber)
            records_->setCurrentItem(item);
    }
}

// The patient's fields, at the top left.
QGridLayout *CNewSuperbill::patientFields()
{
    auto *patientGrid = new QGridLayout;
    // Places each field in a pair of grid columns: its label at column*2 and the field at
    // column*2+1, giving two label–field pairs per row. The label is looked up by object name, so
    // the name must be set before the field is placed.
    auto place = [this, patientGrid](QWidget *field, int row, int column) {
        auto *l = new QLabel(labelOf(field->objectName().toLatin1().constData()), this);
        patientGrid->addWidget(l, row, column * 2);
        patientGrid->addWidget(field, row, column * 2 + 1);
    };
    // These object names must match entries of kSuperbillLabels, or labelOf returns an empty label
    // for the field.
    name_ = edit(QStringLiteral("patientName"));
    address_ = edit(QStringLiteral("address"));
    phone_ = edit(QStringLiteral("phone"));
    dob_ = edit(QStringLiteral("dob"));
    insurance_ = edit(QStringLiteral("insuranceId"));
    servicesDate_ = edit(QStringLiteral("dateServicesRendered"));
    // The ICD-10-CM code a claim needs, picked by code or words; free text too.
    diagnosis_ = new CDiagnosisPicker(this);
    diagnosis_->setObjectName(QStringLiteral("primaryDiagnosis"));
    // Starts at today. The fixed US English locale makes the weekday and month names of the
    // display format English whatever the system locale is.
    billingDate_ = new QDateEdit(QDate::currentDate(), this);
    billingDate_->setObjectName(QStringLiteral("billingDate"));
    billingDate_->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    billingDate_->setDisplayFormat(QStringLiteral("dddd, MMMM dd, yyyy"));
    billingDate_->setCalendarPopup(true);
    billingDate_->setAlignment(Qt::AlignRight);
    // Called after the display format is set, so any room it makes fits the long "dddd, MMMM dd,
    // yyyy" form.
    MakeRoomForDates(billingDate_);
    place(name_, 0, 0);
    place(address_, 1, 0);
    place(phone_, 2, 0);
    place(dob_, 3, 0);
    place(insurance_, 0, 1);
    place(billingDate_, 1, 1);
    place(servicesDate_, 2, 1);
    place(diagnosis_, 3, 1);
    return patientGrid;
}

// The patients and their bills, on the left.
void CNewSuperbill::addPatientLists(QVBoxLayout *left)
{
    // Patients are listed in blue and their bills in red; the records list heads its ninth column
    // "Age".
    patients_ = makeList(this, QStringLiteral("patientsList"), patientColumns(false), Qt::blue);
    records_ = makeList(this, QStringLiteral("recordsList"), patientColumns(true), Qt::red);
    patients_->setAccessibleName(QStringLiteral("Select a Patient"));
    records_->setAccessibleName(QStringLiteral("Select a Record"));
    // The buddy makes the access key of "Select a &Patient" or "Select a &Record" move focus to
    // its list.
    auto pictureLabel = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setStyleSheet(QStringLiteral("QLabel { color: white; background: #1f497d; font-weight: bold;"
                                        " padding: 2px 10px; border-radius: 3px; }"));
        l->setBuddy(buddy);
        return l;
    };
    addNew_ = button(QStringLiteral("addNewButton"), QStringLiteral("&Add New"));
    addNew_->setToolTip(QStringLiteral("Add New Bill for this patient"));
    auto *changeInfo = button(QStringLiteral("changeProviderButton"), QStringLiteral("Change Provider's Info"));
    update_ = button(QStringLiteral("updateButton"), QStringLiteral("&Update Record"));
    delete_ = button(QStringLiteral("deleteButton"), QStringLiteral("De&lete Record"));
    auto *patientsHead = new QHBoxLayout;
    patientsHead->addWidget(pictureLabel(QStringLiteral("Select a &Patient"), patients_));
    patientsHead->addWidget(addNew_);
    patientsHead->addStretch();
    patientsHead->addWidget(changeInfo);
    auto *recordsHead = new QHBoxLayout;
    recordsHead->addWidget(pictureLabel(QStringLiteral("Select a &Record"), records_));
    recordsHead->addStretch();
    recordsHead->addWidget(update_);
    recordsHead->addWidget(delete_);
    left->addLayout(patientsHead);
    // Stretch factors 3 and 2 give the patients list three fifths of the spare height, the records
    // list two fifths.
    left->addWidget(patients_, 3);
    left->addLayout(recordsHead);
    left->addWidget(records_, 2);

    connect(addNew_, &QPushButton::clicked, this, &CNewSuperbill::AddNewBill);
    connect(update_, &QPushButton::clicked, this, &CNewSuperbill::UpdateBill);
    connect(delete_, &QPushButton::clicked, this, &CNewSuperbill::DeleteBill);
    connect(changeInfo, &QPushButton::clicked, this, &CNewSuperbill::ChangeProviderInfo);
}

// The bill's charges, totals, the code catalogue and the invoice's buttons.
QLayout *CNewSuperbill::invoiceSide()
{
    // The invoice list notes a charge whose code is retired (a stored bill).
    invoice_ = makeList(
        this, QStringLiteral("invoiceList"), chargeColumns() << qMakePair(QStringLiteral("Note"), 200), Qt::red);
    catalogue_ = makeList(this, QStringLiteral("catalogueList"), chargeColumns(), Qt::black);
    // The catalogue's service text can hold a line break from WrapToWidth, so its rows need their
    // own heights.
    catalogue_->setUniformRowHeights(false); // a long service takes two lines
    auto *invoiceCaption
        = new QLabel(QStringLiteral("Codes, services, and fees to be billed to the Insurance Company"), this);
    invoiceCaption->setBuddy(invoice_);
    invoice_->setAccessibleName(invoiceCaption->text());
    auto *clear = button(QStringLiteral("clearButton"), QStringLiteral("&Clear"));
    total_ = edit(QStringLiteral("totalBilled"));
    reimbursed_ = edit(QStringLiteral("reimbursed"));
    due_ = edit(QStringLiteral("due"));
    // The three money fields get red text and a minimum width of 110 pixels.
    for (QLineEdit *money : { total_, reimbursed_, due_ }) {
        QPalette p = money->palette();
        p.setColor(QPalette::Text, Qt::red);
        money->setPalette(p);
        money->setMinimumWidth(110);
    }
    // Total and due are only ever written by the code; reimbursed is the one money field the user
    // types into.
    total_->setReadOnly(true);
    due_->setReadOnly(true);
    auto *totals = new QHBoxLayout;
    totals->addWidget(clear);
    totals->addStretch();
    for (QLineEdit *field : { total_, reimbursed_, due_ }) {
        // Each money field is preceded by its label from kSuperbillLabels, found by the field's
        // object name.
        totals->addWidget(new QLabel(labelOf(field->objectName().toLatin1().constData()), this));
        totals->addWidget(field);
    }
    // "Due:" follows what is typed; "Reimbursed:" itself takes its displayed
    // form at the next totals computation.
    connect(reimbursed_, &QLineEdit::textEdited, this, &CNewSuperbill::showDue);
    auto *manual = button(QStringLiteral("manualButton"), QStringLiteral("Enter Code details &manually"));
    auto *manualRow = new QHBoxLayout;
    auto *clickText = new QLabel(labelOf("catalogueList"), this);
    manualRow->addWidget(clickText);
    manualRow->addWidget(manual);
    manualRow->addStretch();
    auto *fees = button(QStringLiteral("feeScheduleButton"), QStringLiteral("Fee Schedule..."));
    manualRow->addWidget(fees);
    connect(fees, &QPushButton::clicked, this, &CNewSuperbill::EditFeeSchedule);
    information_ = new QPlainTextEdit(this);
    information_->setObjectName(QStringLiteral("additionalInformation"));
    information_->setTabChangesFocus(true);
    auto *infoLabel = new QLabel(labelOf("additionalInformation"), this);
    auto *preview = button(QStringLiteral("previewButton"), QStringLiteral("Pre&view Invoice"));
    auto *print = button(QStringLiteral("printButton"), QStringLiteral("Print / Fa&x Invoice"));
    auto *help = button(QStringLiteral("helpButton"), QStringLiteral("Help"));
    auto *email = button(QStringLiteral("emailButton"), QStringLiteral("Emai&l Invoice"));
    auto *actions = new QHBoxLayout;
    for (QPushButton *b : { preview, print, help, email })
        actions->addWidget(b);
    auto *right = new QVBoxLayout;
    right->addWidget(invoiceCaption);
    right->addWidget(invoice_, 3);
    right->addLayout(totals);
    right->addLayout(manualRow);
    right->addWidget(catalogue_, 4);
    right->addWidget(infoLabel);
    right->addWidget(information_, 2);
    right->addLayout(actions);

    connect(manual, &QPushButton::clicked, this, &CNewSuperbill::AddManualCharge);
    connect(clear, &QPushButton::clicked, this, &CNewSuperbill::ClearCharges);
    connect(preview, &QPushButton::clicked, this, &CNewSuperbill::PreviewInvoice);
    connect(print, &QPushButton::clicked, this, &CNewSuperbill::PrintInvoice);
    connect(email, &QPushButton::clicked, this, &CNewSuperbill::EmailInvoice);
    // Without a help service the button is disabled, and the handler checks again before calling
    // it.
    help->setEnabled(bool(services_.openHelpTopic));
    connect(help, &QPushButton::clicked, this, [this] {
        if (services_.openHelpTopic)
            services_.openHelpTopic(QStringLiteral("BILLINGINVOICE.HTM"));
    });
    return right;
}

CNewSuperbill::~CNewSuperbill() = default;

CNewSuperbill *CNewSuperbill::Open(
    BillingStore &bills, const PatientStore &patients, SuperbillServices services, QWidget *parent)
{
    // The screen becomes its own top-level window and is deleted once closed. A close refused by
    // closeEvent deletes nothing. The 1260 by 690 size is set before ShowFitted is called.
    auto *screen = new CNewSuperbill(bills, patients, std::move(services), parent);
    screen->setWindowFlag(Qt::Window);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->resize(1260, 690);
    ShowFitted(screen);
    return screen;
}

QLineEdit *CNewSuperbill::edit(const QString &objectName)
{
    // Sets Base and Text explicitly, so each field is white with black text whatever palette the
    // screen gives it.
    auto *e = new QLineEdit(this);
    e->setObjectName(objectName);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    e->setPalette(p);
    return e;
}

QPushButton *CNewSuperbill::button(const QString &objectName, const QString &text)
{
    auto *b = new QPushButton(text, this);
    b->setObjectName(objectName);
    // Set so that no button of the screen acts as a default button pressed by Enter.
    b->setAutoDefault(false);
    return b;
}

void CNewSuperbill::fillPatients()
{
    // The blocker keeps clearing and refilling from running SelectPatient.
    const QSignalBlocker block(patients_);
    patients_->clear();
    for (const PatientRecord &p : patientStore_.Patients()) {
        const EntryDateTime when = ParseEntryDateTime(p.date(), p.time());
        // Columns given no value below stay empty strings, because the row starts with ColumnCount
        // empty entries.
        QStringList row(ColumnCount);
        row[LastNameCol] = p.lastName();
        row[FirstNameCol] = p.firstName();
        row[WeekdayCol] = when.weekdayText;
        row[MonthCol] = when.monthText;
        row[DayCol] = when.dayText;
        row[YearCol] = when.yearText;
        row[IdCol] = p.id();
        row[DobCol] = p.text(PatientRecord::Dob);
        row[AddressCol] = p.text(PatientRecord::Address);
        row[OccupationCol] = p.text(PatientRecord::Occupation);
        row[PhoneCol] = p.text(PatientRecord::Telephone);
        row[DateSeenCol] = p.date();
        row[InsuranceCol] = p.text(PatientRecord::Insurance1);
        // One row is added per store entry, so one patient can appear on several rows;
        // SelectPatientById relies on this.
        patients_->addTopLevelItem(new QTreeWidgetItem(row));
    }
    WidenColumnsToContents(patients_);
}

void CNewSuperbill::fillCatalogue()
{
    const QSignalBlocker block(catalogue_);
    catalogue_->clear();
    // The fees stay in sight: a long service wraps onto a second line of its
    // row instead of pushing the fee out of the list.
    constexpr int kWidestService = 320;
    const QFontMetrics metrics(catalogue_->font());
    for (const BillingCharge &c : services_.fees->Schedule().Offered()) {
        // The visible service text is wrapped at 320 pixels, but the tooltip and kChargeRole keep
        // the full text. AddCatalogueCharge reads the roles, so the invoice gets the unwrapped
        // service.
        auto *row = new QTreeWidgetItem(QStringList { c.code, WrapToWidth(c.service, metrics, kWidestService), c.fee });
        row->setToolTip(1, c.service);
        row->setData(0, kChargeRole, c.code);
        row->setData(1, kChargeRole, c.service);
        row->setData(2, kChargeRole, c.fee);
        catalogue_->addTopLevelItem(row);
    }
    WidenColumnsToContents(catalogue_);
}

void CNewSuperbill::addInvoiceRow(const BillingCharge &charge)
{
    // A non-empty note also becomes the tooltip of every column of the row. The limit check and
    // changed_ are left to the callers.
    const QString note = RetiredCodeNote(charge.code);
    auto *row = new QTreeWidgetItem(QStringList { charge.code, charge.service, charge.fee, note });
    if (!note.isEmpty()) {
        for (int c = 0; c < 4; ++c)
            row->setToolTip(c, note);
    }
    invoice_->addTopLevelItem(row);
    WidenColumnsToContents(invoice_);
}

int CNewSuperbill::ChargeCount() const
{
    // The invoice list itself is the record of the bill's charges; chargeCount_ is only a copy
    // refreshed from it.
    return invoice_->topLevelItemCount();
}

void CNewSuperbill::showBillButtons(bool addNew, bool updateDelete)
{
    addNew_->setVisible(addNew);
    update_->setVisible(updateDelete);
    delete_->setVisible(updateDelete);
}

bool CNewSuperbill::askAboutChanges()
{
    // A true result lets the caller go on. Answering No drops what was typed by clearing changed_,
    // and the caller then overwrites the fields.
    if (!changed_)
        return true;
    // Yes: the user saves first (with "Add New" or "Update Record"); the
    // charges stay unsaved, so the question comes again.
    if (AskImportantQuestion(QStringLiteral("Save any changes made to your records?")) == Answer::Yes)
        return false;
    changed_ = false;
    return true;
}

void CNewSuperbill::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open. With WA_DeleteOnClose set in Open, the window is
    // not deleted either.
    if (!askAboutChanges()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// A new bill: every field of the bill empty, the billing date today, no
// charges and no bill of the store open.
void CNewSuperbill::startNewBill()
{
    // CDiagnosisPicker is cleared here as a QLineEdit.
    for (QLineEdit *e :
        { name_, address_, phone_, dob_, insurance_, servicesDate_, diagnosis_, reimbursed_, total_, due_ })
        e->clear();
    information_->clear();
    invoice_->clear();
    billingDate_->setDate(QDate::currentDate());
    chargeCount_ = 0;
    changed_ = false;
    // With no bill number, UpdateBill only beeps, DeleteBill deletes nothing and fillRecords
    // selects no row.
    billNumber_.clear();
}

void CNewSuperbill::SelectPatient(int row)
{
    QTreeWidgetItem *item = patients_->topLevelItem(row);
    if (!item)
        return;
    // If the user keeps the changes, the list goes back to the patient shown before, with signals
    // blocked so the old patient is not reloaded.
    if (!askAboutChanges()) {
        showSelectedRow(patients_, patientRow_);
        return;
    }
    patientRow_ = row;
    patientId_ = item->text(IdCol);
    // startNewBill runs first, so the patient row's values below and any from the last bill in
    // LoadPatientBills are written into an emptied screen.
    startNewBill();
    name_->setText(item->text(FirstNameCol) + QLatin1Char(' ') + item->text(LastNameCol));
    address_->setText(item->text(AddressCol));
    phone_->setText(item->text(PhoneCol));
    dob_->setText(item->text(DobCol));
    insurance_->setText(item->text(InsuranceCol));
    showBillButtons(true, false);
    {
        // Cleared inside its own scope so the blocker is gone before LoadPatientBills refills the
        // list.
        const QSignalBlocker block(records_);
        records_->clear();
    }
    LoadPatientBills();
}

void CNewSuperbill::SelectPatientById(const QString &patientId)
{
    // The patient's latest chart entry holds the identity as it is now.
    for (int row = patients_->topLevelItemCount() - 1; row >= 0; --row) {
        if (patients_->topLevelItem(row)->text(IdCol) == patientId) {
            showSelectedRow(patients_, row);
            SelectPatient(row);
            return;
        }
    }
}

void CNewSuperbill::LoadPatientBills()
{
    BillingStore &store = billStore_;
    // The store is emptied before the file check. When the file does not exist, the screen keeps
    // an empty store and shows no bills.
    store.Clear();
    QTreeWidgetItem *patient = patients_->topLevelItem(patientRow_);
    if (!patient || !QFile::exists(store.file().path()))
        return;
    const QString id = patient->text(IdCol);
    invoice_->clear();
    UserMessages loaded;
    store.Load(&loaded);
    ShowMessages(loaded);
    // The fields show the patient's last bill as the start of a new one.
    const BillingRecord *last = nullptr;
    // Every match overwrites `last`, so the final matching bill in store order wins. With bills A
    // and B for this ID, B's fields and charges are shown.
    for (const BillingRecord &bill : store.Records()) {
        if (bill.fieldIs(BillingRecord::PatientId, id))
            last = &bill;
    }
    // Only the fields and charges are copied. billNumber_ stays as startNewBill left it, so the
    // screen holds a new, unsaved bill. changed_ is not set, so these charges alone do not raise
    // the save question.
    if (last) {
        name_->setText(last->field(BillingRecord::PatientName));
        address_->setText(last->field(BillingRecord::Address));
        phone_->setText(last->field(BillingRecord::Telephone));
        dob_->setText(last->field(BillingRecord::DateOfBirth));
        insurance_->setText(last->field(BillingRecord::InsuranceId));
        servicesDate_->setText(last->field(BillingRecord::DateServicesRendered));
        diagnosis_->setText(last->field(BillingRecord::PrimaryDiagnosis));
        for (const BillingCharge &c : ChargesOf(*last))
            addInvoiceRow(c);
    }
    // The totals are those of the charges shown.
    if (ChargeCount() > 0)
        RecomputeTotals();
    fillRecords();
}

// The patient's bills from the store, in its order, the open bill chosen.
void CNewSuperbill::fillRecords()
{
    const QSignalBlocker block(records_);
    records_->clear();
    QTreeWidgetItem *patient = patients_->topLevelItem(patientRow_);
    if (!patient)
        return;
    QStringList columns;
    // Records rows repeat the patient's columns up to the billing number column, so the two lists
    // line up column for column.
    for (int c = 0; c < BillingNumberCol; ++c)
        columns.append(patient->text(c));
    int open = -1;
    for (const BillingRecord &bill : billStore_.Records()) {
        if (!bill.fieldIs(BillingRecord::PatientId, patientId_))
            continue;
        QStringList line = columns;
        line << bill.billingNumber() << bill.field(BillingRecord::TotalBilled) << bill.field(BillingRecord::AmountPaid);
        // The row index is read before the add, so it is the index the new row gets.
        if (!billNumber_.isEmpty() && bill.billingNumber() == billNumber_)
            open = records_->topLevelItemCount();
        records_->addTopLevelItem(new QTreeWidgetItem(line));
    }
    // When the open bill is not among the rows, `open` stays -1 and nothing is selected.
    showSelectedRow(records_, open);
    WidenColumnsToContents(records_);
}

int CNewSuperbill::openBillRow() const
{
    for (int i = 0; i < records_->topLevelItemCount(); ++i) {
        // Gives -1 when no bill is open or the open bill is not listed.
        if (!billNumber_.isEmpty() && records_->topLevelItem(i)->text(BillingNumberCol) == billNumber_)
            return i;
    }
    return -1;
}

void CNewSuperbill::SelectRecord(int row)
{
    QTreeWidgetItem *item = records_->topLevelItem(row);
    if (!item)
        return;
    if (!askAboutChanges()) {
        // Refused: the selection returns to the bill still shown, with signals blocked.
        showSelectedRow(records_, openBillRow());
        return;
    }
    BillingStore &store = billStore_;
    const int at = store.FindByBillingNumber(item->text(BillingNumberCol));
    // A number not found in the store leaves the screen as it was, while the clicked row stays
    // selected.
    if (at < 0)
        return;
    const BillingRecord &bill = store.at(at);
    billNumber_ = bill.billingNumber();
    name_->setText(bill.field(BillingRecord::PatientName));
    address_->setText(bill.field(BillingRecord::Address));
    phone_->setText(bill.field(BillingRecord::Telephone));
    dob_->setText(bill.field(BillingRecord::DateOfBirth));
    servicesDate_->setText(bill.field(BillingRecord::DateServicesRendered));
    insurance_->setText(bill.field(BillingRecord::InsuranceId));
    reimbursed_->setText(bill.field(BillingRecord::AmountPaid));
    diagnosis_->setText(bill.field(BillingRecord::PrimaryDiagnosis));
    QString info = bill.field(BillingRecord::AdditionalInformation);
    // The store keeps line ends as "\r\n"; recordFromScreen converts them back when saving.
    info.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    information_->setPlainText(info);
    const QDate date = ParseBillingDate(bill.field(BillingRecord::BillingDate));
    // An unparsable stored date leaves the date picker at its previous value.
    if (date.isValid())
        billingDate_->setDate(date);
    invoice_->clear();
    for (const BillingCharge &c : ChargesOf(bill))
        addInvoiceRow(c);
    // askAboutChanges has already left changed_ false, so the opened bill counts as unchanged.
    // CollectInvoice also rewrites Reimbursed in display form through RecomputeTotals.
    CollectInvoice();
    showBillButtons(false, true);
}

bool CNewSuperbill::addCharge(const BillingCharge &charge)
{
    // The list's row count is checked, not chargeCount_, so the limit holds even before any totals
    // run.
    if (ChargeCount() >= BillingRecord::kMaxCharges) {
        ShowImportantMessage(ChargeLimitMessage());
        return false;
    }
    addInvoiceRow(charge);
    RecomputeTotals();
    changed_ = true;
    return true;
}

bool CNewSuperbill::listsCode(const QString &code) const
{
    for (int i = 0; i < ChargeCount(); ++i) {
        // Compares column 0, the code as shown.
        if (invoice_->topLevelItem(i)->text(0) == code)
            return true;
    }
    return false;
}

void CNewSuperbill::AddCatalogueCharge(int row)
{
    QTreeWidgetItem *item = catalogue_->topLevelItem(row);
    if (!item)
        return;
    if (ChargeCount() >= BillingRecord::kMaxCharges) {
        ShowImportantMessage(ChargeLimitMessage());
        return;
    }
    // The code comes from kChargeRole, not from the displayed text.
    const QString code = item->data(0, kChargeRole).toString();
    // A code already billed is billed again only when the user says so: a
    // second click on a row must not charge a service twice unseen.
    if (!code.isEmpty() && listsCode(code)
        && AskImportantQuestion(QStringLiteral("This invoice already lists code %1.\nAdd it again?").arg(code))
            == Answer::No)
        return;
    if (!code.isEmpty())
        addInvoiceRow({ code, item->data(1, kChargeRole).toString(), item->data(2, kChargeRole).toString() });
    RecomputeTotals();
    changed_ = true;
}

void CNewSuperbill::AddManualCharge()
{
    BillingCharge charge;
    // An injected dialog service replaces CEnterCodeManually. The charge limit is checked only
    // after the dialog is accepted.
    const bool ok = services_.enterCodeManually ? services_.enterCodeManually(this, &charge)
                                                : CEnterCodeManually::Ask(this, &charge);
    if (ok)
        addCharge(charge);
}

// Empties the charges, money fields and additional information. The patient fields and billNumber_
// are kept, so an opened bill can still be updated with the charges cleared.
void CNewSuperbill::ClearCharges()
{
    invoice_->clear();
    reimbursed_->clear();
    total_->clear();
    due_->clear();
    information_->clear();
    chargeCount_ = 0;
    changed_ = false;
}

// Adds up the fee column of every invoice row through ParseAmount.
double CNewSuperbill::chargesTotal() const
{
    double total = 0;
    for (int i = 0; i < ChargeCount(); ++i)
        total += ParseAmount(invoice_->topLevelItem(i)->text(2));
    return total;
}

void CNewSuperbill::showDue()
{
    // Due is worked out from the charges themselves, not from the total field's text. Reimbursed
    // keeps its typed text until RecomputeTotals rewrites it. With fees 100 and 50 and "30" typed,
    // due is DisplayMoney(120).
    const QString due = DisplayMoney(chargesTotal() - ParseAmount(reimbursed_->text()));
    currentInvoice_.amountDue = due;
    due_->setText(due);
}

void CNewSuperbill::RecomputeTotals()
{
    // The invoice list and the totals are brought into agreement. Example: fees 100 and 50 with
    // reimbursed "30" give a total of DisplayMoney(150), a paid of DisplayMoney(30) written back
    // into Reimbursed, and a due of DisplayMoney(120).
    chargeCount_ = ChargeCount();
    const double total = chargesTotal();
    const double paid = ParseAmount(reimbursed_->text());
    const double due = total - paid;
    Invoice &inv = currentInvoice_;
    inv.totalBilled = DisplayMoney(total);
    inv.amountPaid = DisplayMoney(paid);
    inv.amountDue = DisplayMoney(due);
    total_->setText(inv.totalBilled);
    reimbursed_->setText(inv.amountPaid);
    due_->setText(inv.amountDue);
}

void CNewSuperbill::CollectInvoice()
{
    // Must run before BuildInvoiceText or printing, which read CurrentInvoice() rather than the
    // fields. The billing date is formatted once and kept in billingDateText_.
    billingDateText_ = FormatBillingDate(billingDate_->date());
    Invoice &inv = currentInvoice_;
    inv.billingDate = billingDateText_;
    inv.header = *services_.header;
    inv.patientName = name_->text();
    inv.address = address_->text();
    inv.dateOfBirth = dob_->text();
    inv.insuranceId = insurance_->text();
    inv.dateServicesRendered = servicesDate_->text();
    inv.primaryDiagnosis = diagnosis_->text();
    inv.additionalInformation = information_->toPlainText();
    // The charges are rebuilt from the list each time, so removed rows never linger in the
    // invoice.
    inv.charges.clear();
    for (int i = 0; i < ChargeCount(); ++i) {
        const QTreeWidgetItem *item = invoice_->topLevelItem(i);
        inv.charges.append({ item->text(0), item->text(1), item->text(2) });
    }
    RecomputeTotals();
}

BillingRecord CNewSuperbill::recordFromScreen() const
{
    BillingRecord r;
    r.setField(BillingRecord::PatientName, name_->text());
    r.setField(BillingRecord::Address, address_->text());
    r.setField(BillingRecord::Telephone, phone_->text());
    r.setField(BillingRecord::DateOfBirth, dob_->text());
    r.setField(BillingRecord::InsuranceId, insurance_->text());
    r.setField(BillingRecord::DateServicesRendered, servicesDate_->text());
    r.setField(BillingRecord::PrimaryDiagnosis, diagnosis_->text());
    // Charges fill slots 1 to kMaxCharges in list order; rows past the limit are not written.
    for (int i = 0; i < ChargeCount() && i < BillingRecord::kMaxCharges; ++i) {
        const QTreeWidgetItem *item = invoice_->topLevelItem(i);
        r.setCharge(i + 1, item->text(0), item->text(1), item->text(2));
    }
    // The total comes from currentInvoice_, so totals must be recomputed first: AddNewBill calls
    // CollectInvoice and UpdateBill calls RecomputeTotals before this. The billing number and
    // patient ID are left to the callers.
    r.setField(BillingRecord::TotalBilled, CurrentInvoice().totalBilled);
    r.setField(BillingRecord::AmountPaid, reimbursed_->text());
    QString info = information_->toPlainText();
    info.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    r.setField(BillingRecord::AdditionalInformation, info);
    r.setField(BillingRecord::BillingDate, FormatBillingDate(billingDate_->date()));
    return r;
}

void CNewSuperbill::AddNewBill()
{
    // Answering No saves nothing and keeps the screen as it is.
    if (AskImportantQuestion(QStringLiteral("Is all the information for the new billing record current?"))
        == Answer::No)
        return;
    CollectInvoice();
    BillingStore &store = billStore_;
    BillingRecord r = recordFromScreen();
    // Each saved bill gets a fresh number from the store and the ID of the patient chosen in
    // SelectPatient.
    r.setField(BillingRecord::BillingNumber, store.NewBillingNumber());
    r.setField(BillingRecord::PatientId, patientId_);
    UserMessages saved;
    const bool ok = store.AddBill(r, &saved);
    ShowMessages(saved);
    // If the store could not save, changed_ stays set, so the save question still comes before
    // leaving the bill.
    if (!ok)
        return;
    fillRecords();
    changed_ = false;
    if (services_.showTimedInfo)
        services_.showTimedInfo(QStringLiteral("Record saved."));
}

// Writes the screen into the bill it opened, found by its number; a new bill
// (none opened, or the one opened deleted) updates nothing.
void CNewSuperbill::UpdateBill()
{
    if (billNumber_.isEmpty()) {
        Beep();
        return;
    }
    // The totals are brought up to date because recordFromScreen reads the total from
    // currentInvoice_.
    RecomputeTotals();
    UserMessages saved;
    const bool ok = billStore_.UpdateBill(billNumber_, recordFromScreen(), &saved);
    ShowMessages(saved);
    if (!ok)
        return;
    changed_ = false;
    fillRecords();
    if (services_.showTimedInfo)
        services_.showTimedInfo(QStringLiteral("Record Updated."));
}

// Deletes the bill the screen opened, after asking. Whatever the answer, the
// screen then holds a new, empty bill of the patient; only a delete that
// could not be written leaves the bill open as it was.
void CNewSuperbill::DeleteBill()
{
    // With no bills listed for the patient there is nothing to delete, and the screen is not reset
    // either.
    if (records_->topLevelItemCount() == 0)
        return;
    if (!billNumber_.isEmpty()
        && AskImportantQuestion(QStringLiteral("Are you sure you want to delete this record?")) == Answer::Yes) {
        UserMessages saved;
        const bool ok = billStore_.RemoveBill(billNumber_, &saved);
        ShowMessages(saved);
        if (!ok)
            return;
    }
    startNewBill();
    fillRecords();
    // Add New shows again only when a patient is chosen.
    showBillButtons(patientRow_ >= 0, false);
}

void CNewSuperbill::EditFeeSchedule()
{
    // The dialog edits the shared fee store in place; the catalogue follows through the store's
    // changed signal.
    CFeeScheduleDlg dialog(*services_.fees, this);
    dialog.exec();
}

void CNewSuperbill::ChangeProviderInfo()
{
    // The dialog edits the shared header in place, and CollectInvoice copies it into the next
    // invoice.
    CChangeProviderInfo dialog(*services_.header, this);
    dialog.exec();
}

// Splits the additional information into the lines the text edit shows on screen, wrapping
// included, so the invoice breaks the text where the user saw it break.
QStringList CNewSuperbill::AdditionalInformationLines() const
{
    QStringList lines;
    const QTextDocument *doc = information_->document();
    // An empty edit gives no lines at all, rather than one empty line.
    if (information_->toPlainText().isEmpty())
        return lines;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const QTextLayout *layout = block.layout();
        // A block with no layout, or one laid out on a single line, goes in whole.
        if (!layout || layout->lineCount() <= 1) {
            lines.append(text);
            continue;
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // Each visual line is cut from the block's text by its start and length in the layout.
            lines.append(text.mid(line.textStart(), line.textLength()));
        }
    }
    return lines;
}

namespace {
// The table of the charges, one row a charge, from the left margin to the
// right: the code and the fee in columns that hold their texts, the service
// in the rest of the printed line, wrapping there. Widths in 1/96 inch.
QTextTable *insertChargeTable(QTextCursor &cursor)
{
    // The layout gives no height to an empty line right before or after a
    // table: the blank line before the table (and the one after it) holds a
    // space.
    if (cursor.atBlockStart() && cursor.block().length() <= 1 && cursor.position() > 0) {
        // Only when the cursor sits at the start of an empty block that is not the document's
        // first.
        cursor.deletePreviousChar();
        cursor.insertText(QStringLiteral(" "));
    }
    QTextTableFormat format;
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(2);
    // The three columns get fixed widths from kInvoiceCodeColumnWidth, kInvoiceServiceColumnWidth
    // and kInvoiceFeeColumnWidth. With no border or spacing and 2 units of padding, the columns'
    // text lines up with the rest of the printed text.
    format.setColumnWidthConstraints({ QTextLength(QTextLength::FixedLength, kInvoiceCodeColumnWidth),
        QTextLength(QTextLength::FixedLength, kInvoiceServiceColumnWidth),
        QTextLength(QTextLength::FixedLength, kInvoiceFeeColumnWidth) });
    // Starts with one row; BuildInvoiceText appends a row for each later charge.
    return cursor.insertTable(1, 3, format);
}
} // namespace

QString CNewSuperbill::BuildInvoiceText(int *length)
{
    // Rebuilds the invoice from scratch in the hidden field. Every run is set in 9-point Courier
    // New, bold or italic as the run says. A run goes at the end of the text, into a new table row
    // for a code, or into the last row's cell for the other columns.
    CAutoRichEditCtrl &field = *invoiceField_;
    field.SetRTF(QString());
    QTextCursor cursor(field.document());
    cursor.movePosition(QTextCursor::End);
    const QList<InvoiceRun> runs = BuildInvoiceRuns(CurrentInvoice(), AdditionalInformationLines());
    QTextTable *charges = nullptr;
    for (const InvoiceRun &run : runs) {
        QTextCharFormat format;
        format.setFontFamilies({ QStringLiteral("Courier New") });
        format.setFontPointSize(9);
        format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(run.italic);
        format.setFontUnderline(false);
        // Text outside the charges always goes at the end of the document, after any table.
        if (run.cell == InvoiceRun::NotInRow) {
            // The text after the charges goes on below their table, after
            // a blank line (see insertChargeTable).
            cursor.movePosition(QTextCursor::End);
            // The space is added only when the last block is empty and comes right after the
            // charges table.
            if (charges && cursor.block().length() <= 1 && cursor.block().previous().isValid()
                && QTextCursor(cursor.block().previous()).currentTable())
                cursor.insertText(QStringLiteral(" "), format);
        } else if (run.cell == InvoiceRun::CodeCell) {
            // A code run starts a charge row: the first one creates the table and each later one
            // adds a row.
            if (charges)
                charges->appendRows(1);
            else
                charges = insertChargeTable(cursor);
            cursor = charges->cellAt(charges->rows() - 1, 0).firstCursorPosition();
        } else {
            // Service and fee runs go into the last row, so each must follow a CodeCell run;
            // before any code, `charges` is still null.
            cursor = charges->cellAt(charges->rows() - 1, run.cell).firstCursorPosition();
        }
        cursor.insertText(run.text, format);
    }
    // The length is optional; it is given only to a caller that passes a pointer.
    if (length)
        *length = field.GetTextLength();
    return field.GetRTF();
}

MailService &CNewSuperbill::mail()
{
    // Made on first use, keeping attachments in a folder under the data folder; a service passed
    // in through services_ is used as it is.
    if (!services_.mail)
        services_.mail = std::make_shared<MailService>(MailAttachmentFolder(DataFolder()));
    return *services_.mail;
}

QString CNewSuperbill::invoiceDocumentName() const
{
    return QStringLiteral("Invoice for %1").arg(name_->text().trimmed());
}

bool CNewSuperbill::PrintInvoice()
{
    // The invoice is collected first so that page counting and painting use the current fields.
    CollectInvoice();
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(&printer, invoiceDocumentName());
    // The page count is given to ChoosePrinter together with a suggested PDF name in the home
    // folder.
    const int pages = invoiceView_->CountPages(&printer);
    const QString suggested
        = QDir::home().filePath(SafeAttachmentFileName(invoiceDocumentName() + QStringLiteral(".pdf")));
    // A false result from the printer choice returns false without printing or showing a message.
    if (!ChoosePrinter(services_.print, &printer, pages, suggested, this))
        return false;
    const bool range = printer.printRange() == QPrinter::PageRange;
    // Without a page range, all pages are painted; a toPage of 0 means to the end.
    if (!invoiceView_->Paint(&printer, range ? printer.fromPage() : 1, range ? printer.toPage() : 0)) {
        // The message names the output file for PDF output and the printer otherwise.
        const QString message = printer.outputFormat() == QPrinter::PdfFormat
            ? QStringLiteral("The invoice could not be saved as PDF: the file %1 could not be written.")
                  .arg(QDir::toNativeSeparators(printer.outputFileName()))
            : QStringLiteral("The invoice could not be printed: the printer \"%1\" could not be opened.")
                  .arg(printer.printerName());
        if (services_.print.showMessage)
            services_.print.showMessage(message);
        return false;
    }
    return true;
}

void CNewSuperbill::PreviewInvoice()
{
    CollectInvoice();
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(&printer, invoiceDocumentName());
    // The preview paints all pages each time it calls the lambda.
    RunPrintPreview(services_.print, &printer, this, [this](QPrinter *target) { invoiceView_->Paint(target); });
}

bool CNewSuperbill::EmailInvoice()
{
    CollectInvoice();
    CAutoRichEditCtrl &field = *invoiceField_;
    // The field's rich text is saved here and restored after the mail document is built, so the
    // hidden field ends as it was before BuildInvoiceText rewrote it.
    const QString kept = field.GetRTF();
    const QString patient = name_->text();
    const QString subject
        = InvoiceEmailSubject(services_.header->line(BillingHeader::Name), patient, billingDate_->text());
    const QString invoiceText = BuildInvoiceText();

    // The letterhead picture, an empty line, then the invoice.
    field.SetRTF(QString());
    // A picture file that cannot be inserted only shows a message; the invoice is still built and
    // mailed without it.
    if (!field.InsertPictureFile(GetDataFilePath(QStringLiteral("Invoice.bmp"))))
        ShowImportantMessage(QStringLiteral("Load Bitmap failed"));
    field.SetSel(field.GetTextLength(), -1);
    field.ReplaceSel(QStringLiteral("\n"), false);
    field.SetSel(2, -1);
    field.ReplaceSel(QStringLiteral("\n"), false);
    field.SetSel(field.GetTextLength(), -1);
    field.ReplaceSelRTF(invoiceText);
    // The document is sent as Latin-1 bytes of the field's rich text.
    const QByteArray document = field.GetRTF().toLatin1();
    field.SetRTF(kept);

    // The attachment name uses a fresh number from the store, not the number of the bill that is
    // open.
    const QString number = billStore_.NewBillingNumber();
    // The addresses of lastAttachment_ and lastSubject_ are passed along with the document and
    // subject.
    return EmailDocumentFromScreen(mail(), this,
        QStringLiteral("Invoice for ") + patient + number + QStringLiteral(".rtf"), document, subject,
        { &lastAttachment_, &lastSubject_ });
}

} // namespace corvane
