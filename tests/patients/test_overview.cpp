// Drives the patient record screen as the practice uses it: the real window,
// its dialogs answered by finding them when they open, and every question
// answered through the message seam.
#include "AccessibleTree.h"
#include "FailingOpen.h"
#include "TestSupport.h"

#include "patients/CAddNewChartEntry.h"
#include "patients/CAddNewPatientDlg.h"
#include "patients/CChangePhysicianRecordHeader.h"
#include "patients/COverView.h"
#include "patients/CPatients.h"
#include "patients/CustomHeader.h"
#include "patients/EntryDateTime.h"
#include "patients/FormatNoteForOutput.h"
#include "patients/OverViewNames.h"
#include "patients/PatientScreenLinks.h"
#include "patients/PatientScreenServices.h"
#include "patients/PatientStore.h"
#include "patients/PhysicianHeader.h"
#include "patients/SetupPhysicianHeader.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "richtext/CRichEditCtrl.h"
#include "richtext/CRulerRichEditCtrl.h"
#include "storage/NumberSource.h"
#include "storage/SystemCalls.h"
#include "storage/TaggedRecordFile.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <cerrno>
#include <functional>
#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {
// Acts on the next modal dialog of that class once it is open.
template <typename Dialog> void onNextDialog(std::function<void(Dialog *)> act)
{
    // Polls every 5 ms for the active modal widget and acts only once it is a Dialog; a modal of
    // another class is passed over and the timer keeps polling. Register this before the click
    // that opens the dialog: that click runs the dialog's own event loop and does not return until
    // the dialog closes, and this timer fires inside that loop. The timer has no parent; it is
    // freed only through deleteLater once a matching dialog is found.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before act runs, because act may click OK and spin further event loops; a timer
        // still running would then call act again on the same dialog.
        timer->stop();
        // deleteLater rather than delete, since this runs inside the timer's own timeout signal.
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

// Finds the line edit by object name, so the dialog's own validation sees the text as if typed. A
// missing field fails the test with the field's name, but QVERIFY2 returns only from this helper
// and the caller goes on.
void setField(QWidget *dialog, const char *name, const QString &text)
{
    auto *edit = dialog->findChild<QLineEdit *>(QString::fromLatin1(name));
    QVERIFY2(edit, name);
    edit->setText(text);
}

void clickOk(QWidget *dialog)
{
    // Clicks the button named okButton as a user would, instead of calling accept() directly, so
    // whatever the button's click leads to runs as it does for a user.
    dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
}

// Reads a data file back from the temporary data folder as tagged records of the given field
// count, so tests check what reached disk and not only the in-memory store.
QList<TaggedRecord> fileRecords(const char *name, int fields)
{
    return ReadTaggedRecordFile(GetDataFilePath(QLatin1String(name)), fields);
}

// The note templates and two dictionary files copied into each fresh data folder by init; if any
// of them cannot be seeded, init fails.
const char *const kTemplates[] = { "DefaultSoapNote.txt", "DefaultProgressNote.txt", "DefaultCustomNote.txt",
    "DefaultReferralNote.txt", "DefaultFiveAxisDSMNote.txt", "DefaultMedicationsNote.txt", "DefaultLabResultsNote.txt",
    "DefaultAllergiesNote.txt", "DefaultMentalStatusExamNote.txt", "EDXDIC.DIC", "EDXMYAUX1DIC.TXT" };
} // namespace

// Test slots drive COverView through its real widgets. QtTest calls init before and cleanup after
// every slot, and each _data slot feeds its test one row at a time, so every test starts with a
// fresh data folder, clock, message presenter and main window.
class TestOverView : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opening();
    void longValuesOpenAtTheirStart();
    void controlsAreNamedByTheirLabels();
    void commandColumn();
    void latestScreenIsCurrent();
    void otherScreensFollowServices();
    void mentalStatusExamButtonFollowsType();
    void patientRecordWorkflow();
    void failedSaveKeepsTheNote();
    void closingMainWindowAsks();
    void selectionChecks();
    void choosingAnEntryAsksFirst();
    void entriesOfThisPatientOnly();
    void emptyPhotoIsSavedAndDeleteCanBeDeclined();
    void formattingAsksFirst();
    void entryBeyondTheListingLimitCanBeSaved();
    void longHistoryListsNewestAndEditedEntries();
    // Each row gives the two typed names and the message expected, with an empty message meaning
    // the dialog must accept.
    void addPatientDialogRequiresNames_data();
    void addPatientDialogRequiresNames();
    void commandLabelClicksAndAddPatientOrder();
    void chartEntryTimeTypedAsMeant();
    void headerDialogs();
    void formattedNote_data();
    void formattedNote();
    void headerPicture();

    void choosingAnotherVisitKeepsBothVisits();
    void typedNoteGoesToItsOwnVisit();
    void aClickIsNotAChange();
    void eachWindowActsOnItsOwnPatient();
    void reloadShowsTheReloadedEntry();
    void patientsSharingAName();
    void unreadableDateOrTimeIsRefused_data();
    void unreadableDateOrTimeIsRefused();
    void failedAddLeavesBothFilesAsTheyWere();

private:
    // Sets the clock first, so the new chart entry takes its date and time from when, then accepts
    // the Add Chart Entry dialog unchanged.
    void addChartEntryAt(COverView *screen, const QDateTime &when);
    QComboBox *chooseEntryByKeyboard(COverView *screen, int key);
    // Opens a screen under mainWindow_ and waits for it to be exposed, so focus and key clicks
    // reach its widgets.
    COverView *openScreen();
    // Fills the Add New Patient dialog with the two names and fixed values for the other fields,
    // then clicks the command; callers wait for patientSelected() afterwards.
    void addPatient(COverView *screen, const QString &first, const QString &last);
    QString editorText(COverView *screen) const;
    QToolButton *button(COverView *screen, const char *name) const;

    // Declared before screens_ on purpose: members are built in declaration order, and screens_ is
    // constructed from patients_.
    PatientStore patients_; // the store the test hands to its screens
    PatientScreens screens_ { patients_ };
    // Each of these pointers is created in init and deleted in cleanup, so no test sees another's
    // files, time or scripted answers.
    test::TempDataFolder *data_ = nullptr;
    ScriptedMessagePresenter *messages_ = nullptr;
    ManualClock *clock_ = nullptr;
    // Collects every text passed to the showTimedInfo hook set in init, such as "Record Saved." or
    // "Record Not Saved.".
    QStringList infoTexts_;
    QStringList helpTopics_;
    // Filled only by the showInPopupBrowser hook that otherScreensFollowServices installs.
    QStringList popupAddresses_;
    // Parent of every screen opened by openScreen; closingMainWindowAsks closes it directly.
    QWidget *mainWindow_ = nullptr;
};

// Builds each test's world in order: seeded data folder, scripted presenter, fixed clock, empty
// store, default services with only the info and help hooks, and a shown main window.
void TestOverView::init()
{
    data_ = new test::TempDataFolder;
    for (const char *name : kTemplates)
        QVERIFY(data_->seedFromDefaults(QString::fromLatin1(name)));
    messages_ = new ScriptedMessagePresenter;
    // Fixed start time with seconds set: the first patient added in a test is shown at 2:05:00 PM,
    // not 2:05:33 PM. The second argument, 123456, is the id patientRecordWorkflow expects its
    // first patient to get.
    clock_ = new ManualClock(QDateTime(QDate(2014, 3, 4), QTime(14, 5, 33)), 123456);
    NumberSource::ForgetIssued();
    patients_.Reset();
    infoTexts_.clear();
    helpTopics_.clear();
    popupAddresses_.clear();
    PatientScreenServices &s = screens_.services();
    // Every other service hook goes back to its default here, so otherScreensFollowServices finds
    // all its target buttons disabled until it fills the hooks in.
    s = PatientScreenServices();
    s.showTimedInfo = [this](const QString &text) { infoTexts_.append(text); };
    s.openHelpTopic = [this](const QString &topic) { helpTopics_.append(topic); };
    // Called after the services are replaced, as the tests do each time they change a hook before
    // checking a button.
    screens_.notifyChanged();
    mainWindow_ = new QMainWindow;
    mainWindow_->show();
}

void TestOverView::cleanup()
{
    // Clears the unsaved flag before each delete so teardown raises no save question, which no
    // test has scripted an answer for. The loop ends only because deleting a screen takes it out
    // of screens_, letting current() fall back to an earlier screen and at last to null, as
    // latestScreenIsCurrent checks.
    while (COverView *screen = screens_.current()) {
        patients_.Current().unsavedChanges = false;
        delete screen;
    }
    // The screens go first, while the clock, presenter and data folder they use still exist; those
    // are freed last.
    delete mainWindow_;
    // Restores default services so no hook still captures this test's locals or members.
    screens_.services() = PatientScreenServices();
    patients_.Reset();
    delete clock_;
    delete messages_;
    delete data_;
}

COverView *TestOverView::openScreen()
{
    // On a timeout it only warns and returns the screen anyway, so a test may go on with a window
    // that never showed.
    COverView *screen = COverView::Open(screens_, mainWindow_);
    if (!QTest::qWaitForWindowExposed(screen))
        qWarning("screen not exposed");
    return screen;
}

void TestOverView::addPatient(COverView *screen, const QString &first, const QString &last)
{
    // The handler is queued before the click below, which blocks in the dialog's modal loop until
    // the handler clicks OK.
    onNextDialog<CAddNewPatientDlg>([first, last](CAddNewPatientDlg *d) {
        setField(d, "firstNameEdit", first);
        setField(d, "lastNameEdit", last);
        // Fixed values keep the added patient's record complete; only the names vary between
        // tests.
        setField(d, "dobEdit", QStringLiteral("01/02/1970"));
        setField(d, "addressEdit", QStringLiteral("1 Main St"));
        setField(d, "occupationEdit", QStringLiteral("Teacher"));
        setField(d, "telephoneEdit", QStringLiteral("555-0100"));
        clickOk(d);
    });
    button(screen, "addPatientButton")->click();
}

// Plain text only, so the comparisons ignore formatting; the rich-text checks read the document or
// the RTF instead.
QString TestOverView::editorText(COverView *screen) const
{
    return screen->noteEditor()->GetRichEditCtrl().toPlainText();
}

QToolButton *TestOverView::button(COverView *screen, const char *name) const
{
    // qFatal ends the whole run rather than failing one test, since every caller goes straight on
    // to use the returned button.
    auto *b = screen->findChild<QToolButton *>(QString::fromLatin1(name));
    if (!b)
        qFatal("no button %s", name);
    return b;
}

void TestOverView::longValuesOpenAtTheirStart()
{
    COverView *screen = openScreen();
    // Narrow enough that the long last name below is wider than its field.
    screen->resize(900, 600);
    const QString last = QStringLiteral("Adebayo-Oyelaran Whitcombe-Fairweather Montgomery-Abernathy");
    addPatient(screen, QStringLiteral("Oluwaseun"), last);
    QTRY_VERIFY(screen->patientSelected());
    auto *lastName = screen->findChild<QLineEdit *>(QStringLiteral("lastNameEdit"));
    QVERIFY(lastName);
    QCOMPARE(lastName->text(), last);
    // The beginning of the name is what is read, not its end.
    QCOMPARE(lastName->cursorPosition(), 0);
    // Typing is left alone: the cursor stays where the user puts it.
    screen->activateWindow();
    // The window must be active, or the key clicks below would not reach the focused field.
    QVERIFY(QTest::qWaitForWindowActive(screen));
    lastName->setFocus();
    QTRY_VERIFY(lastName->hasFocus());
    QTest::keyClick(lastName, Qt::Key_End);
    QTest::keyClicks(lastName, QStringLiteral("x"));
    // With a last name of N characters, End puts the cursor at N and one typed character moves it
    // to N + 1; any other value means the screen moved the cursor while the user typed.
    QCOMPARE(lastName->cursorPosition(), last.size() + 1);
}

// Checks the state of a screen with no patient: title, modeless, startup text, first note type
// checked, margin list, disabled exam button, nothing unsaved and the photo hint showing.
void TestOverView::opening()
{
    COverView *screen = openScreen();
    QCOMPARE(screen->windowTitle(), QStringLiteral("Patient Record"));
    QVERIFY(!screen->isModal());
    QCOMPARE(
        editorText(screen), QStringLiteral("Startup mode: you presently do not have any patient records selected."));
    QVERIFY(screen->findChild<QRadioButton *>(QStringLiteral("noteType1"))->isChecked());
    QCOMPARE(screen->checkedNoteType(), NoteType::SoapNote);
    auto *margin = screen->findChild<QComboBox *>(QStringLiteral("marginList"));
    QCOMPARE(margin->count(), 10);
    QCOMPARE(margin->currentText(), QStringLiteral("1.25"));
    QCOMPARE(screens_.bottomMargin(), 1.25);
    // Choosing the item at index 4 must change screens_.bottomMargin from 1.25 to 1.75 at once,
    // with no other call.
    margin->setCurrentIndex(4);
    QCOMPARE(screens_.bottomMargin(), 1.75);
    QVERIFY(!button(screen, "createMseButton")->isEnabled());
    QVERIFY(!patients_.Current().unsavedChanges);
    QVERIFY(screen->findChild<QLabel *>(QStringLiteral("photoHint"))->isVisible());
    // Made by the ClearType helper from "Courier New".
    const QFont listFont = CreateClearTypeFont(90, QStringLiteral("Courier New"));
    // Family and pixel size are compared rather than the whole QFont, and fixed pitch is accepted
    // either as set or as QFontInfo resolves it, since the font actually used depends on the fonts
    // installed.
    QCOMPARE(screen->chartEntryList()->font().family(), listFont.family());
    QCOMPARE(screen->chartEntryList()->font().pixelSize(), listFont.pixelSize());
    QVERIFY(screen->chartEntryList()->font().fixedPitch() || QFontInfo(screen->chartEntryList()->font()).fixedPitch());
    // The screen's window background must be this exact colour.
    QCOMPARE(screen->palette().color(QPalette::Window), QColor(211, 231, 251));

    // Help opens the screen's topic.
    screen->findChild<QPushButton *>(QStringLiteral("helpButton"))->click();
    // The click must reach the openHelpTopic hook installed in init, with exactly this one topic.
    QCOMPARE(helpTopics_, QStringList { QStringLiteral("PATIENTRECORDTOOLS.HTM") });
}

void TestOverView::controlsAreNamedByTheirLabels()
{
    COverView *screen = openScreen();
    // A screen reader meets a window named by its title, not a filler.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(screen);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), screen->windowTitle());

    // Every labelled control of the screen's table stands beside its label.
    QCOMPARE(NameOverViewControls(screen), QStringList());
    // Every field, list and picker has a name; a field with a label beside
    // it is named by the label's words, and the label leads to it.
    const test::ExpectedName expected[] = {
        { "firstNameEdit", "First Name", true },
        { "lastNameEdit", "Last Name", true },
        { "addressEdit", "Address", true },
        { "telephoneEdit", "Telephone", true },
        { "dobEdit", "DOB", true },
        { "occupationEdit", "Occupation", true },
        { "ssnEdit", "SSN", true },
        { "insurance1Edit", "Insurance 1", true },
        { "insurance2Edit", "Insurance 2", true },
        { "contactEdit", "Contact", true },
        { "emailEdit", "Email", true },
        { "dateEdit", "Date", true },
        { "timeEdit", "Time", true },
        { "todayPicker", "Today", true },
        { "chartEntryList", "Select a previous chart entry", true },
        { "marginList", "Bottom Print Margin (in.)", true },
        { "noteEdit", "Note", false },
        { "photoBox", "Photo", false },
        { "fontNameList", "Font", false },
        { "fontSizeList", "Font size", false },
    };
    // Checks each row of the table against the control of that object name on the screen.
    test::VerifyControlNames(screen, expected);
}

// Checks four command buttons: tooltip, a sibling label named after the button plus "Label" with
// the shown caption, and the button's tint.
void TestOverView::commandColumn()
{
    COverView *screen = openScreen();
    const struct {
        const char *name;
        const char *label;
        const char *tip;
        QColor tint;
    } expected[] = {
        { "selectPatientButton", "Select Patient", "Select Patient From Database", QColor(255, 255, 0) },
        { "updateRecordButton", "Update Record", "Update Patient Record in Database", QColor(255, 0, 0) },
        { "form1500Button", "Form 1500", "Show Medicare Form 1500", QColor(180, 255, 255) },
        { "addPhotoButton", "Add Photo", "Paste (Ctrl-v) photo then click here to add photo to patient database.",
            QColor(0, 255, 255) },
    };
    for (const auto &e : expected) {
        QToolButton *b = button(screen, e.name);
        QCOMPARE(b->toolTip(), QString::fromLatin1(e.tip));
        auto *label = screen->findChild<QLabel *>(QString::fromLatin1(e.name) + QStringLiteral("Label"));
        QVERIFY(label);
        QCOMPARE(label->text(), QString::fromLatin1(e.label));
        // The tint is matched as text in the style sheet, so QColor(255, 0, 0) must appear as
        // "rgb(255, 0, 0)"; the same colour written another way would fail.
        QVERIFY(b->styleSheet().contains(
            QStringLiteral("rgb(%1, %2, %3)").arg(e.tint.red()).arg(e.tint.green()).arg(e.tint.blue())));
    }
    QStringList groups;
    // Group titles are compared in the order findChildren returns the boxes under commandColumn.
    for (QGroupBox *box : screen->findChild<QWidget *>(QStringLiteral("commandColumn"))->findChildren<QGroupBox *>())
        groups.append(box->title());
    QCOMPARE(groups,
        (QStringList { u"Patient Record"_s, u"Patient Chart"_s, u"Progress Report"_s, u"Prescriptions"_s, u"Billing"_s,
            u"Setup"_s }));
    // Counts every radio button anywhere under the screen, not only those under commandColumn.
    QCOMPARE(screen->findChildren<QRadioButton *>().size(), 10);
}

// Opening a screen makes it current; closing it hands current back to the one before, and closing
// the last leaves none.
void TestOverView::latestScreenIsCurrent()
{
    COverView *first = openScreen();
    QTest::keyClicks(&first->noteEditor()->GetRichEditCtrl(), QStringLiteral("typed in the first"));
    COverView *second = openScreen();
    QVERIFY(first != second);
    QCOMPARE(screens_.current(), second);
    // Opening the second screen leaves the first one's question standing.
    QVERIFY(first->hasUnsavedChanges());
    QVERIFY(!second->hasUnsavedChanges());
    // The second screen has nothing unsaved, so it closes without a question, which the next check
    // confirms.
    QVERIFY(second->close());
    QVERIFY(messages_->questions.isEmpty());
    // Waited for, since the hand-back to the first screen need not happen within close().
    QTRY_COMPARE(screens_.current(), first);
    // The scripted answer must be queued before close(), which asks during the call; No lets the
    // window close without saving.
    messages_->answerNext(Answer::No);
    QVERIFY(first->close());
    QCOMPARE(messages_->questionTexts(), QStringList { QStringLiteral("Save any changes made to your records?") });
    QTRY_VERIFY(screens_.current() == nullptr);
}

// Buttons that lead to other screens are enabled only when a service can serve them, and each
// click goes through that service.
void TestOverView::otherScreensFollowServices()
{
    COverView *screen = openScreen();
    const char *const targets[]
        = { "superbillButton", "form1500Button", "appointmentButton", "calendarButton", "electronicRxButton",
              "checkInteractionsButton", "icd9Button", "icd10Button", "warningsButton", "patientEducationButton" };
    for (const char *name : targets)
        QVERIFY2(!button(screen, name)->isEnabled(), name);

    QList<int> sent;
    PatientScreenServices &s = screens_.services();
    // Only these two command numbers are reported as available, which enables the superbill and
    // Form 1500 buttons while calendar and e-prescribing stay disabled.
    s.commandAvailable = [](int command) { return command == 380 || command == 7036; };
    s.sendCommand = [&sent](int command) { sent.append(command); };
    s.showInPopupBrowser = [this](const QString &address) { popupAddresses_.append(address); };
    bool appointments = false;
    s.openAppointments = [&appointments] { appointments = true; };
    // The checks below run only after this call, with the new hooks in place.
    screens_.notifyChanged();
    QVERIFY(button(screen, "superbillButton")->isEnabled());
    QVERIFY(button(screen, "form1500Button")->isEnabled());
    QVERIFY(!button(screen, "calendarButton")->isEnabled());
    QVERIFY(!button(screen, "electronicRxButton")->isEnabled());
    QVERIFY(button(screen, "appointmentButton")->isEnabled());
    QVERIFY(button(screen, "icd10Button")->isEnabled());
    QVERIFY(!button(screen, "warningsButton")->isEnabled()); // no drug picker yet

    button(screen, "superbillButton")->click();
    button(screen, "form1500Button")->click();
    button(screen, "appointmentButton")->click();
    button(screen, "icd9Button")->click();
    button(screen, "checkInteractionsButton")->click();
    // The order of sent shows superbill sends 380 and Form 1500 sends 7036; the ICD-9 and
    // interaction clicks go to the popup browser instead.
    QCOMPARE(sent, (QList<int> { 380, 7036 }));
    QVERIFY(appointments);
    QCOMPARE(popupAddresses_, (QStringList { Icd9CodesAddress(), DrugInteractionsAddress() }));

    // The drug picker is called with a widget and returns the chosen drug's name; once it exists,
    // patient education opens the address built from that name.
    s.pickDrug = [](QWidget *) { return QStringLiteral("lithium"); };
    screens_.notifyChanged();
    button(screen, "patientEducationButton")->click();
    QCOMPARE(popupAddresses_.last(), PatientEducationAddress(QStringLiteral("lithium")));
}

// The exam button is enabled only while note type 3 is checked among the types tried here, and its
// click hands the screen itself to openMentalStatusExam.
void TestOverView::mentalStatusExamButtonFollowsType()
{
    QWidget *examFor = nullptr;
    screens_.services().openMentalStatusExam = [&examFor](QWidget *screen) { examFor = screen; };
    COverView *screen = openScreen();
    QVERIFY(!button(screen, "createMseButton")->isEnabled());
    screen->findChild<QRadioButton *>(QStringLiteral("noteType3"))->click();
    QVERIFY(button(screen, "createMseButton")->isEnabled());
    button(screen, "createMseButton")->click();
    QCOMPARE(examFor, screen);
    screen->findChild<QRadioButton *>(QStringLiteral("noteType4"))->click();
    QVERIFY(!button(screen, "createMseButton")->isEnabled());
}

// One patient's whole path through the screen: add, type, switch note types with both answers, add
// an earlier entry, reselect, update, add a photo, delete the entry, then delete the patient.
void TestOverView::patientRecordWorkflow()
{
    PatientStore &store = patients_;
    COverView *screen = openScreen();
    CRichEditCtrl &editor = screen->noteEditor()->GetRichEditCtrl();

    // Add a patient: the first chart entry is dated now.
    addPatient(screen, QStringLiteral("Ada"), QStringLiteral("Okafor"));
    QTRY_VERIFY(screen->patientSelected());
    QCOMPARE(store.Patients().size(), 1);
    // 123456 is the second value given to ManualClock in init.
    const QString id = screen->findChild<QLabel *>(QStringLiteral("idLabel"))->text();
    QCOMPARE(id, QStringLiteral("123456"));
    QCOMPARE(
        screen->findChild<QLineEdit *>(QStringLiteral("dateEdit"))->text(), QStringLiteral("Tuesday, March 04, 2014"));
    // The clock reads 14:05:33 but the entry shows 2:05:00 PM: the seconds are set to zero.
    QCOMPARE(screen->findChild<QLineEdit *>(QStringLiteral("timeEdit"))->text(), QStringLiteral("2:05:00 PM"));
    QVERIFY(editorText(screen).contains(QStringLiteral("PSYCHIATRIC SOAP NOTE"))); // the rich template
    // The first character of the template is bold, so the template was loaded as rich text and not
    // as plain words.
    QVERIFY(editor.document()->begin().begin().fragment().charFormat().fontWeight() >= QFont::Bold);
    QCOMPARE(screen->chartEntryList()->count(), 1);
    QVERIFY(!store.Current().unsavedChanges);

    // Type a SOAP note, switch type, answer Yes: the note is saved first.
    editor.moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor, QStringLiteral("Sleeping better on sertraline."));
    QVERIFY(store.Current().unsavedChanges);
    // Answers are queued before the click, since the question is asked while the click is handled.
    messages_->answerNext(Answer::Yes);
    screen->findChild<QRadioButton *>(QStringLiteral("noteType2"))->click();
    QCOMPARE(messages_->questionTexts(), QStringList { QStringLiteral("Save any changes made to your records?") });
    QCOMPARE(infoTexts_, QStringList { QStringLiteral("Record Saved.") });
    QCOMPARE(screen->checkedNoteType(), NoteType::ProgressReport);
    QVERIFY(editorText(screen).startsWith(QStringLiteral("PSYCHIATRIC PROGRESS REPORT")));
    QList<TaggedRecord> entries = fileRecords(kPatientFileName, PatientRecord::FieldCount);
    QCOMPARE(entries.size(), 1);
    QVERIFY(entries.first().text(PatientRecord::SoapNote).contains(QStringLiteral("Sleeping better on sertraline.")));
    // The saved note field ends with a space and a newline, as the photo field does further down.
    QVERIFY(entries.first().text(PatientRecord::SoapNote).endsWith(QStringLiteral(" \n")));

    // Type a progress note, switch, answer No: the typing is discarded.
    messages_->clear();
    QTest::keyClicks(&editor, QStringLiteral("Discard me."));
    messages_->answerNext(Answer::No);
    // Going back to SOAP shows the SOAP note saved earlier; the progress note typed after it is in
    // neither the store nor the file.
    screen->findChild<QRadioButton *>(QStringLiteral("noteType1"))->click();
    QCOMPARE(messages_->questions.size(), 1);
    QVERIFY(editorText(screen).contains(QStringLiteral("Sleeping better on sertraline.")));
    QVERIFY(!store.Current().note(NoteType::ProgressReport).contains(QStringLiteral("Discard me.")));
    entries = fileRecords(kPatientFileName, PatientRecord::FieldCount);
    QVERIFY(!entries.first().text(PatientRecord::ProgressNote).contains(QStringLiteral("Discard me.")));

    // Add a chart entry dated a year earlier.
    clock_->setNow(QDateTime(QDate(2013, 3, 15), QTime(0, 30, 0)));
    onNextDialog<CAddNewChartEntry>([](CAddNewChartEntry *d) {
        // The chart entry dialog opens already filled with the current patient's first name.
        QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("firstNameEdit"))->text(), QStringLiteral("Ada"));
        clickOk(d);
    });
    button(screen, "addChartEntryButton")->click();
    // Patients() counts chart entry records, not people: one patient with two entries gives 2.
    QTRY_COMPARE(store.Patients().size(), 2);
    QCOMPARE(
        screen->findChild<QLineEdit *>(QStringLiteral("dateEdit"))->text(), QStringLiteral("Friday, March 15, 2013"));
    QCOMPARE(screen->findChild<QLineEdit *>(QStringLiteral("timeEdit"))->text(), QStringLiteral("12:30:00 AM"));
    // The new entry starts from the SOAP template, without the note of the other entry.
    QVERIFY(editorText(screen).contains(QStringLiteral("PSYCHIATRIC SOAP NOTE")));
    QVERIFY(!editorText(screen).contains(QStringLiteral("Sleeping better")));

    // Select the patient again: the list closes on the first selected row
    // and shows that entry; both entries are listed, earliest first.
    onNextDialog<CPatients>([](CPatients *d) {
        // One row although the patient has two entries, and the first column is 110 pixels wide.
        QCOMPARE(d->list()->model()->rowCount(), 1);
        QCOMPARE(d->list()->columnWidth(0), 110);
        d->list()->setCurrentIndex(d->list()->model()->index(0, 0));
    });
    button(screen, "selectPatientButton")->click();
    // Selecting the patient shows the latest entry by date, not the one added last.
    QTRY_COMPARE(
        screen->findChild<QLineEdit *>(QStringLiteral("dateEdit"))->text(), QStringLiteral("Tuesday, March 04, 2014"));
    QComboBox *list = screen->chartEntryList();
    QCOMPARE(list->count(), 2);
    // Listed by date: the entry added second, a year earlier, comes first.
    QCOMPARE(
        list->itemText(0), ChartEntryText(QStringLiteral("Friday, March 15, 2013"), QStringLiteral("12:30:00 AM")));
    QCOMPARE(
        list->itemText(1), ChartEntryText(QStringLiteral("Tuesday, March 04, 2014"), QStringLiteral("2:05:00 PM")));
    QCOMPARE(list->currentIndex(), 1);
    QVERIFY(editorText(screen).contains(QStringLiteral("Sleeping better on sertraline.")));

    // Choose the earlier entry, then the later one again; change the
    // occupation and update: the entry moves to the end of the file.
    list->setCurrentIndex(0);
    emit list->activated(0);
    QCOMPARE(
        screen->findChild<QLineEdit *>(QStringLiteral("dateEdit"))->text(), QStringLiteral("Friday, March 15, 2013"));
    QVERIFY(!editorText(screen).contains(QStringLiteral("Sleeping better")));
    list->setCurrentIndex(1);
    emit list->activated(1);
    QVERIFY(editorText(screen).contains(QStringLiteral("Sleeping better on sertraline.")));
    // Before the update, the 2:05:00 PM entry is still the first record in the file.
    QCOMPARE(fileRecords(kPatientFileName, PatientRecord::FieldCount).first().text(PatientRecord::Time),
        QStringLiteral("2:05:00 PM"));
    screen->findChild<QLineEdit *>(QStringLiteral("occupationEdit"))->setText(QStringLiteral("Principal"));
    // After the update the edited entry is the last record, while the other entry keeps the old
    // occupation: occupation is stored per entry.
    button(screen, "updateChartEntryButton")->click();
    QCOMPARE(infoTexts_.last(), QStringLiteral("Record Saved."));
    entries = fileRecords(kPatientFileName, PatientRecord::FieldCount);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.last().text(PatientRecord::Time), QStringLiteral("2:05:00 PM"));
    QCOMPARE(entries.last().text(PatientRecord::Occupation), QStringLiteral("Principal"));
    QCOMPARE(entries.first().text(PatientRecord::Occupation), QStringLiteral("Teacher"));
    QVERIFY(entries.last().text(PatientRecord::SoapNote).contains(QStringLiteral("Sleeping better on sertraline.")));
    // The list stays on the entry just updated.
    QCOMPARE(list->currentIndex(), 1);

    // Add a photo pasted with Ctrl+V; it is saved with the clinical record.
    QImage photo(40, 50, QImage::Format_RGB32);
    photo.fill(QColor(90, 140, 200));
    QApplication::clipboard()->setImage(photo);
    screen->photoBox()->setFocus();
    QTest::keyClick(screen->photoBox(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(!screen->photoBox()->document()->toPlainText().isEmpty());
    messages_->clear();
    button(screen, "addPhotoButton")->click();
    // Add Photo reports "Got photo OK", hides the hint and writes one clinical record holding the
    // picture as RTF.
    QCOMPARE(messages_->messageTexts(), QStringList { QStringLiteral("Got photo OK") });
    QVERIFY(!screen->findChild<QLabel *>(QStringLiteral("photoHint"))->isVisible());
    const QList<TaggedRecord> clinicals = fileRecords(kClinicalFileName, ClinicalRecord::FieldCount);
    QCOMPARE(clinicals.size(), 1);
    QVERIFY(clinicals.first().text(ClinicalRecord::Photo).contains(QStringLiteral("\\pict")));
    QVERIFY(clinicals.first().text(ClinicalRecord::Photo).endsWith(QStringLiteral(" \n")));

    // Delete the shown chart entry, with its question.
    messages_->clear();
    messages_->answerNext(Answer::Yes);
    button(screen, "deleteChartEntryButton")->click();
    // The question names the patient and the date and time of the shown entry.
    QCOMPARE(messages_->questionTexts(),
        QStringList { QStringLiteral("Are you sure you want to the chart record for Ada Okafor on "
                                     "Tuesday, March 04, 2014 at 2:05:00 PM?") });
    // Yes removes only the shown entry; the screen then clears fields, note and list.
    QCOMPARE(fileRecords(kPatientFileName, PatientRecord::FieldCount).size(), 1);
    QVERIFY(screen->findChild<QLineEdit *>(QStringLiteral("firstNameEdit"))->text().isEmpty());
    QVERIFY(editorText(screen).isEmpty());
    QCOMPARE(list->count(), 0);

    // Select the remaining entry and delete the patient.
    onNextDialog<CPatients>([](CPatients *d) { d->list()->setCurrentIndex(d->list()->model()->index(0, 0)); });
    button(screen, "selectPatientButton")->click();
    QTRY_COMPARE(screen->findChild<QLabel *>(QStringLiteral("idLabel"))->text(), id);
    // The photo comes back from the clinical file.
    QVERIFY(!screen->photoBox()->document()->toPlainText().isEmpty()); // the saved photo is shown
    messages_->clear();
    messages_->answerNext(Answer::Yes);
    // Deleting the patient removes every record of that patient from both the patient file and the
    // clinical file.
    button(screen, "deletePatientButton")->click();
    QCOMPARE(messages_->questionTexts(),
        QStringList { QStringLiteral("Are you sure you want to delete all of the chart records for Ada Okafor?") });
    QVERIFY(fileRecords(kPatientFileName, PatientRecord::FieldCount).isEmpty());
    QVERIFY(fileRecords(kClinicalFileName, ClinicalRecord::FieldCount).isEmpty());
    QVERIFY(screen->findChild<QLabel *>(QStringLiteral("idLabel"))->text().isEmpty());

    // Nothing left to add a chart entry to.
    messages_->clear();
    button(screen, "addChartEntryButton")->click();
    QCOMPARE(messages_->messageTexts(),
        QStringList { QStringLiteral("Please select a patient to create a new chart entry for.") });
}

// While failing is in scope the saves below fail; once that block ends the data folder can be
// written again.
void TestOverView::failedSaveKeepsTheNote()
{
    PatientStore &store = patients_;
    COverView *screen = openScreen();
    CRichEditCtrl &editor = screen->noteEditor()->GetRichEditCtrl();
    addPatient(screen, QStringLiteral("Ben"), QStringLiteral("Sato"));
    QTRY_VERIFY(screen->patientSelected());
    editor.moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor, QStringLiteral("Do not lose this."));

    {
        test::FailingOpen failing;
        // Update: the store's message, the screen keeps the text.
        messages_->clear();
        button(screen, "updateRecordButton")->click();
        // A failed update gives the store's error message and "Record Not Saved.", keeps the typed
        // text and leaves the unsaved flag set.
        QVERIFY(messages_->messageTexts().contains(QStringLiteral("Error in updating record.")));
        QCOMPARE(infoTexts_.last(), QStringLiteral("Record Not Saved."));
        QVERIFY(editorText(screen).contains(QStringLiteral("Do not lose this.")));
        QVERIFY(store.Current().unsavedChanges);

        // Switching type with Yes: the save fails, the switch does not happen.
        messages_->answerNext(Answer::Yes);
        // The click checks type 2 for a moment; after the failed save the screen must show SOAP
        // checked again with the typing intact.
        screen->findChild<QRadioButton *>(QStringLiteral("noteType2"))->click();
        QCOMPARE(screen->checkedNoteType(), NoteType::SoapNote);
        QVERIFY(screen->findChild<QRadioButton *>(QStringLiteral("noteType1"))->isChecked());
        QVERIFY(editorText(screen).contains(QStringLiteral("Do not lose this.")));

        // Closing with Yes: the window stays open.
        messages_->answerNext(Answer::Yes);
        // close() returns false when the save that Yes asks for fails.
        QVERIFY(!screen->close());
        QVERIFY(screen->isVisible());
        QVERIFY(editorText(screen).contains(QStringLiteral("Do not lose this.")));

        // A failed add keeps its dialog open with what was typed; Cancel
        // then leaves the store as the files are.
        int shown = 0;
        std::function<void(CAddNewPatientDlg *)> fill = [&shown, &fill](CAddNewPatientDlg *d) {
            ++shown;
            if (shown == 1) {
                setField(d, "firstNameEdit", QStringLiteral("Cy"));
                setField(d, "lastNameEdit", QStringLiteral("Ito"));
                onNextDialog<CAddNewPatientDlg>(fill);
                clickOk(d);
            } else {
                // The second showing still holds the last name typed in the first.
                QCOMPARE(d->identity().lastName, QStringLiteral("Ito"));
                d->reject();
            }
        };
        // The screen has unsaved typing, so adding a patient first asks about saving it.
        messages_->answerNext(Answer::No); // do not save before adding
        onNextDialog<CAddNewPatientDlg>(fill);
        button(screen, "addPatientButton")->click();
        // Two showings prove the dialog came back after the failed OK instead of closing.
        QCOMPARE(shown, 2);
        QVERIFY(messages_->messageTexts().contains(QStringLiteral("Error in adding new patient.")));
        // The store still holds only the one record added at the start.
        QCOMPARE(store.Patients().size(), 1);
    }
    QVERIFY(editorText(screen).contains(QStringLiteral("Do not lose this.")));
    // The retry works once the data folder can be written again.
    QTest::keyClicks(&editor, QStringLiteral("!"));
    // With the block over, Yes saves the note and the window closes, and the file then holds it.
    messages_->answerNext(Answer::Yes);
    QVERIFY(screen->close());
    const QList<TaggedRecord> entries = fileRecords(kPatientFileName, PatientRecord::FieldCount);
    QCOMPARE(entries.size(), 1);
    QVERIFY(entries.first().text(PatientRecord::SoapNote).contains(QStringLiteral("Do not lose this.")));
}

// Closing the main window asks the open screen's save question, and Yes writes the typed note to
// the file.
void TestOverView::closingMainWindowAsks()
{
    COverView *screen = openScreen();
    addPatient(screen, QStringLiteral("Dee"), QStringLiteral("Ames"));
    QTRY_VERIFY(screen->patientSelected());
    CRichEditCtrl &editor = screen->noteEditor()->GetRichEditCtrl();
    QTest::keyClicks(&editor, QStringLiteral("Typed before closing the program."));
    messages_->clear();
    messages_->answerNext(Answer::Yes);
    mainWindow_->close();
    QCOMPARE(messages_->questionTexts(), QStringList { QStringLiteral("Save any changes made to your records?") });
    QVERIFY(fileRecords(kPatientFileName, PatientRecord::FieldCount)
                .first()
                .text(PatientRecord::SoapNote)
                .contains(QStringLiteral("Typed before closing the program.")));
}

void TestOverView::selectionChecks()
{
    COverView *screen = openScreen();
    // Photo before any patient, update without a chart entry.
    button(screen, "addPhotoButton")->click();
    QCOMPARE(messages_->messageTexts(), QStringList { QStringLiteral("Please select a patient record.") });
    button(screen, "updateRecordButton")->click();
    QCOMPARE(messages_->beeps, 1);
    QVERIFY(infoTexts_.isEmpty());

    // A patients list closed with no row selected changes nothing.
    addPatient(screen, QStringLiteral("Eve"), QStringLiteral("Moss"));
    QTRY_VERIFY(screen->patientSelected());
    // A select-patient list closed with Cancel leaves the current patient as it was.
    onNextDialog<CPatients>([](CPatients *d) { d->reject(); });
    button(screen, "selectPatientButton")->click();
    QCOMPARE(screen->findChild<QLineEdit *>(QStringLiteral("lastNameEdit"))->text(), QStringLiteral("Moss"));
    // An id that matches no entry makes ShowChartEntry return false without changing the screen.
    QVERIFY(!screen->ShowChartEntry(QStringLiteral("999"), QString(), QString()));
    QCOMPARE(screen->findChild<QLineEdit *>(QStringLiteral("lastNameEdit"))->text(), QStringLiteral("Moss"));
}

void TestOverView::choosingAnEntryAsksFirst()
{
    COverView *screen = openScreen();
    addPatient(screen, QStringLiteral("Fay"), QStringLiteral("Lund"));
    QTRY_VERIFY(screen->patientSelected());
    // The second entry is dated the next day at 9:00, so it is listed after the first and shown.
    clock_->setNow(QDateTime(QDate(2014, 3, 5), QTime(9, 0, 0)));
    onNextDialog<CAddNewChartEntry>([](CAddNewChartEntry *d) { clickOk(d); });
    button(screen, "addChartEntryButton")->click();
    QComboBox *list = screen->chartEntryList();
    QTRY_COMPARE(list->count(), 2);
    QCOMPARE(list->currentIndex(), 1);
    CRichEditCtrl &editor = screen->noteEditor()->GetRichEditCtrl();

    // No: the typing goes, the chosen entry shows.
    QTest::keyClicks(&editor, QStringLiteral("first draft"));
    // No drops the draft and shows the chosen first entry, whose time is 2:05:00 PM.
    messages_->answerNext(Answer::No);
    list->setCurrentIndex(0);
    emit list->activated(0);
    QCOMPARE(messages_->questions.size(), 1);
    QCOMPARE(screen->findChild<QLineEdit *>(QStringLiteral("timeEdit"))->text(), QStringLiteral("2:05:00 PM"));
    QVERIFY(!editorText(screen).contains(QStringLiteral("first draft")));

    // Yes with a save that fails: the list goes back, the typing stays.
    QTest::keyClicks(&editor, QStringLiteral("second draft"));
    {
        // Yes with a save that fails: the list goes back to index 0, the first entry stays shown
        // with the typing, and the unsaved flag stays set.
        test::FailingOpen failing;
        messages_->answerNext(Answer::Yes);
        list->setCurrentIndex(1);
        emit list->activated(1);
    }
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(screen->findChild<QLineEdit *>(QStringLiteral("timeEdit"))->text(), QStringLiteral("2:05:00 PM"));
    QVERIFY(editorText(screen).contains(QStringLiteral("second draft")));
    QVERIFY(patients_.Current().unsavedChanges);
}

// Two patients share a date and time but not an id; only the first has a clinical record.
void TestOverView::entriesOfThisPatientOnly()
{
    // Two patients seen at the same date and time; the second has no
    // clinical record.
    PatientStore &store = patients_;
    auto entry = [](const char *id, const char *first, const char *last) {
        PatientRecord r;
        r.setText(PatientRecord::Id, QString::fromLatin1(id));
        r.setText(PatientRecord::FirstName, QString::fromLatin1(first));
        r.setText(PatientRecord::LastName, QString::fromLatin1(last));
        r.setText(PatientRecord::Date, QStringLiteral("Tuesday, March 04, 2014"));
        r.setText(PatientRecord::Time, QStringLiteral("2:05:33 PM"));
        r.setText(PatientRecord::SoapNote, QStringLiteral("note of %1").arg(QString::fromLatin1(first)));
        return r;
    };
    store.MutablePatients() = { entry("11", "Gil", "Ross"), entry("22", "Hana", "Mori") };
    ClinicalRecord clinical;
    clinical.setText(ClinicalRecord::Id, QStringLiteral("11"));
    clinical.setText(ClinicalRecord::AllergiesNote, QStringLiteral("Penicillin: hives"));
    store.MutableClinicals() = { clinical };
    // Saved and read back so the screen works from what is on disk, not from records built in
    // memory.
    QVERIFY(store.SavePatientStore(test::Presented()));
    store.ReloadPatientStore(test::Presented());

    COverView *screen = openScreen();
    // Type 11 shows the allergies text from the clinical record.
    screen->findChild<QRadioButton *>(QStringLiteral("noteType11"))->click();
    QVERIFY(screen->ShowChartEntry(
        QStringLiteral("11"), QStringLiteral("Tuesday, March 04, 2014"), QStringLiteral("2:05:33 PM")));
    QCOMPARE(editorText(screen), QStringLiteral("Penicillin: hives"));
    // The second patient's entry at the same date and time shows no allergies, so the clinical
    // record is found by id and not by date and time.
    QVERIFY(screen->ShowChartEntry(
        QStringLiteral("22"), QStringLiteral("Tuesday, March 04, 2014"), QStringLiteral("2:05:33 PM")));
    QVERIFY(editorText(screen).isEmpty()); // not the other patient's allergies
    screen->findChild<QRadioButton *>(QStringLiteral("noteType1"))->click();
    // activated(0) chooses the second patient's only entry; the SOAP note and id shown are hers.
    emit screen->chartEntryList()->activated(0);
    QCOMPARE(editorText(screen), QStringLiteral("note of Hana"));
    QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("idLabel"))->text(), QStringLiteral("22"));
}

void TestOverView::emptyPhotoIsSavedAndDeleteCanBeDeclined()
{
    COverView *screen = openScreen();
    addPatient(screen, QStringLiteral("Ida"), QStringLiteral("Berg"));
    QTRY_VERIFY(screen->patientSelected());
    // Add Photo with an empty photo box still saves an RTF document and reports success.
    button(screen, "addPhotoButton")->click();
    QCOMPARE(messages_->messageTexts(), QStringList { QStringLiteral("Got photo OK") });
    const QString photo
        = fileRecords(kClinicalFileName, ClinicalRecord::FieldCount).first().text(ClinicalRecord::Photo);
    QVERIFY(photo.startsWith(QStringLiteral("{\\rtf")));
    QVERIFY(photo.endsWith(QStringLiteral(" \n")));

    // Both deletes are answered No: two questions are asked, and the record and the shown patient
    // remain.
    messages_->answerNext(Answer::No);
    button(screen, "deleteChartEntryButton")->click();
    messages_->answerNext(Answer::No);
    button(screen, "deletePatientButton")->click();
    QCOMPARE(messages_->questions.size(), 2);
    QCOMPARE(fileRecords(kPatientFileName, PatientRecord::FieldCount).size(), 1);
    QCOMPARE(screen->findChild<QLineEdit *>(QStringLiteral("lastNameEdit"))->text(), QStringLiteral("Berg"));
}

void TestOverView::formattingAsksFirst()
{
    COverView *screen = openScreen();
    addPatient(screen, QStringLiteral("Jon"), QStringLiteral("Vik"));
    QTRY_VERIFY(screen->patientSelected());
    // FormatNoteForOutput asks about unsaved typing first; with Yes it returns true, and the
    // output holds both the typed words and the patient block.
    QTest::keyClicks(&screen->noteEditor()->GetRichEditCtrl(), QStringLiteral("unsaved words"));
    messages_->answerNext(Answer::Yes);
    QVERIFY(screen->FormatNoteForOutput());
    QCOMPARE(messages_->questionTexts(), QStringList { QStringLiteral("Save any changes made to your records?") });
    QVERIFY(editorText(screen).contains(QStringLiteral("unsaved words"))); // saved, then formatted
    QVERIFY(editorText(screen).contains(QStringLiteral("Patient's Name:\tJon Vik")));
}

// 200 entries for one patient, 199 of them on consecutive days, while the last record in the file
// is the earliest visit.
void TestOverView::entryBeyondTheListingLimitCanBeSaved()
{
    PatientStore &store = patients_;
    for (int i = 0; i < 200; ++i) {
        PatientRecord r;
        r.setText(PatientRecord::Id, QStringLiteral("77"));
        r.setText(PatientRecord::FirstName, QStringLiteral("Kai"));
        r.setText(PatientRecord::LastName, QStringLiteral("Lee"));
        // The last entry in the file is the earliest visit, so it belongs
        // first in the list.
        const QDate day = i == 199 ? QDate(2001, 1, 1) : QDate(2010, 1, 1).addDays(i);
        r.setText(PatientRecord::Date, FormatEntryDate(day));
        r.setText(PatientRecord::Time, QStringLiteral("9:00:00 AM"));
        store.MutablePatients().append(r);
    }
    QVERIFY(store.SavePatientStore(test::Presented()));
    store.ReloadPatientStore(test::Presented());
    // The listing call returns 199 of the 200 entries.
    QCOMPARE(store.ListChartEntries(QStringLiteral("Kai"), QStringLiteral("Lee")).size(), 199);

    COverView *screen = openScreen();
    const QString date = FormatEntryDate(QDate(2001, 1, 1));
    // Shown directly by id, date and time: the list then holds 200 rows with this earliest entry
    // at row 0, and updating it writes the typed note to the file's last record.
    QVERIFY(screen->ShowChartEntry(QStringLiteral("77"), date, QStringLiteral("9:00:00 AM")));
    QCOMPARE(screen->chartEntryList()->count(), 200);
    QCOMPARE(screen->chartEntryList()->currentIndex(), 0);
    QTest::keyClicks(&screen->noteEditor()->GetRichEditCtrl(), QStringLiteral("visit 200"));
    button(screen, "updateRecordButton")->click();
    QCOMPARE(infoTexts_, QStringList { QStringLiteral("Record Saved.") });
    QVERIFY(fileRecords(kPatientFileName, PatientRecord::FieldCount)
                .last()
                .text(PatientRecord::SoapNote)
                .contains(QStringLiteral("visit 200")));
}

// 250 visits written in the order they took place: the list holds the
// newest 199, says how many older ones it leaves out, and an older entry
// shown and updated (which moves it to the end of the file) stays listed.
void TestOverView::longHistoryListsNewestAndEditedEntries()
{
    // 250 entries on consecutive days, visit 0 first.
    PatientStore &store = patients_;
    const auto visit = [](int i) { return FormatEntryDate(QDate(2000, 1, 1).addDays(i)); };
    for (int i = 0; i < 250; ++i) {
        PatientRecord r;
        r.setText(PatientRecord::Id, QStringLiteral("88"));
        r.setText(PatientRecord::FirstName, QStringLiteral("Ida"));
        r.setText(PatientRecord::LastName, QStringLiteral("Moe"));
        r.setText(PatientRecord::Date, visit(i));
        r.setText(PatientRecord::Time, QStringLiteral("9:00:00 AM"));
        store.MutablePatients().append(r);
    }
    QVERIFY(store.SavePatientStore(test::Presented()));
    store.ReloadPatientStore(test::Presented());

    COverView *screen = openScreen();
    QComboBox *list = screen->chartEntryList();
    const auto entry = [&visit](int i) { return ChartEntryText(visit(i), QStringLiteral("9:00:00 AM")); };
    // 200 rows: one notice row and the newest 199 visits, 51 to 249; 250 - 199 = 51 visits are
    // left out, as the notice says.
    QVERIFY(screen->ShowChartEntry(QStringLiteral("88"), visit(249), QStringLiteral("9:00:00 AM")));
    QCOMPARE(list->count(), 200);
    QCOMPARE(list->itemText(0), QStringLiteral("51 older chart entries are not listed."));
    // The notice row is disabled, so it cannot be chosen.
    QVERIFY(!(list->model()->flags(list->model()->index(0, 0)) & Qt::ItemIsEnabled));
    QCOMPARE(list->itemText(1), entry(51));
    QCOMPARE(list->itemText(199), entry(249));
    QCOMPARE(list->currentIndex(), 199);
    // The notice is no visit to choose: the keyboard passes over it.
    QVERIFY(screen->ShowChartEntry(QStringLiteral("88"), visit(51), QStringLiteral("9:00:00 AM")));
    QCOMPARE(list->currentIndex(), 1);
    chooseEntryByKeyboard(screen, Qt::Key_Up);
    QCOMPARE(list->currentIndex(), 1);
    QCOMPARE(screen->findChild<QLineEdit *>(QStringLiteral("dateEdit"))->text(), visit(51));

    // An older visit shown and updated: listed in its place, and the newest
    // visits with it.
    QVERIFY(screen->ShowChartEntry(QStringLiteral("88"), visit(10), QStringLiteral("9:00:00 AM")));
    QTest::keyClicks(&screen->noteEditor()->GetRichEditCtrl(), QStringLiteral("visit eleven"));
    button(screen, "updateRecordButton")->click();
    QCOMPARE(infoTexts_, QStringList { QStringLiteral("Record Saved.") });
    QCOMPARE(fileRecords(kPatientFileName, PatientRecord::FieldCount).last().text(PatientRecord::Date), visit(10));
    // 201 rows: the notice, now counting 50 since visit 10 is listed, then visit 10 at row 1, then
    // the 199 newest with visit 249 last.
    QCOMPARE(list->count(), 201);
    QCOMPARE(list->itemText(0), QStringLiteral("50 older chart entries are not listed."));
    QCOMPARE(list->itemText(1), entry(10));
    QCOMPARE(list->currentIndex(), 1);
    QCOMPARE(list->itemText(200), entry(249));
}

void TestOverView::addPatientDialogRequiresNames_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("message");
    // The last name is checked first: with neither name the last-name message is given.
    QTest::newRow("no names") << ""
                              << ""
                              << "Please enter the patient's last name.";
    QTest::newRow("no last name") << "Ada"
                                  << ""
                                  << "Please enter the patient's last name.";
    QTest::newRow("no first name") << ""
                                   << "Okafor"
                                   << "Please enter the patient's first name.";
    QTest::newRow("both") << "Ada"
                          << "Okafor"
                          << "";
}

void TestOverView::addPatientDialogRequiresNames()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, message);
    // Built directly, not through the screen; its messages still reach messages_.
    CAddNewPatientDlg dialog;
    setField(&dialog, "firstNameEdit", first);
    setField(&dialog, "lastNameEdit", last);
    // accept() is called directly here; in a failing row the result must not be Accepted.
    dialog.accept();
    QCOMPARE(messages_->messageTexts(), message.isEmpty() ? QStringList() : QStringList { message });
    QCOMPARE(dialog.result() == QDialog::Accepted, message.isEmpty());
    // The date and time come from the fixed clock, with the seconds of 14:05:33 set to zero.
    QCOMPARE(dialog.dateText(), QStringLiteral("Tuesday, March 04, 2014"));
    QCOMPARE(dialog.timeText(), QStringLiteral("2:05:00 PM"));
}

// The chart entry's time is typed in hours and minutes: an unreadable one is
// refused with its reason and "1030" is stored as 10:30 in the morning.
void TestOverView::chartEntryTimeTypedAsMeant()
{
    PatientStore &store = patients_;
    COverView *screen = openScreen();
    addPatient(screen, QStringLiteral("Ada"), QStringLiteral("Okafor"));
    QTRY_VERIFY(screen->patientSelected());
    QStringList afterUnreadable;
    // The handler stays in the same dialog for both tries: "25:00" is refused, the dialog stays
    // visible, then "1030" is accepted.
    onNextDialog<CAddNewChartEntry>([this, &afterUnreadable](CAddNewChartEntry *d) {
        setField(d, "timeEdit", QStringLiteral("25:00"));
        clickOk(d);
        // Taken right after the refused OK, so only the refusal's message is compared.
        afterUnreadable = messages_->messageTexts();
        QVERIFY(d->isVisible());
        setField(d, "timeEdit", QStringLiteral("1030"));
        clickOk(d);
    });
    button(screen, "addChartEntryButton")->click();
    QTRY_COMPARE(store.Patients().size(), 2);
    QCOMPARE(afterUnreadable, QStringList { QStringLiteral("\"25:00\" is not a time: the hour goes from 0 to 23.") });
    QCOMPARE(screen->findChild<QLineEdit *>(QStringLiteral("timeEdit"))->text(), QStringLiteral("10:30:00 AM"));
    QStringList times;
    for (const TaggedRecord &r : fileRecords(kPatientFileName, PatientRecord::FieldCount))
        times << r.text(PatientRecord::Time);
    // File order is the order of adding: the new 10:30:00 AM entry comes after the 2:05:00 PM one
    // on the same day.
    QCOMPARE(times, QStringList({ QStringLiteral("2:05:00 PM"), QStringLiteral("10:30:00 AM") }));
}

// A click on a command's label runs the command. The Add New Patient
// dialog it opens names every field by its label, the time too, and Tab
// goes through them in the order they are shown.
void TestOverView::commandLabelClicksAndAddPatientOrder()
{
    COverView *screen = openScreen();
    QStringList order;
    QString dateName;
    QString timeName;
    // The flag lives in a shared_ptr copied into the handler, so the handler still holds it if it
    // runs after this test returns.
    auto seen = std::make_shared<bool>(false);
    onNextDialog<CAddNewPatientDlg>([&, seen](CAddNewPatientDlg *d) {
        *seen = true;
        const QStringList fields { u"firstNameEdit"_s, u"lastNameEdit"_s, u"dobEdit"_s, u"occupationEdit"_s,
            u"addressEdit"_s, u"telephoneEdit"_s, u"dateEdit"_s, u"timeEdit"_s, u"ssnEdit"_s, u"insurance1Edit"_s,
            u"insurance2Edit"_s, u"contactEdit"_s, u"emailEdit"_s };
        // Follows the focus chain from the first field, at most 200 steps, recording each listed
        // field the first time it is met; a field missing from the chain leaves order short and
        // the comparison fails.
        QWidget *w = d->findChild<QWidget *>(fields.first());
        for (int i = 0; i < 200 && order.size() < fields.size(); ++i, w = w->nextInFocusChain()) {
            if (fields.contains(w->objectName()) && !order.contains(w->objectName()))
                order.append(w->objectName());
        }
        // The expected order is carried out through order itself and taken back with takeLast
        // below.
        order.append(fields.join(u' ')); // what it should be, for the comparison below
        dateName = d->findChild<QWidget *>(u"dateEdit"_s)->accessibleName();
        timeName = d->findChild<QWidget *>(u"timeEdit"_s)->accessibleName();
        d->reject();
    });
    auto *label = screen->findChild<QLabel *>(u"addPatientButtonLabel"_s);
    QVERIFY(label);
    // The click lands on the command's label, not on its button.
    QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    QTRY_VERIFY(*seen);
    const QString expected = order.takeLast();
    QCOMPARE(order.join(u' '), expected);
    QCOMPARE(dateName, u"Date"_s);
    QCOMPARE(timeName, u"Time"_s);
}

void TestOverView::headerDialogs()
{
    // The physician header dialog starts empty without a file and writes all
    // six values.
    {
        // With no header file the name starts empty; OK with no name gives a message and keeps the
        // dialog from accepting.
        SetupPhysicianHeader dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Setup Physician Header"));
        QVERIFY(dialog.findChild<QLineEdit *>(QStringLiteral("nameEdit"))->text().isEmpty());
        dialog.accept();
        QCOMPARE(messages_->messageTexts(), QStringList { QStringLiteral("Please enter the physician's name.") });
        setField(&dialog, "nameEdit", QStringLiteral("Dr. Ana Ruiz"));
        setField(&dialog, "address1Edit", QStringLiteral("12 Elm St"));
        setField(&dialog, "address2Edit", QStringLiteral("Salem, OR 97301"));
        setField(&dialog, "telephoneEdit", QStringLiteral("555-0101"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // Six lines are written: the four filled values and two empty lines for the values left blank.
    QCOMPARE(test::ReadAll(data_->file(QLatin1String(kPhysicianHeaderFileName))),
        QByteArray("Dr. Ana Ruiz\n\n12 Elm St\nSalem, OR 97301\n555-0101\n\n"));
    {
        // A second dialog reads the written file back.
        SetupPhysicianHeader again;
        QCOMPARE(
            again.findChild<QLineEdit *>(QStringLiteral("address2Edit"))->text(), QStringLiteral("Salem, OR 97301"));
    }
    // The custom header dialog refuses the first empty field.
    messages_->clear();
    CChangePhysicianRecordHeader custom(nullptr, &screens_);
    QCOMPARE(custom.windowTitle(), QStringLiteral(" Change Physician Name and Address"));
    setField(&custom, "nameEdit", QStringLiteral("Dr. Ana Ruiz"));
    // With only the name filled, the first empty field in order, the organization, is the one
    // named in the message.
    custom.accept();
    QCOMPARE(messages_->messageTexts(), QStringList { QStringLiteral("Please enter the physician's organization.") });
    setField(&custom, "organizationEdit", QStringLiteral("Salem Clinic"));
    setField(&custom, "streetAddressEdit", QStringLiteral("12 Elm St"));
    setField(&custom, "cityStateZipEdit", QStringLiteral("Salem, OR 97301"));
    setField(&custom, "telephoneEdit", QStringLiteral("555-0101"));
    custom.accept();
    QCOMPARE(custom.result(), int(QDialog::Accepted));
    // Five lines are written, one per field in the order shown.
    QCOMPARE(test::ReadAll(data_->file(QLatin1String(kCustomHeaderFileName))),
        QByteArray("Dr. Ana Ruiz\nSalem Clinic\n12 Elm St\nSalem, OR 97301\n555-0101\n"));
    // The screen reads it when it opens.
    QCOMPARE(screens_.customHeader().organization, QStringLiteral("Salem Clinic"));
    // Cleared and a screen opened, so the check below shows the screen read the header from the
    // file.
    screens_.customHeader() = CustomHeader();
    openScreen();
    QCOMPARE(screens_.customHeader().organization, QStringLiteral("Salem Clinic"));
}

void TestOverView::formattedNote_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("patientBlock");
    // Types 1 and 11 carry the patient block; type 6, the custom report, does not.
    QTest::newRow("SOAP Note") << 1 << true;
    QTest::newRow("Custom Report") << 6 << false;
    QTest::newRow("Allergies") << 11 << true;
}

void TestOverView::formattedNote()
{
    QFETCH(int, type);
    QFETCH(bool, patientBlock);
    COverView *screen = openScreen();
    addPatient(screen, QStringLiteral("Ada"), QStringLiteral("Okafor"));
    QTRY_VERIFY(screen->patientSelected());
    screen->findChild<QRadioButton *>(QStringLiteral("noteType%1").arg(type))->click();
    // The output must begin with the physician header built by BuildPhysicianHeader.
    screen->FormatNoteForOutput();
    CRichEditCtrl &editor = screen->noteEditor()->GetRichEditCtrl();
    const QString text = editor.toPlainText();
    const QString header = BuildPhysicianHeader();
    QVERIFY(text.startsWith(header));
    QCOMPARE(text.contains(QStringLiteral("Patient's Name:\tAda Okafor")), patientBlock);
    // A rule of 79 underscores appears twice with the patient block and once without.
    QCOMPARE(text.count(QString(79, u'_')), patientBlock ? 2 : 1);
    const QString note = patients_.Current().note(NoteType(type));
    // The SOAP template is rich text: its words arrive, not its markup.
    QVERIFY(text.contains(type == 1 ? QStringLiteral("S - SUBJECTIVE") : note.left(20)));
    QVERIFY(!text.contains(QStringLiteral("\\rtf")));
    // The header is centred and bold in Trebuchet MS.
    const QTextBlock second = editor.document()->findBlockByNumber(1);
    QCOMPARE(second.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QVERIFY(second.begin().fragment().charFormat().fontWeight() >= QFont::Bold);
    QCOMPARE(second.begin().fragment().charFormat().font().family(), QStringLiteral("Trebuchet MS"));
}

void TestOverView::headerPicture()
{
    COverView *screen = openScreen();
    // Seeded only after the screen opened, and the insertion below still succeeds, so the picture
    // file need not exist when the screen opens.
    QVERIFY(data_->seedFromDefaults(QStringLiteral("PsychiatricSoapNote.bmp")));
    CRichEditCtrl &editor = screen->noteEditor()->GetRichEditCtrl();
    const int before = editor.document()->blockCount();
    // Success adds one block and a \pict group to the RTF, and shows no message.
    QVERIFY(screen->InsertHeaderPicture());
    QCOMPARE(editor.document()->blockCount(), before + 1);
    QVERIFY(editor.GetRTF().contains(QStringLiteral("\\pict")));
    QVERIFY(messages_->messages.isEmpty());

    // No picture for lab reports; a missing picture file fails the same way.
    screen->findChild<QRadioButton *>(QStringLiteral("noteType7"))->click();
    QVERIFY(!screen->InsertHeaderPicture());
    screen->findChild<QRadioButton *>(QStringLiteral("noteType2"))->click();
    QVERIFY(!screen->InsertHeaderPicture());
    // Both failures, type 7 and type 2, give the same message, one each.
    QCOMPARE(messages_->messageTexts(),
        (QStringList { QStringLiteral("Load Bitmap failed"), QStringLiteral("Load Bitmap failed") }));
}

void TestOverView::addChartEntryAt(COverView *screen, const QDateTime &when)
{
    clock_->setNow(when);
    onNextDialog<CAddNewChartEntry>([](CAddNewChartEntry *d) { clickOk(d); });
    button(screen, "addChartEntryButton")->click();
}

// Moves the chart-entry list as the user does with the keyboard: the list's
// selection moves first, then the screen hears of the choice.
QComboBox *TestOverView::chooseEntryByKeyboard(COverView *screen, int key)
{
    // Focus first, so the key goes to the list as a user's would, unlike setCurrentIndex with an
    // emitted activated.
    QComboBox *list = screen->chartEntryList();
    list->setFocus();
    QTest::keyClick(list, Qt::Key(key));
    return list;
}

namespace {
// The date of a test's first entry, from the clock set in init.
const QString kFirstVisit = QStringLiteral("Tuesday, March 04, 2014");
// The date addChartEntryAt is given in the tests that use these.
const QString kSecondVisit = QStringLiteral("Wednesday, March 05, 2014");

// Returns the first file record with that date, or an empty TaggedRecord when none has it, so a
// missing entry fails the checks that read it.
TaggedRecord entryOn(const QString &date)
{
    for (const TaggedRecord &r : fileRecords(kPatientFileName, PatientRecord::FieldCount)) {
        if (r.text(PatientRecord::Date) == date)
            return r;
    }
    return TaggedRecord();
}
} // namespace

// Two saved visits; the first chosen, one click in its note, the second
// chosen: each visit keeps its own date, time and note.
void TestOverView::choosingAnotherVisitKeepsBothVisits()
{
    COverView *screen = openScreen();
    CRichEditCtrl &editor = screen->noteEditor()->GetRichEditCtrl();
    addPatient(screen, QStringLiteral("Lea"), QStringLiteral("Holm"));
    QTRY_VERIFY(screen->patientSelected());
    editor.moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor, QStringLiteral("first visit note"));
    // Each update here must give "Record Saved.", two in all, before the visits are switched.
    button(screen, "updateRecordButton")->click();
    addChartEntryAt(screen, QDateTime(QDate(2014, 3, 5), QTime(9, 0, 0)));
    QTRY_COMPARE(screen->chartEntryList()->count(), 2);
    editor.moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor, QStringLiteral("second visit note"));
    button(screen, "updateRecordButton")->click();
    QCOMPARE(infoTexts_, (QStringList { QStringLiteral("Record Saved."), QStringLiteral("Record Saved.") }));
    QCOMPARE(screen->chartEntryList()->currentIndex(), 1);

    chooseEntryByKeyboard(screen, Qt::Key_Up);
    QCOMPARE(screen->findChild<QLineEdit *>(QStringLiteral("dateEdit"))->text(), kFirstVisit);
    QVERIFY(editorText(screen).contains(QStringLiteral("first visit note")));
    // A click in the note before switching; Yes is queued in case a question comes.
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    messages_->answerNext(Answer::Yes); // the question's default, should it come
    chooseEntryByKeyboard(screen, Qt::Key_Down);
    QCOMPARE(screen->findChild<QLineEdit *>(QStringLiteral("dateEdit"))->text(), kSecondVisit);
    QVERIFY(editorText(screen).contains(QStringLiteral("second visit note")));

    // Each record must keep its own time and only its own note.
    const QList<TaggedRecord> entries = fileRecords(kPatientFileName, PatientRecord::FieldCount);
    QCOMPARE(entries.size(), 2);
    const TaggedRecord first = entryOn(kFirstVisit);
    const TaggedRecord second = entryOn(kSecondVisit);
    QCOMPARE(first.text(PatientRecord::Time), QStringLiteral("2:05:00 PM"));
    QVERIFY(first.text(PatientRecord::SoapNote).contains(QStringLiteral("first visit note")));
    QVERIFY(!first.text(PatientRecord::SoapNote).contains(QStringLiteral("second visit note")));
    QCOMPARE(second.text(PatientRecord::Time), QStringLiteral("9:00:00 AM"));
    QVERIFY(second.text(PatientRecord::SoapNote).contains(QStringLiteral("second visit note")));
    QVERIFY(!second.text(PatientRecord::SoapNote).contains(QStringLiteral("first visit note")));
}

// Typing in one visit's note and choosing another: the question comes
// while the screen still shows the visit typed for, and Yes saves there.
void TestOverView::typedNoteGoesToItsOwnVisit()
{
    COverView *screen = openScreen();
    CRichEditCtrl &editor = screen->noteEditor()->GetRichEditCtrl();
    addPatient(screen, QStringLiteral("Max"), QStringLiteral("Orr"));
    QTRY_VERIFY(screen->patientSelected());
    addChartEntryAt(screen, QDateTime(QDate(2014, 3, 5), QTime(9, 0, 0)));
    QTRY_COMPARE(screen->chartEntryList()->count(), 2);

    chooseEntryByKeyboard(screen, Qt::Key_Up);
    editor.moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor, QStringLiteral("addendum for March 4"));
    // What the screen shows while the question is up.
    struct Watching : ScriptedMessagePresenter {
        std::function<void()> seen;
        Answer askQuestion(const QString &caption, const QString &text) override
        {
            seen();
            return ScriptedMessagePresenter::askQuestion(caption, text);
        }
    };
    QString listShownWhenAsked;
    QString dateShownWhenAsked;
    {
        // Questions asked while watching exists reach it, as its questionTexts check shows.
        Watching watching;
        watching.seen = [&] {
            listShownWhenAsked = screen->chartEntryList()->currentText();
            dateShownWhenAsked = screen->findChild<QLineEdit *>(QStringLiteral("dateEdit"))->text();
        };
        watching.answerNext(Answer::Yes);
        chooseEntryByKeyboard(screen, Qt::Key_Down);
        QCOMPARE(watching.questionTexts(), QStringList { QStringLiteral("Save any changes made to your records?") });
    }
    // When asked, the screen still showed the first visit, the one typed for.
    QVERIFY(listShownWhenAsked.startsWith(kFirstVisit));
    QCOMPARE(dateShownWhenAsked, kFirstVisit);

    QCOMPARE(screen->findChild<QLineEdit *>(QStringLiteral("dateEdit"))->text(), kSecondVisit);
    QCOMPARE(screen->chartEntryList()->currentIndex(), 1);
    QVERIFY(!editorText(screen).contains(QStringLiteral("addendum")));
    QCOMPARE(fileRecords(kPatientFileName, PatientRecord::FieldCount).size(), 2);
    // Yes saved the addendum into the first visit's record, which keeps its time; the second
    // visit's record is untouched.
    QVERIFY(entryOn(kFirstVisit).text(PatientRecord::SoapNote).contains(QStringLiteral("addendum for March 4")));
    QCOMPARE(entryOn(kFirstVisit).text(PatientRecord::Time), QStringLiteral("2:05:00 PM"));
    QVERIFY(!entryOn(kSecondVisit).text(PatientRecord::SoapNote).contains(QStringLiteral("addendum")));
    QCOMPARE(entryOn(kSecondVisit).text(PatientRecord::Time), QStringLiteral("9:00:00 AM"));
}

void TestOverView::aClickIsNotAChange()
{
    COverView *screen = openScreen();
    CRichEditCtrl &editor = screen->noteEditor()->GetRichEditCtrl();
    addPatient(screen, QStringLiteral("Ned"), QStringLiteral("Pyle"));
    QTRY_VERIFY(screen->patientSelected());

    // Clicks, arrow keys and a selection change nothing.
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::keyClick(&editor, Qt::Key_Down);
    QTest::keyClick(&editor, Qt::Key_Right, Qt::ShiftModifier);
    QVERIFY(!screen->hasUnsavedChanges());
    QVERIFY(!patients_.Current().unsavedChanges);
    screen->findChild<QRadioButton *>(QStringLiteral("noteType2"))->click();
    QVERIFY(messages_->questions.isEmpty());

    // Formatting is a change.
    editor.selectAll();
    // Bold applied to a selection counts as a change, so the next switch asks once.
    screen->noteEditor()->DoBold();
    QVERIFY(screen->hasUnsavedChanges());
    messages_->answerNext(Answer::No);
    screen->findChild<QRadioButton *>(QStringLiteral("noteType1"))->click();
    QCOMPARE(messages_->questions.size(), 1);

    // Typing and pasting are changes.
    QTest::keyClicks(&editor, QStringLiteral("x"));
    QVERIFY(screen->hasUnsavedChanges());
    messages_->answerNext(Answer::No);
    screen->findChild<QRadioButton *>(QStringLiteral("noteType2"))->click();
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    editor.paste();
    QVERIFY(screen->hasUnsavedChanges());
}

// Window A shows patient X; window B then selects patient Y. Everything A
// does concerns X.
void TestOverView::reloadShowsTheReloadedEntry()
{
    COverView *screen = openScreen();
    addPatient(screen, QStringLiteral("Ada"), QStringLiteral("Okafor"));
    QTRY_VERIFY(screen->patientSelected());
    auto *address = screen->findChild<QLineEdit *>(QStringLiteral("addressEdit"));
    QCOMPARE(address->text(), QStringLiteral("1 Main St"));
    PatientStore &store = patients_;
    const QString id = screen->findChild<QLabel *>(QStringLiteral("idLabel"))->text();

    // The files change under the open screen (a restored backup, say) and
    // the store is read anew: the screen shows what was read.
    auto changeOnDisk = [&](const QString &newAddress, const QString &note) {
        const int at = store.FindPatientById(id);
        QVERIFY(at >= 0);
        store.MutablePatients()[at].setText(PatientRecord::Address, newAddress);
        store.MutablePatients()[at].setText(PatientRecord::SoapNote, note);
        QVERIFY(store.SavePatientStore(test::Presented()));
        store.ReloadPatientStore(test::Presented());
    };
    changeOnDisk(QStringLiteral("2 Elm St"), QStringLiteral("Restored note"));
    // Waited for, since the screen may refresh after ReloadPatientStore returns; with nothing
    // typed it asks nothing and ends with nothing unsaved.
    QTRY_COMPARE(address->text(), QStringLiteral("2 Elm St"));
    QCOMPARE(editorText(screen), QStringLiteral("Restored note"));
    QVERIFY(messages_->questions.isEmpty());
    QVERIFY(!screen->hasUnsavedChanges());

    // With typing not yet saved the screen asks first; No drops the typing
    // and shows what was read.
    CRichEditCtrl &editor = screen->noteEditor()->GetRichEditCtrl();
    editor.moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor, QStringLiteral(" typed"));
    QVERIFY(screen->hasUnsavedChanges());
    // With typing unsaved the reload asks first; No drops the typing and shows what was read.
    messages_->answerNext(Answer::No);
    changeOnDisk(QStringLiteral("3 Oak St"), QStringLiteral("Read again"));
    QTRY_COMPARE(address->text(), QStringLiteral("3 Oak St"));
    QCOMPARE(messages_->questionTexts(), QStringList { QStringLiteral("Save any changes made to your records?") });
    QCOMPARE(editorText(screen), QStringLiteral("Read again"));
    QVERIFY(!screen->hasUnsavedChanges());

    // An entry that is gone after the reload leaves the screen empty.
    store.MutablePatients().removeAt(store.FindPatientById(id));
    QVERIFY(store.SavePatientStore(test::Presented()));
    store.ReloadPatientStore(test::Presented());
    QTRY_VERIFY(address->text().isEmpty());
    QVERIFY(!screen->patientSelected());
}

void TestOverView::eachWindowActsOnItsOwnPatient()
{
    COverView *a = openScreen();
    addPatient(a, QStringLiteral("Xia"), QStringLiteral("Park"));
    QTRY_VERIFY(a->patientSelected());
    const QString xId = a->findChild<QLabel *>(QStringLiteral("idLabel"))->text();
    COverView *b = openScreen();
    // The clock is moved on before the second patient is added, and the two ids are then checked
    // to differ.
    clock_->advance(7);
    addPatient(b, QStringLiteral("Yul"), QStringLiteral("Tam"));
    QTRY_VERIFY(b->patientSelected());
    const QString yId = b->findChild<QLabel *>(QStringLiteral("idLabel"))->text();
    QVERIFY(xId != yId);
    // Row 1 of the select-patient list in window B is the second patient.
    onNextDialog<CPatients>([](CPatients *d) { d->list()->setCurrentIndex(d->list()->model()->index(1, 0)); });
    button(b, "selectPatientButton")->click();
    QTRY_COMPARE(b->findChild<QLabel *>(QStringLiteral("idLabel"))->text(), yId);

    // Switching the note type in A shows X's note; what is typed is X's.
    a->findChild<QRadioButton *>(QStringLiteral("noteType10"))->click();
    // Type 10 shows the first patient's note in window A, which for a new patient is the
    // placeholder text.
    QCOMPARE(editorText(a), QStringLiteral("Data not yet entered."));
    QCOMPARE(a->findChild<QLineEdit *>(QStringLiteral("firstNameEdit"))->text(), QStringLiteral("Xia"));
    CRichEditCtrl &editorA = a->noteEditor()->GetRichEditCtrl();
    editorA.moveCursor(QTextCursor::End);
    QTest::keyClicks(&editorA, QStringLiteral(" Xia's scratchpad"));
    // Yes saves the typed scratchpad into the first patient's record only, by id.
    messages_->answerNext(Answer::Yes);
    a->findChild<QRadioButton *>(QStringLiteral("noteType1"))->click();
    QCOMPARE(infoTexts_.last(), QStringLiteral("Record Saved."));
    const int xAt = patients_.FindPatientById(xId);
    const int yAt = patients_.FindPatientById(yId);
    QVERIFY(
        patients_.Patients().at(xAt).text(PatientRecord::ScratchpadNote).contains(QStringLiteral("Xia's scratchpad")));
    QVERIFY(
        !patients_.Patients().at(yAt).text(PatientRecord::ScratchpadNote).contains(QStringLiteral("Xia's scratchpad")));
    a->findChild<QRadioButton *>(QStringLiteral("noteType10"))->click();
    QVERIFY(editorText(a).contains(QStringLiteral("Xia's scratchpad")));

    // A chart entry added in A is X's.
    addChartEntryAt(a, QDateTime(QDate(2014, 3, 6), QTime(10, 0, 0)));
    QTRY_COMPARE(a->chartEntryList()->count(), 2);
    QCOMPARE(patients_.ListChartEntriesOf(xId).size(), 2);
    QCOMPARE(patients_.ListChartEntriesOf(yId).size(), 1);

    // Delete Patient in A asks about X and deletes X only.
    messages_->clear();
    messages_->answerNext(Answer::Yes);
    button(a, "deletePatientButton")->click();
    QCOMPARE(messages_->questionTexts(),
        QStringList { QStringLiteral("Are you sure you want to delete all of the chart records for Xia Park?") });
    // Only the second patient's records are left in both files, and window B still shows her and
    // saves to her.
    const QList<TaggedRecord> entries = fileRecords(kPatientFileName, PatientRecord::FieldCount);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().text(PatientRecord::Id), yId);
    const QList<TaggedRecord> clinicals = fileRecords(kClinicalFileName, ClinicalRecord::FieldCount);
    QCOMPARE(clinicals.size(), 1);
    QCOMPARE(clinicals.first().text(ClinicalRecord::Id), yId);
    // B still shows Y and saves to Y.
    QCOMPARE(b->findChild<QLabel *>(QStringLiteral("idLabel"))->text(), yId);
    QTest::keyClicks(&b->noteEditor()->GetRichEditCtrl(), QStringLiteral("Yul's note"));
    button(b, "updateRecordButton")->click();
    QCOMPARE(infoTexts_.last(), QStringLiteral("Record Saved."));
    QVERIFY(fileRecords(kPatientFileName, PatientRecord::FieldCount)
                .first()
                .text(PatientRecord::SoapNote)
                .contains(QStringLiteral("Yul's note")));
}

// Two patients named Ann Lee: two rows in "Select Patient", each with only
// her own chart entries, and choosing an entry never changes the patient.
void TestOverView::patientsSharingAName()
{
    COverView *screen = openScreen();
    addPatient(screen, QStringLiteral("Ann"), QStringLiteral("Lee"));
    QTRY_VERIFY(screen->patientSelected());
    const QString firstAnn = screen->findChild<QLabel *>(QStringLiteral("idLabel"))->text();
    addChartEntryAt(screen, QDateTime(QDate(2014, 3, 10), QTime(11, 0, 0)));
    QTRY_COMPARE(screen->chartEntryList()->count(), 2);
    // The second Ann is added at an earlier date than the first Ann's second entry, with the clock
    // moved on.
    clock_->setNow(QDateTime(QDate(2014, 3, 7), QTime(15, 30, 0)));
    clock_->advance(11);
    addPatient(screen, QStringLiteral("Ann"), QStringLiteral("Lee"));
    // Waits until the id shown changes, meaning the second Ann is now selected.
    QTRY_VERIFY(screen->findChild<QLabel *>(QStringLiteral("idLabel"))->text() != firstAnn);
    const QString secondAnn = screen->findChild<QLabel *>(QStringLiteral("idLabel"))->text();

    // The second Ann has one entry only.
    QCOMPARE(screen->chartEntryList()->count(), 1);

    QStringList listedIds;
    onNextDialog<CPatients>([&listedIds](CPatients *d) {
        const QAbstractItemModel *rows = d->list()->model();
        for (int i = 0; i < rows->rowCount(); ++i)
            listedIds.append(rows->index(i, 7).data().toString());
        d->list()->setCurrentIndex(d->list()->model()->index(0, 0));
    });
    button(screen, "selectPatientButton")->click();
    QTRY_COMPARE(listedIds, (QStringList { firstAnn, secondAnn }));
    QTRY_COMPARE(screen->findChild<QLabel *>(QStringLiteral("idLabel"))->text(), firstAnn);
    QComboBox *list = screen->chartEntryList();
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->itemText(0), ChartEntryText(kFirstVisit, QStringLiteral("2:05:00 PM")));
    QCOMPARE(
        list->itemText(1), ChartEntryText(QStringLiteral("Monday, March 10, 2014"), QStringLiteral("11:00:00 AM")));
    // Moving through the entry list with Up and Down never changes the id shown.
    for (int key : { Qt::Key_Up, Qt::Key_Down }) {
        chooseEntryByKeyboard(screen, key);
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("idLabel"))->text(), firstAnn);
    }

    onNextDialog<CPatients>([](CPatients *d) { d->list()->setCurrentIndex(d->list()->model()->index(1, 0)); });
    button(screen, "selectPatientButton")->click();
    QTRY_COMPARE(screen->findChild<QLabel *>(QStringLiteral("idLabel"))->text(), secondAnn);
    QCOMPARE(list->count(), 1);
    // The second Ann has only her own entry, at the time the clock gave when she was added.
    QCOMPARE(list->itemText(0), ChartEntryText(QStringLiteral("Friday, March 07, 2014"), QStringLiteral("3:30:00 PM")));
}

void TestOverView::unreadableDateOrTimeIsRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString date = QStringLiteral("dateEdit");
    const QString time = QStringLiteral("timeEdit");
    QTest::newRow("letter after the year")
        << date << "Monday, December 14, 2026x" << UnreadableEntryDateMessage(u"Monday, December 14, 2026x"_s);
    QTest::newRow("unknown month") << date << "Monday, Decembre 14, 2026"
                                   << UnreadableEntryDateMessage(u"Monday, Decembre 14, 2026"_s);
    QTest::newRow("wrong weekday") << date << "Sunday, December 14, 2026"
                                   << UnreadableEntryDateMessage(u"Sunday, December 14, 2026"_s);
    QTest::newRow("no such day") << date << "Monday, February 30, 2026"
                                 << UnreadableEntryDateMessage(u"Monday, February 30, 2026"_s);
    // A time is refused without AM or PM, with hour 13 on the 12-hour clock, or as words.
    QTest::newRow("no AM or PM") << time << "3:00:00" << UnreadableEntryTimeMessage(u"3:00:00"_s);
    QTest::newRow("hour 13") << time << "13:00:00 PM" << UnreadableEntryTimeMessage(u"13:00:00 PM"_s);
    QTest::newRow("letters") << time << "noon" << UnreadableEntryTimeMessage(u"noon"_s);
    // The empty message marks the one row that must save.
    QTest::newRow("readable") << date << "Monday, December 14, 2026" << QString();
}

void TestOverView::unreadableDateOrTimeIsRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    COverView *screen = openScreen();
    addPatient(screen, QStringLiteral("Oda"), QStringLiteral("Rask"));
    QTRY_VERIFY(screen->patientSelected());
    // The file's bytes before the update, compared byte for byte after a refusal.
    const QByteArray before = test::ReadAll(data_->file(QLatin1String(kPatientFileName)));
    QTest::keyClicks(&screen->noteEditor()->GetRichEditCtrl(), QStringLiteral("typed"));
    screen->findChild<QLineEdit *>(field)->setText(text);
    messages_->clear();
    infoTexts_.clear();
    button(screen, "updateRecordButton")->click();
    // A readable date saves with no message, and the file's first record holds the typed text.
    if (message.isEmpty()) {
        QVERIFY(messages_->messages.isEmpty());
        QCOMPARE(infoTexts_, QStringList { QStringLiteral("Record Saved.") });
        QCOMPARE(fileRecords(kPatientFileName, PatientRecord::FieldCount).first().text(PatientRecord::Date), text);
        return;
    }
    QCOMPARE(messages_->messageTexts(), QStringList { message });
    // The message must name the field: "Date:" for the date, "Time:" for the time.
    QVERIFY(message.contains(field == QLatin1String("dateEdit") ? QStringLiteral("Date:") : QStringLiteral("Time:")));
    QVERIFY(infoTexts_.isEmpty());
    // A refusal leaves the file as it was, the screen still unsaved, and the field and the note as
    // typed.
    QCOMPARE(test::ReadAll(data_->file(QLatin1String(kPatientFileName))), before);
    QVERIFY(screen->hasUnsavedChanges());
    QCOMPARE(screen->findChild<QLineEdit *>(field)->text(), text);
    QVERIFY(editorText(screen).contains(QStringLiteral("typed")));
}

namespace {
// Fails the calls that touch the clinical file, leaving the patient file's.
class ClinicalFileFails : public SystemCalls {
public:
    // Installs itself as the SystemCalls instance for its lifetime; the destructor sets the
    // instance to null and does not bring back an earlier one. call is kept as a pointer, so it
    // must outlive this object, as string literals do.
    explicit ClinicalFileFails(const char *call)
        : call_(call)
    {
        SystemCalls::setInstance(this);
    }
    ~ClinicalFileFails() override { SystemCalls::setInstance(nullptr); }
    int open(const char *path, int flags, mode_t mode) override
    {
        // A failed open returns -1 with errno set, as the real call does; every other open goes on
        // to the base call.
        if (fails("open", path))
            return -1;
        return SystemCalls::open(path, flags, mode);
    }
    int rename(const char *from, const char *to) override
    {
        // Only a rename onto the clinical file fails; renames of other files go on.
        if (fails("rename", to))
            return -1;
        return SystemCalls::rename(from, to);
    }

private:
    // True only when the named call is the chosen one and the path contains the clinical file's
    // name; errno is then set to EIO.
    bool fails(const char *call, const char *path)
    {
        if (qstrcmp(call, call_) != 0 || !QByteArray(path).contains("SavedClinicalRecords.db"))
            return false;
        errno = EIO;
        return true;
    }
    const char *call_;
};
} // namespace

// Adding a patient whose clinical file cannot be written leaves both files
// as they were; the retry adds the patient once.
void TestOverView::failedAddLeavesBothFilesAsTheyWere()
{
    COverView *screen = openScreen();
    addPatient(screen, QStringLiteral("Pia"), QStringLiteral("Salo"));
    QTRY_VERIFY(screen->patientSelected());
    const QByteArray patients = test::ReadAll(data_->file(QLatin1String(kPatientFileName)));
    const QByteArray clinicals = test::ReadAll(data_->file(QLatin1String(kClinicalFileName)));
    // Run once with opens of the clinical file failing, once with renames onto it failing.
    for (const char *call : { "open", "rename" }) {
        ClinicalFileFails failing(call);
        messages_->clear();
        int shown = 0;
        // As in failedSaveKeepsTheNote, the handler queues itself before OK; the second showing
        // after the failure is cancelled.
        std::function<void(CAddNewPatientDlg *)> fill = [&shown, &fill](CAddNewPatientDlg *d) {
            if (++shown == 1) {
                setField(d, "firstNameEdit", QStringLiteral("Rui"));
                setField(d, "lastNameEdit", QStringLiteral("Tan"));
                onNextDialog<CAddNewPatientDlg>(fill);
                clickOk(d);
            } else {
                d->reject();
            }
        };
        onNextDialog<CAddNewPatientDlg>(fill);
        button(screen, "addPatientButton")->click();
        QCOMPARE(shown, 2);
        QVERIFY(messages_->messageTexts().contains(QStringLiteral("Error in adding new patient.")));
        // Both files must be byte for byte as before the failed add, and the store still holds one
        // record.
        QCOMPARE(test::ReadAll(data_->file(QLatin1String(kPatientFileName))), patients);
        QCOMPARE(test::ReadAll(data_->file(QLatin1String(kClinicalFileName))), clinicals);
        QCOMPARE(patients_.Patients().size(), 1);

        // A chart entry likewise.
        onNextDialog<CAddNewChartEntry>([](CAddNewChartEntry *d) {
            // The failed chart entry likewise brings its dialog back; the second showing is
            // cancelled and both files stay as they were.
            onNextDialog<CAddNewChartEntry>([](CAddNewChartEntry *again) { again->reject(); });
            clickOk(d);
        });
        button(screen, "addChartEntryButton")->click();
        QCOMPARE(test::ReadAll(data_->file(QLatin1String(kPatientFileName))), patients);
        QCOMPARE(test::ReadAll(data_->file(QLatin1String(kClinicalFileName))), clinicals);
    }
    // After both failures no file whose name contains ".Saved" is left in the data folder, hidden
    // ones included.
    QCOMPARE(QDir(data_->path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".Saved")), QStringList());
    // The clock is moved on before the retry, which adds the patient once: two records in each
    // file.
    clock_->advance(3);
    addPatient(screen, QStringLiteral("Rui"), QStringLiteral("Tan"));
    QTRY_COMPARE(screen->findChild<QLineEdit *>(QStringLiteral("firstNameEdit"))->text(), QStringLiteral("Rui"));
    QCOMPARE(fileRecords(kPatientFileName, PatientRecord::FieldCount).size(), 2);
    QCOMPARE(fileRecords(kClinicalFileName, ClinicalRecord::FieldCount).size(), 2);
}

// Creates the application object and runs every private slot as a test.
QTEST_MAIN(TestOverView)
#include "test_overview.moc"
