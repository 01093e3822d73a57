/*
 * Runs the prescription composer window. The left side holds the patient and prescription fields
 * and the list of saved prescriptions; the right side holds a print view of the formatted
 * prescription, with buttons to add, delete, print, preview, e-mail and change the header.
 * FormatPrescription copies the fields into current_ and passes it, with header_, to the view.
 * Printing, previewing and e-mailing read what the view holds, so they show the last format and
 * not later unformatted edits. The saved list is rebuilt from the PrescriptionStore each time it
 * emits changed, and listing_ keeps such rebuilds and selections made by code from reopening a
 * record. State shared beyond this window (the pending header and the chosen drug text) lives in
 * services_.memory; the medication list is a separate window created and owned here.
 */
#include "prescriptions/CPrescriptionDialog.h"

#include "platform/DataFolder.h"
#include "platform/Messages.h"
#include "platform/mail/MailFromScreen.h"
#include "platform/mail/MailService.h"
#include "prescriptions/CChangePrescriptionHeader.h"
#include "prescriptions/CPrintTestView.h"
#include "prescriptions/PrescriptionStore.h"
#include "prescriptions/drugs/CPrescriptionMedications.h"
#include "richtext/CAutoRichEditCtrl.h"
#include "storage/NumberSource.h"

#include <QApplication>
#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvane {

namespace {
QLabel *labelFor(QWidget *field, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // The buddy lets the label's shortcut move focus to its field.
    label->setBuddy(field);
    return label;
}

// A labelled field across the whole row of the grid.
void AddWideRow(QGridLayout *grid, int *row, QLineEdit *field, const QString &label)
{
    grid->addWidget(labelFor(field, label, field->parentWidget()), *row, 0);
    grid->addWidget(field, *row, 1, 1, 3);
    // *row is advanced, so successive calls stack their rows one under another.
    ++*row;
}

// Checks none of the buttons of an exclusive group.
void uncheckAll(QButtonGroup *group)
{
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while all buttons are cleared and then restored.
    group->setExclusive(false);
    for (QAbstractButton *b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

// A fresh number for the e-mail's file names, "%-8ld" as bills are numbered.
QString FreshFileNumber(const QString &folder)
{
    // The callback reports whether a candidate's .bmp already exists in the folder. The name is
    // the number left-justified to eight characters, so 42 is checked as "42" followed by six
    // blanks and ".bmp".
    const quint32 n = NumberSource::NextNumber([&folder](quint32 candidate) {
        const QString text = QString::number(candidate).leftJustified(8, QLatin1Char(' '));
        return QDir(folder).exists(text + QStringLiteral(".bmp"));
    });
    return QString::number(n).leftJustified(8, QLatin1Char(' '));
}
} // namespace

CPrescriptionDialog::CPrescriptionDialog(PrescriptionServices services, PrescriptionStore &store, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , services_(std::move(services))
    , store_(&store)
{
    setObjectName(QStringLiteral("CPrescriptionDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Fill In Prescription Data"));

    // A memory is created when none is supplied, so later uses of services_.memory need no null
    // check.
    if (!services_.memory)
        services_.memory = std::make_shared<PrescriptionMemory>();
    header_ = LoadPrescriptionHeader();

    // Left column: the prescription's fields.
    auto *left = new QGridLayout;
    left->setVerticalSpacing(4);
    int row = 0;
    addPatientFields(left, &row);
    addPrescriptionFields(left, &row);
    addSavedList(left, row);
    left->setColumnStretch(1, 1);
    left->setColumnStretch(3, 1);

    QLayout *right = formPane();

    emailField_ = new CAutoRichEditCtrl(this);
    emailField_->setObjectName(QStringLiteral("emailField"));
    emailField_->hide();

    auto *columns = new QHBoxLayout(this);
    columns->addLayout(left, 0);
    columns->addLayout(right, 1);
    connectFields();

    // Clearing runs before the conditions are loaded and the store is read, so current_ starts as
    // a blank prescription that carries the date field's date.
    ClearAllFields();
    condition_->addItems(PrescriptionConditions());
    // setCurrentIndex does not emit textActivated, so no medication list reacts to this first
    // selection.
    condition_->setCurrentIndex(0);
    {
        QString notice;
        // A notice from loading is shown, and the window opens in any case.
        store_->Load(&notice);
        if (!notice.isEmpty())
            ShowImportantMessage(notice);
    }
    reloadList();
    // The list follows every change of the store, also one made elsewhere
    // (a restore reads the file again).
    connect(store_, &PrescriptionStore::changed, this, &CPrescriptionDialog::reloadList);
    current_.date = PrescriptionDateText(date_->date());
    showForm();
    resize(1180, 660);
    // This runs once control returns to the event loop, after construction and the resize have
    // finished.
    QTimer::singleShot(0, view_, &CPrintTestView::ScrollToForm);
}

void CPrescriptionDialog::FillPatient(const PrescriptionPatient &patient)
{
    // The patient is filled in only while the name is blank, so a patient already entered is never
    // overwritten.
    if (!name_->text().trimmed().isEmpty())
        return;
    QString address = patient.address.trimmed();
    address.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    qsizetype split = address.indexOf(QLatin1Char('\n'));
    if (split < 0)
        split = address.indexOf(QLatin1Char(','));
    const QString line1 = split < 0 ? address : address.left(split).trimmed();
    QString line2 = split < 0 ? QString() : address.mid(split + 1).trimmed();
    line2.replace(QLatin1Char('\n'), QStringLiteral(", "));
    const QList<QPair<QLineEdit *, QString>> fields { { name_, patient.name.trimmed() }, { address1_, line1 },
        { address2_, line2 }, { phone_, patient.telephone.trimmed() }, { dob_, patient.dateOfBirth.trimmed() } };
    for (const auto &[field, text] : fields) {
        field->setText(text);
        // A cursor at 0 shows the start of each field when its text is wider than the field.
        field->setCursorPosition(0);
    }
}

void CPrescriptionDialog::addPatientFields(QGridLayout *left, int *row)
{
    name_ = edit(QStringLiteral("nameEdit"));
    address1_ = edit(QStringLiteral("address1Edit"));
    address2_ = edit(QStringLiteral("address2Edit"));
    AddWideRow(left, row, name_, QStringLiteral("Name:"));
    AddWideRow(left, row, address1_, QStringLiteral("Address 1:"));
    AddWideRow(left, row, address2_, QStringLiteral("Address 2:"));
    phone_ = edit(QStringLiteral("phoneEdit"));
    dob_ = edit(QStringLiteral("dobEdit"));
    // Phone and DOB share one row: the phone field sits in column 1, and the DOB label and field
    // sit in columns 2 and 3.
    left->addWidget(labelFor(phone_, QStringLiteral("Phone:"), this), *row, 0);
    left->addWidget(phone_, *row, 1);
    left->addWidget(labelFor(dob_, QStringLiteral("DOB:"), this), *row, 2);
    left->addWidget(dob_, *row, 3);
    ++*row;

    male_ = new QRadioButton(QStringLiteral(" Male"), this);
    male_->setObjectName(QStringLiteral("maleButton"));
    female_ = new QRadioButton(QStringLiteral("Female"), this);
    female_->setObjectName(QStringLiteral("femaleButton"));
    gender_ = new QButtonGroup(this);
    // Ids 0 and 1 are the same values that FormatPrescription stores in current_.gender for each
    // button.
    gender_->addButton(male_, 0);
    gender_->addButton(female_, 1);
    auto *genderRow = new QHBoxLayout;
    genderRow->addWidget(male_);
    genderRow->addWidget(female_);
    genderRow->addStretch();
    auto *genderLabel = labelFor(male_, QStringLiteral("Gender:"), this);
    left->addWidget(genderLabel, *row, 0);
    left->addLayout(genderRow, *row, 1, 1, 3);
    ++*row;

    condition_ = new QComboBox(this);
    condition_->setObjectName(QStringLiteral("conditionBox"));
    // The box is editable without insertion, so typed text can name a condition that is not in the
    // list without adding it.
    condition_->setEditable(true);
    condition_->setInsertPolicy(QComboBox::NoInsert);
    showMedications_ = new QCheckBox(QStringLiteral("Show Medications"), this);
    showMedications_->setObjectName(QStringLiteral("showMedicationsBox"));
    left->addWidget(labelFor(condition_, QStringLiteral("Condition:"), this), *row, 0);
    left->addWidget(condition_, *row, 1, 1, 2);
    left->addWidget(showMedications_, *row, 3);
    ++*row;
}

void CPrescriptionDialog::addPrescriptionFields(QGridLayout *left, int *row)
{
    line1_ = edit(QStringLiteral("prescriptionLine1Edit"));
    line2_ = edit(QStringLiteral("prescriptionLine2Edit"));
    // line2_ has no label of its own, so its accessible name says what it is.
    line2_->setAccessibleName(QStringLiteral("Prescription: second line"));
    AddWideRow(left, row, line1_, QStringLiteral("Prescription:"));
    left->addWidget(line2_, *row, 1, 1, 3);
    ++*row;

    electronicSignature_ = new QCheckBox(QStringLiteral("Use Electronic Signature"), this);
    electronicSignature_->setObjectName(QStringLiteral("electronicSignatureBox"));
    officeUse_ = new QCheckBox(QStringLiteral("For Office Use"), this);
    officeUse_->setObjectName(QStringLiteral("officeUseBox"));
    left->addWidget(electronicSignature_, *row, 1, 1, 2);
    left->addWidget(officeUse_, *row, 3);
    ++*row;

    dispense_ = edit(QStringLiteral("dispenseEdit"));
    sig_ = edit(QStringLiteral("sigEdit"));
    auto *abbreviations = new QPushButton(QStringLiteral("Abbreviations"), this);
    abbreviations->setObjectName(QStringLiteral("abbreviationsButton"));
    auto *interactions = new QPushButton(QStringLiteral("Check Interactions"), this);
    interactions->setObjectName(QStringLiteral("checkInteractionsButton"));
    left->addWidget(labelFor(dispense_, QStringLiteral("Dispense:"), this), *row, 0);
    left->addWidget(dispense_, *row, 1, 1, 2);
    left->addWidget(abbreviations, *row, 3);
    ++*row;
    left->addWidget(labelFor(sig_, QStringLiteral("Sig:"), this), *row, 0);
    left->addWidget(sig_, *row, 1, 1, 2);
    left->addWidget(interactions, *row, 3);
    ++*row;

    refills_ = new QButtonGroup(this);
    auto *refillRow = new QHBoxLayout;
    refillRow->setSpacing(2);
    QRadioButton *firstRefill = nullptr;
    // Seven buttons with ids 0 to 6, so checkedId is the refill count itself; the first button
    // becomes the buddy of the row's label.
    for (int i = 0; i <= 6; ++i) {
        auto *b = new QRadioButton(QString::number(i), this);
        b->setObjectName(QStringLiteral("refills%1").arg(i));
        b->setAccessibleName(QStringLiteral("Refills: %1").arg(i));
        refills_->addButton(b, i);
        refillRow->addWidget(b);
        if (!firstRefill)
            firstRefill = b;
    }
    refillRow->addStretch();
    doNotSubstitute_ = new QCheckBox(QStringLiteral("Do Not Substitute"), this);
    doNotSubstitute_->setObjectName(QStringLiteral("doNotSubstituteBox"));
    doNotSubstitute_->setLayoutDirection(Qt::RightToLeft); // text left of the box
    refillRow->addWidget(doNotSubstitute_);
    left->addWidget(labelFor(firstRefill, QStringLiteral("Refills:"), this), *row, 0);
    left->addLayout(refillRow, *row, 1, 1, 3);
    ++*row;

    date_ = new QDateEdit(QDate::currentDate(), this);
    date_->setObjectName(QStringLiteral("dateEdit"));
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    auto *format = new QPushButton(QStringLiteral("&OK, Format This"), this);
    format->setObjectName(QStringLiteral("formatButton"));
    format->setDefault(true);
    auto *clear = new QPushButton(QStringLiteral("Clear All Fields"), this);
    clear->setObjectName(QStringLiteral("clearButton"));
    left->addWidget(labelFor(date_, QStringLiteral("Date:"), this), *row, 0);
    left->addWidget(date_, *row, 1);
    left->addWidget(format, *row, 2);
    left->addWidget(clear, *row, 3);
    ++*row;

    // The lambdas drop the bool results of members that return one; the others connect directly.
    connect(format, &QPushButton::clicked, this, [this] { FormatPrescription(); });
    connect(clear, &QPushButton::clicked, this, &CPrescriptionDialog::ClearAllFields);
    connect(interactions, &QPushButton::clicked, this, &CPrescriptionDialog::CheckInteractions);
    connect(abbreviations, &QPushButton::clicked, this, &CPrescriptionDialog::ShowAbbreviations);
}

void CPrescriptionDialog::addSavedList(QGridLayout *left, int row)
{
    saved_ = new QTreeWidget(this);
    saved_->setObjectName(QStringLiteral("savedList"));
    saved_->setRootIsDecorated(false);
    saved_->setUniformRowHeights(true);
    saved_->setSelectionBehavior(QAbstractItemView::SelectRows);
    saved_->setSelectionMode(QAbstractItemView::SingleSelection);
    saved_->setHeaderLabels(
        { QStringLiteral("No."), QStringLiteral("Name"), QStringLiteral("Date"), QStringLiteral("Med.") });
    // There is one width per column, so ColumnCount must not exceed the four entries here.
    const int widths[] = { 40, 135, 70, 140 };
    for (int c = 0; c < ColumnCount; ++c)
        saved_->setColumnWidth(c, widths[c]);
    auto *savedLabel = labelFor(saved_, QStringLiteral("Saved Prescriptions in Database:"), this);
    // row is a copy here: the label takes the given row and the list takes the next one, the only
    // row that stretches when the window grows.
    left->addWidget(savedLabel, row, 0, 1, 4);
    ++row;
    left->addWidget(saved_, row, 0, 1, 4);
    left->setRowStretch(row, 1);
}

QLayout *CPrescriptionDialog::formPane()
{
    // The form and its buttons.
    view_ = new CPrintTestView(header_, this);
    view_->setMinimumSize(540, 390);
    auto *pane = new QGroupBox(QStringLiteral("Prescription to Print"), this);
    auto *paneLayout = new QVBoxLayout(pane);
    paneLayout->addWidget(view_);
    auto *buttons = new QGridLayout;
    auto button = [this](const QString &objectName, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(objectName);
        return b;
    };
    QPushButton *add = button(QStringLiteral("addButton"), QStringLiteral("&Add Prescription to Database"));
    QPushButton *remove = button(QStringLiteral("deleteButton"), QStringLiteral("&Delete Prescription from Database"));
    QPushButton *changeHeader
        = button(QStringLiteral("changeHeaderButton"), QStringLiteral("Change Prescription Header"));
    QPushButton *saveHeader = button(QStringLiteral("saveHeaderButton"), QStringLiteral("Save New Header"));
    QPushButton *print = button(QStringLiteral("printButton"), QStringLiteral("&Print / Fax"));
    QPushButton *preview = button(QStringLiteral("previewButton"), QStringLiteral("Preview Print"));
    // The e-mail button spans both columns of the last row.
    QPushButton *email = button(QStringLiteral("emailButton"), QStringLiteral("Email Prescription"));
    buttons->addWidget(add, 0, 0);
    buttons->addWidget(remove, 0, 1);
    buttons->addWidget(changeHeader, 1, 0);
    buttons->addWidget(saveHeader, 1, 1);
    buttons->addWidget(print, 2, 0);
    buttons->addWidget(preview, 2, 1);
    buttons->addWidget(email, 3, 0, 1, 2);
    auto *right = new QVBoxLayout;
    right->addWidget(pane, 1);
    right->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, [this] { AddPrescription(); });
    connect(remove, &QPushButton::clicked, this, [this] { DeletePrescription(); });
    connect(changeHeader, &QPushButton::clicked, this, &CPrescriptionDialog::ChangePrescriptionHeader);
    connect(saveHeader, &QPushButton::clicked, this, [this] { SaveNewHeader(); });
    connect(print, &QPushButton::clicked, this, [this] { PrintPrescription(); });
    connect(preview, &QPushButton::clicked, this, &CPrescriptionDialog::PreviewPrescription);
    connect(email, &QPushButton::clicked, this, [this] { EmailPrescription(); });
    return right;
}

void CPrescriptionDialog::connectFields()
{
    // Only the date is tracked live; the other fields reach current_ only when FormatPrescription
    // reads them.
    connect(date_, &QDateEdit::dateChanged, this, [this](const QDate &d) { current_.date = PrescriptionDateText(d); });
    connect(saved_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        // listing_ stops a reopen while the list is rebuilt or its current row is set by code; a
        // null item, as on clearing, is ignored.
        if (!listing_ && item)
            OpenSavedPrescription(item);
    });
    connect(showMedications_, &QCheckBox::toggled, this, &CPrescriptionDialog::medicationsToggled);
    // The medication list follows a chosen condition (picked from the list,
    // or typed and confirmed with Enter or by leaving the box), not each key.
    connect(condition_, &QComboBox::textActivated, this, &CPrescriptionDialog::conditionChosen);
    connect(condition_->lineEdit(), &QLineEdit::editingFinished, this,
        [this] { conditionChosen(condition_->currentText()); });
}

CPrescriptionDialog::~CPrescriptionDialog()
{
    // The medication list goes with the composer, telling it nothing.
    if (medications_) {
        disconnect(medications_, nullptr, this, nullptr);
        // data() gives the raw pointer to delete. The list is parented to this window, so this
        // runs before Qt deletes the remaining children.
        delete medications_.data();
    }
}

QLineEdit *CPrescriptionDialog::edit(const QString &objectName)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(objectName);
    return e;
}

void CPrescriptionDialog::showForm()
{
    view_->SetContent(current_, header_);
}

bool CPrescriptionDialog::FormatPrescription()
{
    // Every field is copied into current_. The number and the date are left alone, because they
    // are set elsewhere.
    current_.name = name_->text();
    current_.address1 = address1_->text();
    current_.address2 = address2_->text();
    current_.line1 = line1_->text();
    current_.line2 = line2_->text();
    current_.dispense = dispense_->text();
    current_.sig = sig_->text();
    current_.telephone = phone_->text();
    current_.dateOfBirth = dob_->text();
    current_.electronicSignature = electronicSignature_->isChecked();
    current_.officeUse = officeUse_->isChecked();
    // A gender is required. With neither button checked, the message shows and false is returned;
    // current_ keeps the text just copied, but the view is not refreshed.
    if (male_->isChecked()) {
        current_.gender = 0;
    } else if (female_->isChecked()) {
        current_.gender = 1;
    } else {
        ShowImportantMessage(GenderMissingMessage());
        return false;
    }
    current_.doNotSubstitute = doNotSubstitute_->isChecked() ? 1 : 0;
    // Without a checked refill button, current_ keeps its previous refill count.
    if (refills_->checkedId() >= 0)
        current_.refills = refills_->checkedId();
    // A prescription always carries a date: the date field's, when it has
    // none of its own.
    if (current_.date.isEmpty())
        current_.date = PrescriptionDateText(date_->date());
    showForm();
    return true;
}

void CPrescriptionDialog::ClearAllFields()
{
    for (QLineEdit *e : { name_, address1_, address2_, phone_, dob_, line1_, line2_, sig_, dispense_ })
        e->clear();
    // A new prescription: it has no number until it is added.
    const bool signature = current_.electronicSignature;
    const bool office = current_.officeUse;
    current_ = PrescriptionValues();
    current_.electronicSignature = signature;
    current_.officeUse = office;
    // The hidden e-mail editor is emptied too.
    emailField_->SetRTF(QString());
    uncheckAll(refills_);
    uncheckAll(gender_);
    // -1 marks that no gender is chosen, matching the gender buttons just cleared.
    current_.gender = -1;
    // The form says what the box says, and the date field's date stays the
    // prescription's date.
    current_.doNotSubstitute = doNotSubstitute_->isChecked() ? 1 : 0;
    current_.date = PrescriptionDateText(date_->date());
    current_.refills = 0;
}

void CPrescriptionDialog::addRow(const PrescriptionRecord &record)
{
    auto *item = new QTreeWidgetItem({ record.field(PrescriptionRecord::Number), record.field(PrescriptionRecord::Name),
        record.field(PrescriptionRecord::Date), record.field(PrescriptionRecord::Line1) });
    // Each row goes to the top, so the store's last record is listed first. AddPrescription relies
    // on this when it selects row 0.
    saved_->insertTopLevelItem(0, item);
}

void CPrescriptionDialog::reloadList()
{
    // listing_ brackets the rebuild so that currentItemChanged, fired while clearing and
    // inserting, opens no prescription.
    listing_ = true;
    saved_->clear();
    for (const PrescriptionRecord &r : store_->Records())
        addRow(r);
    listing_ = false;
}

bool CPrescriptionDialog::AddPrescription()
{
    if (!FormatPrescription())
        return false;
    // The number is taken before Append. If the save fails, the record is removed again and the
    // number goes unused.
    const int number = store_->NextPrescriptionNumber();
    PrescriptionValues values = current_;
    // A stored record gets 0 refills when no button is checked, even though current_ keeps its
    // earlier count.
    if (refills_->checkedId() < 0)
        values.refills = 0;
    const PrescriptionRecord record = RecordFromValues(values, number);
    store_->Append(record);
    QString error;
    QString notice;
    if (!store_->Save(&error, &notice)) {
        // Nothing is kept that is not on disk.
        store_->RemoveAt(store_->size() - 1);
        ShowImportantMessage(error);
        return false;
    }
    // A notice from a successful save is still shown.
    if (!notice.isEmpty())
        ShowImportantMessage(notice);
    // The form shows the prescription just kept, with its number; the list
    // refilled itself from the store, and its new row is the one it points at.
    current_.number = number;
    showForm();
    listing_ = true;
    // The row is selected with listing_ set, so selecting it neither reopens nor reformats the
    // record.
    saved_->setCurrentItem(saved_->topLevelItem(0));
    listing_ = false;
    return true;
}

bool CPrescriptionDialog::DeletePrescription()
{
    QTreeWidgetItem *item = saved_->currentItem();
    const QString number = item ? item->text(NumberCol) : QString();
    // An empty number, which includes having no selected row, asks the user to choose a
    // prescription first.
    if (number.isEmpty()) {
        ShowImportantMessage(ChooseToDeleteMessage());
        return false;
    }
    if (AskImportantQuestion(ConfirmDeleteQuestion(number)) != Answer::Yes)
        return false;
    const int position = store_->FindByPrescriptionNumber(number);
    bool removed = false;
    // A number no longer in the store skips removal and saving, but the store is still reloaded
    // below.
    if (position >= 0 && store_->RemoveAt(position)) {
        QString error;
        QString notice;
        removed = store_->Save(&error, &notice);
        if (!removed)
            ShowImportantMessage(error);
        else if (!notice.isEmpty())
            ShowImportantMessage(notice);
    }
    // The store is read back from disk whether or not the removal was saved, so the list shows
    // what the file holds; the fields are then cleared for a new prescription.
    QString notice;
    store_->Load(&notice);
    if (!notice.isEmpty())
        ShowImportantMessage(notice);
    reloadList();
    ClearAllFields();
    return removed;
}

void CPrescriptionDialog::OpenSavedPrescription(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const int position = store_->FindByPrescriptionNumber(item->text(NumberCol));
    if (position < 0)
        return;
    const PrescriptionValues v = ValuesFromRecord(store_->at(position));
    name_->setText(v.name);
    address1_->setText(v.address1);
    address2_->setText(v.address2);
    line1_->setText(v.line1);
    line2_->setText(v.line2);
    dispense_->setText(v.dispense);
    sig_->setText(v.sig);
    phone_->setText(v.telephone);
    dob_->setText(v.dateOfBirth);
    // The date goes straight into current_ and not into the date field, so FormatPrescription
    // keeps the record's own date.
    current_.date = v.date;
    (v.gender == 0 ? male_ : female_)->setChecked(true);
    // A refill count that has no button (outside 0 to 6) leaves the buttons as they were, yet
    // current_.refills still takes the count.
    if (QAbstractButton *b = refills_->button(v.refills))
        b->setChecked(true);
    current_.refills = v.refills;
    doNotSubstitute_->setChecked(v.doNotSubstitute == 1);
    current_.number = v.number;
    // Reformatting makes the view show the opened record. The electronic signature and office
    // boxes are not set from the record, so they keep their current state.
    FormatPrescription();
}

void CPrescriptionDialog::ChangePrescriptionHeader()
{
    CChangePrescriptionHeader dialog(header_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The entered header becomes the pending header in services_.memory, which SaveNewHeader
    // writes, and this window's header; nothing is written to disk here.
    services_.memory->pendingHeader = dialog.Entered();
    header_ = services_.memory->pendingHeader;
    // Reformatting redraws the form with the new header, but it stops at the gender message when
    // no gender is chosen.
    FormatPrescription();
}

bool CPrescriptionDialog::SaveNewHeader()
{
    QString error;
    // The pending header is saved, not header_, and an error from the save is shown to the user.
    if (corvane::SaveNewHeader(services_.memory->pendingHeader, &error))
        return true;
    ShowImportantMessage(error);
    return false;
}

bool CPrescriptionDialog::PrintPrescription()
{
    // The view's values are printed, so edits made since the last format are not printed.
    const QString documentName = QStringLiteral("Prescription for %1").arg(view_->values().name.trimmed());
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(&printer, documentName);
    // The suggested PDF path lies in the home folder, using the document name made safe as a file
    // name.
    const QString suggested = QDir::home().filePath(SafeAttachmentFileName(documentName + QStringLiteral(".pdf")));
    if (!ChoosePrinter(services_.print, &printer, 1, suggested, this))
        return false;
    if (!view_->Print(&printer)) {
        // The wording depends on whether the printer was set to PDF output or to a device.
        const QString message = printer.outputFormat() == QPrinter::PdfFormat
            ? QStringLiteral("The prescription could not be saved as PDF: the file %1 could not be written.")
                  .arg(QDir::toNativeSeparators(printer.outputFileName()))
            : QStringLiteral("The prescription could not be printed: the printer \"%1\" could not be opened.")
                  .arg(printer.printerName());
        // A message handler supplied in services_.print takes the place of the message box.
        if (services_.print.showMessage)
            services_.print.showMessage(message);
        else
            ShowImportantMessage(message);
        return false;
    }
    return true;
}

void CPrescriptionDialog::PreviewPrescription()
{
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(&printer, QStringLiteral("Prescription for %1").arg(view_->values().name.trimmed()));
    // The preview renders through the same view Print call as printing does.
    RunPrintPreview(services_.print, &printer, this, [this](QPrinter *target) { view_->Print(target); });
}

MailService &CPrescriptionDialog::mail()
{
    // The service is created on first use, with its attachment folder under the data folder, and
    // kept in services_ for later calls.
    if (!services_.mail)
        services_.mail = std::make_shared<MailService>(MailAttachmentFolder(DataFolder()));
    return *services_.mail;
}

QString CPrescriptionDialog::buildEmailDocument(const QString &picturePath)
{
    CAutoRichEditCtrl &field = *emailField_;
    const PrescriptionValues &v = view_->values();
    const PrescriptionHeader &h = view_->header();
    field.SetRTF(QString());
    field.SetDefaultFont(QStringLiteral("Trebuchet MS"), 10);
    // Appends text at the end with the given look. It selects from the end, sets the format,
    // inserts the text, then reselects from the start of the insert to align the paragraphs it
    // covers, and leaves the caret at the end.
    auto put = [&field](const QString &text, bool bold, bool underline, Qt::Alignment align) {
        const int start = field.GetTextLength();
        field.SetSel(start, -1);
        RichCharFormat f;
        f.mask = RichCharFormat::Face | RichCharFormat::Height | RichCharFormat::Bold | RichCharFormat::Underline;
        f.faceName = QStringLiteral("Trebuchet MS");
        f.pointSize = 10;
        f.bold = bold;
        f.underline = underline ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
        field.SetSelectionCharFormat(f);
        field.ReplaceSel(text, false);
        field.SetSel(start, -1);
        field.SetParagraphAlignment(align);
        field.SetSel(field.GetTextLength(), -1);
    };
    // The practice block: the prescriber's own header lines.
    const QString practice = QStringLiteral("\n%1\n%2\n%3\n%4\n%5\n")
                                 .arg(h.line(PrescriptionHeader::Name), h.line(PrescriptionHeader::Address1),
                                     h.line(PrescriptionHeader::Address2), h.line(PrescriptionHeader::Telephone),
                                     h.line(PrescriptionHeader::Fax));
    put(practice, true, false, Qt::AlignHCenter);
    // The rule is 79 underscores, underlined, followed by a blank line.
    const QString separator = QString(79, QLatin1Char('_')) + QStringLiteral("\n\n");
    put(separator, true, true, Qt::AlignLeft);
    put(PrescriptionPatientBlock(v), true, false, Qt::AlignLeft);
    put(separator, true, true, Qt::AlignLeft);
    // The closing rule ends in an at sign.
    const int length = field.GetTextLength();
    // The last 18 characters are replaced by "@\n". For the rule just added (79 underscores and
    // two line breaks), this leaves 63 underscores and then "@". qMax keeps the start at 0 for a
    // shorter text.
    field.SetSel(qMax(0, length - 18), -1);
    field.ReplaceSel(QStringLiteral("@\n"), false);
    const QString body = field.GetRTF();

    // The body is loaded back as RTF into an emptied field and then centred as a whole, which
    // overrides the left alignment of the earlier blocks; a line break and the picture follow.
    field.SetRTF(QString());
    field.SetSel(0, -1);
    field.ReplaceSelRTF(body);
    field.SetSel(0, -1);
    field.SetParagraphAlignment(Qt::AlignHCenter);
    field.SetSel(field.GetTextLength(), -1);
    field.ReplaceSel(QStringLiteral("\n"), false);
    field.SetSel(field.GetTextLength(), -1);
    // An empty path means no bitmap was written. The message shows in that case and also when
    // insertion fails, and the document is returned without a picture.
    if (picturePath.isEmpty() || !field.InsertPictureFile(picturePath))
        ShowImportantMessage(QStringLiteral("Load Bitmap failed"));
    return field.GetRTF();
}

bool CPrescriptionDialog::EmailPrescription()
{
    // The subject and the document use the view's values, those of the last format.
    const PrescriptionValues &v = view_->values();
    const QString subject = PrescriptionEmailSubject(view_->header().line(PrescriptionHeader::Name), v.name, v.date);

    QString error;
    if (!mail().PrepareAttachmentFolder(&error)) {
        ShowImportantMessage(error);
        return false;
    }
    const QString folder = mail().AttachmentFolder();
    const QPixmap picture = view_->GrabPane();
    QString picturePath;
    // Without a picture the e-mail still goes ahead, and the document then carries no bitmap.
    if (picture.isNull()) {
        if (MessagePresenter *presenter = CurrentMessagePresenter())
            presenter->showMessage(QString(), QStringLiteral("Error getting bitmap\n"));
    } else {
        // The grabbed form is also put on the clipboard.
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setPixmap(picture);
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        // The picture is encoded to BMP in memory and written as an attachment named by a fresh
        // number.
        picture.toImage().save(&buffer, "BMP");
        picturePath = mail().WriteAttachment(FreshFileNumber(folder) + QStringLiteral(".bmp"), bmp, &error);
    }
    // The document is built before the bitmap file is removed, because InsertPictureFile reads
    // that file.
    const QByteArray document = buildEmailDocument(picturePath).toLatin1();
    if (!picturePath.isEmpty())
        QFile::remove(picturePath);

    // The RTF attachment's name takes another fresh number after the patient's name.
    return EmailDocumentFromScreen(mail(), this,
        QStringLiteral("Prescription for ") + v.name + FreshFileNumber(folder) + QStringLiteral(".rtf"), document,
        subject, { &lastAttachment_, &lastSubject_ });
}

void CPrescriptionDialog::CheckInteractions()
{
    // Nothing happens when no handler was supplied; ShowAbbreviations below follows the same rule.
    if (services_.checkInteractions)
        services_.checkInteractions(InteractionCheckerAddress());
}

void CPrescriptionDialog::ShowAbbreviations()
{
    if (services_.showLocalPage)
        services_.showLocalPage(QLatin1String(kAbbreviationsDocument));
}

void CPrescriptionDialog::SetPrescriptionLine1(const QString &text)
{
    // Receives the medication list's chosen drug text. The form shows it only after the next
    // format.
    line1_->setText(text);
}

void CPrescriptionDialog::medicationsToggled(bool on)
{
    // Unchecking closes the list and forgets it.
    if (!on) {
        if (medications_)
            medications_->close();
        medications_.clear();
        return;
    }
    // Only one list is open at a time, so a second check does nothing.
    if (medications_)
        return;
    // The list receives the drug text held in services_.memory.
    auto *list = new CPrescriptionMedications(DataFolder(), services_.memory->chosenDrugText, this);
    medications_ = list;
    connect(list, &CPrescriptionMedications::drugTextChosen, this, &CPrescriptionDialog::SetPrescriptionLine1);
    connect(list, &CPrescriptionMedications::linkRequested, this, [this](const QUrl &url) {
        if (services_.showInPopupBrowser)
            services_.showInPopupBrowser(url.toString());
    });
    // Closed on its own, the list is forgotten and the box follows.
    connect(list, &QObject::destroyed, this, [this] {
        // Blocking signals keeps the unchecking from calling medicationsToggled again.
        const QSignalBlocker quiet(showMedications_);
        showMedications_->setChecked(false);
    });
    // The list loads the condition now shown, and after showing it is placed beside this window.
    list->LoadConditionList(condition_->currentText());
    list->show();
    list->PlaceBeside(this);
}

void CPrescriptionDialog::conditionChosen(const QString &text)
{
    // A listed condition typed in another letter case is that condition.
    QString condition = text.trimmed();
    // MatchFixedString compares without regard to letter case, so typing "asthma" while "Asthma"
    // is listed selects "Asthma".
    const int listed = condition_->findText(condition, Qt::MatchFixedString);
    if (listed >= 0) {
        condition = condition_->itemText(listed);
        if (condition_->currentIndex() != listed || condition_->currentText() != condition) {
            // The box's own signals are blocked while its index and text are set.
            const QSignalBlocker quiet(condition_);
            condition_->setCurrentIndex(listed);
            condition_->setEditText(condition);
        }
    }
    // The list reloads only when it is open, the condition is not empty and it differs from the
    // list's current one.
    if (medications_ && !condition.isEmpty() && medications_->condition() != condition)
        medications_->LoadConditionList(condition);
}

void CPrescriptionDialog::closeEvent(QCloseEvent *event)
{
    // The medication list closes with this window; WA_DeleteOnClose then deletes the window
    // itself.
    if (medications_)
        medications_->close();
    QWidget::closeEvent(event);
}

} // namespace corvane
