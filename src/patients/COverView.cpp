#include "patients/COverView.h"

#include "app/CommandTable.h" // the main window's command numbers (header only)
#include "patients/CAddNewChartEntry.h"
#include "patients/CAddNewPatientDlg.h"
#include "patients/CNoteOutput.h"
#include "patients/CPatients.h"
#include "patients/CustomHeader.h"
#include "patients/EntryDateTime.h"
#include "patients/FormatNoteForOutput.h"
#include "patients/InsertHeaderPicture.h"
#include "patients/OverViewCommands.h"
#include "patients/OverViewNames.h"
#include "patients/PatientScreenLinks.h"
#include "patients/PatientScreenServices.h"
#include "patients/PatientStore.h"
#include "patients/SetupPhysicianHeader.h"
#include "patients/SpellingScreen.h"
#include "platform/AccessibleNames.h"
#include "platform/Messages.h"
#include "platform/ScreenFit.h"
#include "platform/spelling/SpellingSession.h"
#include "richtext/CRichEditCtrl.h"
#include "richtext/CRulerRichEditCtrl.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolButton>

namespace corvane {

namespace {
const char *const kStartupText = "Startup mode: you presently do not have any patient records selected.";
const char *const kHelpTopic = "PATIENTRECORDTOOLS.HTM";

bool commandAvailable(const PatientScreenServices &s, int command)
{
    return s.commandAvailable && s.sendCommand && s.commandAvailable(command);
}
} // namespace

// The identity fields of the screen and the parts of the identity they
// show: one table for showing an entry and for saving it.
const COverView::ScreenIdentityField COverView::kScreenIdentityFields[kIdentityPartCount] = {
    { FirstName, &PatientIdentity::firstName },
    { LastName, &PatientIdentity::lastName },
    { Address, &PatientIdentity::address },
    { Telephone, &PatientIdentity::telephone },
    { Dob, &PatientIdentity::dob },
    { Occupation, &PatientIdentity::occupation },
    { Ssn, &PatientIdentity::ssn },
    { Insurance1, &PatientIdentity::insurance1 },
    { Insurance2, &PatientIdentity::insurance2 },
    { Contact, &PatientIdentity::contact },
    { Email, &PatientIdentity::email },
};

COverView::COverView(PatientScreens &screens, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , screens_(screens)
{
    UseWindowRoleForTopLevelWidgets();
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
    NameOverViewControls(this);
    ShowFieldTextsFromStart(this);
    new CNoteOutput(this); // "Print / Fax", "Print Preview", "Email Note"

    checkType(NoteType::SoapNote);
    spelling_ = new SpellingScreen(
        { this, &editor_->GetRichEditCtrl(), checkSpelling_, spellingStatus_, showDictionary_, dictionaryArea_ },
        screens_.spelling(), this);
    // The dictionaries take longer to load than the rest of the screen to
    // build: they are loaded once the screen has been drawn (paintEvent).
    CRichEditCtrl &edit = editor_->GetRichEditCtrl();
    // Only a change of the content (typing, pasting, formatting, an inserted
    // template or exam) is a change; a click or a key that changes nothing
    // is not, so the question is asked only when there is something to save.
    connect(&edit, &CRichEditCtrl::contentChanged, this, &COverView::markUnsaved);
    setEditorText(QString::fromLatin1(kStartupText));
    screens_.customHeader() = ReadCustomHeaderFile();

    // Closing the main window would destroy this screen without a close
    // event; the question is asked there as well.
    if (parent) {
        mainWindow_ = parent->window();
        mainWindow_->installEventFilter(this);
    }
    connect(&screens_, &PatientScreens::changed, this, &COverView::refreshAvailability);
    seenGeneration_ = store().generation();
    connect(&store(), &PatientStore::changed, this, &COverView::storeChanged);
    initialising_ = false;
    refreshAvailability();
    screens_.opened(this);
}

void COverView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (spellingScheduled_)
        return;
    spellingScheduled_ = true;
    QTimer::singleShot(0, spelling_, [spelling = spelling_] { spelling->EnsurePrepared(); });
}

COverView::~COverView()
{
    // The screen opened before this one, if it is still open, is the one
    // other windows address now.
    screens_.closed(this);
}

PatientStore &COverView::store() const
{
    return screens_.store();
}

CurrentPatient &COverView::current() const
{
    return screens_.store().Current();
}

COverView *COverView::Open(PatientScreens &screens, QWidget *parent)
{
    auto *screen = new COverView(screens, parent);
    ShowFitted(screen);
    screen->raise();
    screen->activateWindow();
    return screen;
}

// ---- availability ------------------------------------------------------

void COverView::setCommandEnabled(const char *objectName, bool enabled)
{
    if (QToolButton *button = commandButton(objectName)) {
        button->setEnabled(enabled);
        if (auto *label = findChild<QLabel *>(QString::fromLatin1(objectName) + QStringLiteral("Label")))
            label->setEnabled(enabled);
    }
}

void COverView::refreshAvailability()
{
    const PatientScreenServices &s = screens_.services();
    const bool popup = bool(s.showInPopupBrowser);
    setCommandEnabled("superbillButton", commandAvailable(s, cmd::Superbill));
    setCommandEnabled("form1500Button", commandAvailable(s, cmd::ClaimForm));
    setCommandEnabled("calendarButton", commandAvailable(s, cmd::Calendar));
    setCommandEnabled("electronicRxButton", commandAvailable(s, cmd::WritePrescription));
    setCommandEnabled("appointmentButton", bool(s.openAppointments) || commandAvailable(s, cmd::Appointments));
    setCommandEnabled("checkInteractionsButton", popup);
    setCommandEnabled("icd9Button", popup);
    setCommandEnabled("icd10Button", popup);
    setCommandEnabled("warningsButton", popup && s.pickDrug);
    setCommandEnabled("patientEducationButton", popup && s.pickDrug);
    setCommandEnabled("createMseButton", checkedType_ == NoteType::MentalStatusExam && bool(s.openMentalStatusExam));
    if (auto *help = findChild<QPushButton *>(QStringLiteral("helpButton")))
        help->setEnabled(bool(s.openHelpTopic));
}

void COverView::runAction(OverViewAction action)
{
    using A = OverViewAction;
    const PatientScreenServices &s = screens_.services();
    switch (action) {
    case A::SelectPatient:
        SelectPatient();
        break;
    case A::AddPatient:
        AddNewPatient();
        break;
    case A::DeletePatient:
        DeletePatient();
        break;
    case A::UpdateRecord:
    case A::UpdateChartEntry:
        UpdateRecord();
        break;
    case A::AddChartEntry:
        AddNewChartEntry();
        break;
    case A::DeleteChartEntry:
        DeleteChartEntry();
        break;
    case A::CreateMse:
        if (s.openMentalStatusExam)
            s.openMentalStatusExam(this);
        break;
    case A::ElectronicRx:
        sendCommandForPatient(cmd::WritePrescription);
        break;
    case A::CheckInteractions:
        openInPopupBrowser(DrugInteractionsAddress());
        break;
    case A::Warnings:
        pickDrugAndOpen(&DrugWarningsAddress);
        break;
    case A::PatientEducation:
        pickDrugAndOpen(&PatientEducationAddress);
        break;
    case A::Superbill:
        sendCommandForPatient(cmd::Superbill);
        break;
    case A::Form1500:
        sendCommand(cmd::ClaimForm);
        break;
    case A::Appointment:
        if (s.openAppointments)
            s.openAppointments();
        else
            sendCommandForPatient(cmd::Appointments);
        break;
    case A::ReportHeader:
        EditPhysicianHeader();
        break;
    case A::Calendar:
        sendCommand(cmd::Calendar);
        break;
    case A::Icd9Codes:
        openInPopupBrowser(Icd9CodesAddress());
        break;
    case A::Icd10Codes:
        openInPopupBrowser(Icd10CodesAddress());
        break;
    case A::AddPhoto:
        AddPhoto();
        break;
    }
}

void COverView::sendCommand(int command)
{
    if (commandAvailable(screens_.services(), command))
        screens_.services().sendCommand(command);
}

// The screen hands on the key of the patient it shows; with none shown the
// command opens its screen as the main window does.
void COverView::sendCommandForPatient(int command)
{
    const PatientScreenServices &s = screens_.services();
    if (!commandAvailable(s, command))
        return;
    if (s.sendCommandForPatient && !selection_.id.isEmpty())
        s.sendCommandForPatient(command, selection_.id);
    else
        s.sendCommand(command);
}

void COverView::openInPopupBrowser(const QString &address)
{
    const PatientScreenServices &s = screens_.services();
    if (s.showInPopupBrowser && !address.isEmpty())
        s.showInPopupBrowser(address);
}

void COverView::pickDrugAndOpen(QString (*address)(const QString &))
{
    const PatientScreenServices &s = screens_.services();
    if (!s.pickDrug)
        return;
    const QString drug = s.pickDrug(this);
    if (!drug.trimmed().isEmpty())
        openInPopupBrowser(address(drug));
}

// ---- this window's selection --------------------------------------------

// Makes this window's chart entry the store's current selection for an
// operation, with its indexes found again: another window's operation may
// have moved the records since.
CurrentPatient &COverView::useSelection()
{
    CurrentPatient &cur = current();
    cur = selection_;
    const bool entryShown = selection_.chartIndex >= 0 && !selection_.id.isEmpty();
    cur.chartIndex = entryShown ? store().FindChartEntry(selection_.id, selection_.date, selection_.time) : -1;
    cur.clinicalIndex = selection_.id.isEmpty() ? -1 : store().FindClinicalById(selection_.id);
    cur.unsavedChanges = unsaved_;
    return cur;
}

void COverView::KeepNoteText(NoteType type, const QString &text)
{
    selection_.setNote(type, text);
    if (current().id == selection_.id)
        current().setNote(type, text);
}

// Takes the store's current selection, as an operation of this window left
// it, as the window's own.
void COverView::keepSelection()
{
    selection_ = current();
}

// ---- the note editor and the unsaved-changes question ------------------

void COverView::markUnsaved()
{
    if (!initialising_)
        setUnsaved(true);
}

void COverView::setEditorText(const QString &text)
{
    editor_->SetRTF(text);
    setUnsaved(false);
}

// Each screen asks about its own editor, so that opening or using a second
// screen never clears the question for typing in the first; the shared flag
// follows for the windows that read it.
void COverView::setUnsaved(bool unsaved)
{
    unsaved_ = unsaved;
    current().unsavedChanges = unsaved_;
}

bool COverView::AskToSaveChanges()
{
    if (!unsaved_ || initialising_)
        return true;
    setUnsaved(false);
    if (AskImportantQuestion(QStringLiteral("Save any changes made to your records?")) != Answer::Yes)
        return true;
    if (UpdateRecord())
        return true;
    // Not saved: the text stays in the editor and still counts as unsaved.
    setUnsaved(true);
    return false;
}

void COverView::checkType(NoteType type)
{
    checkedType_ = type;
    if (QAbstractButton *radio = noteTypes_->button(int(type)))
        radio->setChecked(true);
    refreshAvailability();
}

void COverView::SwitchNoteType(NoteType type)
{
    const NoteType previous = checkedType_;
    if (!AskToSaveChanges()) {
        checkType(previous);
        return;
    }
    checkType(type);
    setEditorText(selection_.note(type));
}

// ---- showing a chart entry ---------------------------------------------

bool COverView::ShowChartEntry(const QString &idIn, const QString &dateIn, const QString &timeIn)
{
    // Copies: the caller may pass the store's selection, which a save of
    // this window's changes replaces.
    const QString id = idIn;
    const QString date = dateIn;
    const QString time = timeIn;
    if (!AskToSaveChanges())
        return false;
    const int index = store().FindChartEntry(id, date, time);
    if (index < 0)
        return false;
    store().SelectChartEntry(index);
    keepSelection();
    showCurrentSelection();
    fillChartEntryList();
    showPhoto();
    selectShownEntryInList();
    patientSelected_ = true;
    return true;
}

void COverView::showCurrentSelection()
{
    CurrentPatient &cur = selection_;
    if (cur.clinicalIndex < 0) {
        // A patient without a clinical record must not show (and later save)
        // the notes of the patient shown before.
        for (NoteType t : { NoteType::MentalStatusExam, NoteType::DsmDiagnosis, NoteType::Medications,
                 NoteType::LabReports, NoteType::Allergies })
            cur.setNote(t, QString());
        cur.photo.clear();
        cur.clinicalReserved6.clear();
        cur.clinicalReserved10.clear();
    }
    for (const ScreenIdentityField &f : kScreenIdentityFields)
        fields_[f.field]->setText(cur.identity.*f.member);
    fields_[Date]->setText(cur.date);
    fields_[Time]->setText(cur.time);
    idLabel_->setText(cur.id);
    setEditorText(cur.note(checkedType_));
}

void COverView::fillChartEntryList()
{
    const QSignalBlocker block(chartList_);
    chartList_->clear();
    // The entries of the patient shown, by identifier: another patient may
    // have the same first and last name.
    const CurrentPatient &cur = selection_;
    int older = 0;
    QStringList texts = store().ListChartEntriesOf(cur.id, &older);
    // The listing holds the newest visits; the entry shown must be there
    // too, or it could not be chosen again nor updated (its note not saved).
    if (cur.chartIndex >= 0 && !cur.date.isEmpty()) {
        bool listed = false;
        for (const QString &text : texts)
            listed = listed || (text.contains(cur.date) && text.contains(cur.time));
        if (!listed) {
            const EntryDateTime shown = ParseEntryDateTime(cur.date, cur.time);
            qsizetype at = 0;
            QString datePart;
            QString timePart;
            while (at < texts.size() && SplitChartEntryText(texts.at(at), &datePart, &timePart)
                && !(shown < ParseEntryDateTime(datePart, timePart.trimmed())))
                ++at;
            texts.insert(at, ChartEntryText(cur.date, cur.time));
            older = qMax(0, older - 1);
        }
    }
    if (older > 0)
        addOlderEntriesNotice(older);
    chartList_->addItems(texts);
}

// The first line of a list that leaves older visits out says how many; it
// cannot be chosen.
void COverView::addOlderEntriesNotice(int older)
{
    chartList_->addItem(older == 1 ? QStringLiteral("1 older chart entry is not listed.")
                                   : QStringLiteral("%1 older chart entries are not listed.").arg(older));
    if (auto *items = qobject_cast<QStandardItemModel *>(chartList_->model())) {
        QStandardItem *notice = items->item(0);
        notice->setFlags(notice->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
}

void COverView::selectShownEntryInList()
{
    const QSignalBlocker block(chartList_);
    const CurrentPatient &cur = selection_;
    int position = -1;
    for (int i = 0; i < chartList_->count(); ++i) {
        const QString text = chartList_->itemText(i);
        if (text.contains(cur.date) && text.contains(cur.time)) {
            position = i;
            break;
        }
    }
    chartList_->setCurrentIndex(position);
    listPosition_ = position;
}

void COverView::showPhoto()
{
    const QString &photo = selection_.photo;
    if (photo.isEmpty()) {
        photoBox_->SetRTF(QString());
        photoHint_->setVisible(true);
    } else {
        photoBox_->SetRTF(photo);
        FitPicturesInto(photoBox_);
        photoHint_->setVisible(false);
    }
}

// The entry of the patient shown that a chart-entry list text names. Only
// that patient's entries count (by identifier): another patient may have
// been seen at the same date and time, or share the name.
int COverView::findShownPatientEntry(const QString &entryText) const
{
    QString datePart;
    QString timePart;
    if (selection_.id.isEmpty() || !SplitChartEntryText(entryText, &datePart, &timePart))
        return -1;
    const QList<PatientRecord> &patients = store().Patients();
    for (int i = 0; i < patients.size(); ++i) {
        const PatientRecord &r = patients.at(i);
        if (r.fieldEquals(PatientRecord::Id, selection_.id) && datePart.contains(r.date())
            && timePart.contains(r.time()))
            return i;
    }
    return -1;
}

void COverView::ChooseChartEntry(int position)
{
    if (position < 0 || position >= chartList_->count())
        return;
    const QString text = chartList_->itemText(position);
    // The list has already moved to the choice. Nothing moves before the
    // question is answered: the list shows the entry on the screen again,
    // and a Yes saves the note to the visit it was typed for.
    {
        const QSignalBlocker block(chartList_);
        chartList_->setCurrentIndex(listPosition_);
    }
    if (!AskToSaveChanges())
        return;
    // A save may have rewritten the list; find the chosen text again.
    fillChartEntryList();
    const int index = findShownPatientEntry(text);
    if (index < 0) {
        selectShownEntryInList();
        return;
    }
    store().SelectChartEntry(index);
    keepSelection();
    showCurrentSelection();
    showPhoto();
    selectShownEntryInList();
    patientSelected_ = true;
}

// ---- commands ----------------------------------------------------------

void COverView::SelectPatient()
{
    if (!AskToSaveChanges())
        return;
    CPatients list(store(), this);
    if (list.exec() != QDialog::Accepted || list.id().isEmpty())
        return;
    ShowChartEntry(list.id(), list.date(), list.time());
}

void COverView::AddNewPatient()
{
    if (!AskToSaveChanges())
        return;
    const QScopedValueRollback<bool> own(changingStore_, true);
    CAddNewPatientDlg dialog(this);
    // A failed save keeps the dialog open with what was typed.
    while (dialog.exec() == QDialog::Accepted) {
        useSelection();
        UserMessages messages;
        const bool added = store().AddPatient(dialog.identity(), dialog.dateText(), dialog.timeText(), &messages);
        ShowMessages(messages);
        if (added) {
            const CurrentPatient entry = current();
            ShowChartEntry(entry.id, entry.date, entry.time);
            return;
        }
        resyncAfterFailedSave();
    }
}

void COverView::AddNewChartEntry()
{
    const CurrentPatient &cur = selection_;
    if (cur.date.isEmpty() || cur.time.isEmpty() || cur.id.isEmpty()) {
        ShowImportantMessage(QStringLiteral("Please select a patient to create a new chart entry for."));
        return;
    }
    if (!AskToSaveChanges())
        return;
    const QScopedValueRollback<bool> own(changingStore_, true);
    CAddNewChartEntry dialog(cur.identity.firstName, cur.identity.lastName, this);
    while (dialog.exec() == QDialog::Accepted) {
        const QString date = dialog.dateText();
        const QString time = dialog.timeText();
        const QString id = selection_.id;
        useSelection();
        UserMessages messages;
        const bool added = store().AddChartEntry(date, time, &messages);
        ShowMessages(messages);
        if (added) {
            fields_[Date]->setText(date);
            fields_[Time]->setText(time);
            ShowChartEntry(id, date, time);
            return;
        }
        resyncAfterFailedSave();
    }
}

bool COverView::UpdateRecord()
{
    useSelection();
    return saveShownEntry();
}

// Saves the screen to the chart entry it shows (whatever the chart-entry
// list shows at the moment), with the store's selection made this window's.
bool COverView::saveShownEntry()
{
    const QScopedValueRollback<bool> own(changingStore_, true);
    ChartEntryEdit edit;
    const bool entryShown = selection_.chartIndex >= 0 && chartList_->currentIndex() >= 0;
    edit.selectedEntryText = entryShown ? ChartEntryText(selection_.date, selection_.time) : QString();
    for (const ScreenIdentityField &f : kScreenIdentityFields)
        edit.identity.*f.member = fields_[f.field]->text();
    edit.date = fields_[Date]->text();
    edit.time = fields_[Time]->text();
    edit.shownNote = checkedType_;
    edit.editorRichText = editor_->GetRTF();

    UserMessages messages;
    const UpdateResult result = store().UpdateChartEntry(edit, &messages);
    ShowMessages(messages);
    if (!result.attempted)
        return false; // nothing selected: the beep has sounded
    if (result.saved) {
        keepSelection();
        setUnsaved(false);
        // The entry's date or time may have changed with the update.
        fillChartEntryList();
        selectShownEntryInList();
        idLabel_->setText(current().id);
    } else {
        // The screen keeps what was typed; the reason has been shown.
        setUnsaved(true);
    }
    const PatientScreenServices &s = screens_.services();
    if (s.showTimedInfo && !result.resultText.isEmpty())
        s.showTimedInfo(result.resultText);
    return result.saved;
}

void COverView::DeleteChartEntry()
{
    if (!AskToSaveChanges())
        return;
    const QScopedValueRollback<bool> own(changingStore_, true);
    useSelection();
    const QString question = store().DeleteChartEntryQuestion();
    if (!question.isEmpty() && AskImportantQuestion(question) == Answer::Yes) {
        UserMessages messages;
        const bool deleted = store().DeleteChartEntry(&messages);
        ShowMessages(messages);
        if (deleted) {
            keepSelection();
            clearScreen();
            return;
        }
    }
    resyncAfterFailedSave();
}

void COverView::DeletePatient()
{
    // The question names this window's patient, and only its records go.
    const QScopedValueRollback<bool> own(changingStore_, true);
    useSelection();
    const QString question = store().DeletePatientQuestion();
    UserMessages messages;
    const bool deleted = !question.isEmpty() && AskImportantQuestion(question) == Answer::Yes
        && store().DeletePatient(selection_.id, &messages);
    ShowMessages(messages);
    if (deleted) {
        clearScreen();
        // The patient is gone: nothing is left to add a chart entry to.
        CurrentPatient &cur = current();
        cur.id.clear();
        cur.date.clear();
        cur.time.clear();
        selection_ = cur;
        return;
    }
    resyncAfterFailedSave();
}

void COverView::AddPhoto()
{
    if (!patientSelected_) {
        ShowImportantMessage(QStringLiteral("Please select a patient record."));
        return;
    }
    useSelection().photo = photoBox_->GetRTF() + QStringLiteral(" \n");
    ShowImportantMessage(QStringLiteral("Got photo OK"));
    photoHint_->setVisible(false);
    saveShownEntry();
}

void COverView::EditPhysicianHeader()
{
    SetupPhysicianHeader dialog(this);
    dialog.exec();
}

void COverView::ShowHelp()
{
    const PatientScreenServices &s = screens_.services();
    if (s.openHelpTopic)
        s.openHelpTopic(QString::fromLatin1(kHelpTopic));
}

void COverView::clearScreen()
{
    for (QLineEdit *field : fields_)
        field->clear();
    idLabel_->clear();
    setEditorText(QString());
    const QSignalBlocker block(chartList_);
    chartList_->clear();
    listPosition_ = -1;
}

// After a failed save the store's lists may hold changes the files do not;
// read the files back and make the entry on the screen current again, so
// that memory matches the disk and a retry does not add twice.
void COverView::resyncAfterFailedSave()
{
    const QScopedValueRollback<bool> own(changingStore_, true);
    UserMessages messages;
    store().ReloadPatientStore(&messages);
    ShowMessages(messages);
    useSelection();
}

// ---- following the store -------------------------------------------------

void COverView::storeChanged()
{
    if (changingStore_) {
        seenGeneration_ = store().generation();
        return;
    }
    // After the operation that changed the store has finished, never in the
    // middle of it.
    QMetaObject::invokeMethod(this, &COverView::followStore, Qt::QueuedConnection);
}

// The store was read anew by someone else (a reload, a restore, another
// window's change): show the entry this window shows as it now is. Typing
// not yet saved is asked about first.
void COverView::followStore()
{
    if (store().generation() == seenGeneration_)
        return;
    if (!patientSelected_ || selection_.id.isEmpty()) {
        seenGeneration_ = store().generation();
        return;
    }
    if (!AskToSaveChanges())
        return; // not saved: the typing stays, and so does the question
    seenGeneration_ = store().generation();
    const int index = store().FindChartEntry(selection_.id, selection_.date, selection_.time);
    if (index < 0) {
        // The entry is no longer in the records.
        clearScreen();
        selection_.chartIndex = -1;
        patientSelected_ = false;
        refreshAvailability();
        return;
    }
    selection_ = store().SelectionAt(index);
    showCurrentSelection();
    fillChartEntryList();
    showPhoto();
    selectShownEntryInList();
}

// ---- output --------------------------------------------------------------

PatientBlockValues COverView::patientBlock() const
{
    PatientBlockValues v;
    v.firstName = fields_[FirstName]->text();
    v.lastName = fields_[LastName]->text();
    v.date = fields_[Date]->text();
    v.time = fields_[Time]->text();
    v.address = fields_[Address]->text();
    v.occupation = fields_[Occupation]->text();
    v.dob = fields_[Dob]->text();
    v.telephone = fields_[Telephone]->text();
    return v;
}

bool COverView::FormatNoteForOutput()
{
    if (!AskToSaveChanges())
        return false;
    corvane::FormatNoteForOutput(
        editor_->GetRichEditCtrl(), int(checkedType_), patientBlock(), selection_.note(checkedType_));
    // The formatted note is output, not an edit of the record.
    setUnsaved(false);
    return true;
}

bool COverView::InsertHeaderPicture()
{
    return corvane::InsertHeaderPicture(editor_->GetRichEditCtrl(), checkedType_);
}

// ---- closing -------------------------------------------------------------

void COverView::closeEvent(QCloseEvent *event)
{
    if (!AskToSaveChanges()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool COverView::eventFilter(QObject *watched, QEvent *event)
{
    // A main window that closes the other windows itself, once the program
    // question is answered, lets this screen ask then, in its own close.
    if (watched == mainWindow_ && event->type() == QEvent::Close
        && !mainWindow_->property(kClosesOtherWindowsProperty).toBool() && !AskToSaveChanges()) {
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace corvane
