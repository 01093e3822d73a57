// The patient record screen as the main window reaches it: its menu
// command, the custom header command, the question before the program
// closes, and the screens it opens for the patient it shows.
#include "ModalDriver.h"
#include "TestSupport.h"

#include "app/AppServices.h"
#include "app/CMainFrame.h"
#include "app/CommandDispatcher.h"
#include "appointments/CAppointmentsDlg.h"
#include "billing/CNewSuperbill.h"
#include "patients/CChangePhysicianRecordHeader.h"
#include "patients/COverView.h"
#include "patients/PatientStore.h"
#include "prescriptions/CPrescriptionDialog.h"
#include "richtext/CRichEditCtrl.h"
#include "richtext/CRulerRichEditCtrl.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace corvane;

// Each slot builds its own temporary data folder, scripted message presenter, AppServices and
// CMainFrame, so no screen, store content or queued answer carries over from one test to the next.
class TestPatientCommands : public QObject {
    Q_OBJECT

private slots:
    // Checks that command 32799 is reachable both through the dispatcher and through its menu
    // action, and that each use opens a separate COverView.
    void patientRecordsOpensANewScreenEachTime();
    void customHeaderCommandOpensTheDialog();
    void closingTheProgramAsksAboutTheNote();
    void screensOpenedFromTheRecordStartWithThePatient();
};

// Command 32799 must open a new COverView on every use. Running it once through the dispatcher and
// once through the menu action shows both paths lead to the same command.
void TestPatientCommands::patientRecordsOpensANewScreenEachTime()
{
    test::TempDataFolder data;
    ScriptedMessagePresenter messages;
    AppServices services;
    CMainFrame frame(services);
    CommandDispatcher *dispatcher = frame.findChild<CommandDispatcher *>(QStringLiteral("commandDispatcher"));
    QVERIFY(dispatcher);
    // The command must count as available to the dispatcher, and its menu action, named after the
    // number, must be enabled before either is used.
    QVERIFY(dispatcher->isAvailable(32799));
    QAction *item = frame.menuBar()->findChild<QAction *>(QStringLiteral("command32799"));
    QVERIFY(item && item->isEnabled());
    QVERIFY(dispatcher->dispatch(32799));
    // patientScreens.current() reports the latest screen opened. This is how the test finds a
    // screen that the command created without returning it.
    COverView *first = services.patientScreens.current();
    QVERIFY(first);
    // The screen is a child of the frame and is shown at once.
    QCOMPARE(first->parentWidget(), &frame);
    QVERIFY(first->isVisible());
    // Triggering the menu action must create a second screen rather than bring the first one back.
    item->trigger();
    COverView *second = services.patientScreens.current();
    QVERIFY(second && second != first);
    // The superbill screen exists: its button leads there.
    QVERIFY(second->findChild<QWidget *>(QStringLiteral("superbillButton"))->isEnabled());
    // The appointments screen exists: its button leads there.
    auto *appointment = second->findChild<QAbstractButton *>(QStringLiteral("appointmentButton"));
    QVERIFY(appointment && appointment->isEnabled());
    // The three buttons that lead to other screens are looked up by object name and must be
    // enabled on the new screen.
    QVERIFY(second->findChild<QWidget *>(QStringLiteral("form1500Button"))->isEnabled());
    delete second;
    delete first;
    // Once both screens are destroyed, current() must return null rather than a dangling pointer.
    QVERIFY(!services.patientScreens.current());
}

void TestPatientCommands::customHeaderCommandOpensTheDialog()
{
    test::TempDataFolder data;
    ScriptedMessagePresenter messages;
    AppServices services;
    CMainFrame frame(services);
    bool seen = false;
    // dispatch() runs the header dialog modally and does not return until it closes. This
    // zero-delay single shot runs inside the dialog's event loop, records whether the active modal
    // widget is a CChangePhysicianRecordHeader, and rejects it so dispatch() can return.
    QTimer::singleShot(0, [&seen] {
        auto *dialog = qobject_cast<CChangePhysicianRecordHeader *>(QApplication::activeModalWidget());
        seen = dialog != nullptr;
        if (dialog)
            dialog->reject();
    });
    QVERIFY(frame.commands()->dispatch(32804));
    QVERIFY(seen);
}

void TestPatientCommands::closingTheProgramAsksAboutTheNote()
{
    test::TempDataFolder data;
    ScriptedMessagePresenter messages;
    AppServices services;
    CMainFrame frame(services);
    frame.show();
    // The QPointer lets the test check later whether the screen was destroyed by the close
    // attempts.
    QVERIFY(frame.commands()->dispatch(32799));
    QPointer<COverView> screen = services.patientScreens.current();
    // Typing into the note's rich edit control is what marks the store's current record as having
    // unsaved changes.
    QTest::keyClicks(&screen->noteEditor()->GetRichEditCtrl(), QStringLiteral("typed"));
    QVERIFY(services.patients.Current().unsavedChanges);
    // The program's question comes first; No keeps everything, the note
    // still unsaved.
    messages.answerNext(Answer::No);
    // close() returns false when the close is refused. The queued No answers the program question,
    // so the screen is never asked.
    QVERIFY(!frame.close());
    QCOMPARE(messages.questionTexts(), QStringList { QStringLiteral("Close the Corvane Program?") });
    QVERIFY(screen && screen->hasUnsavedChanges());
    // Yes: then the screen asks about its note.
    messages.clear();
    // Answers are used in queue order. The first goes to the program question, the second to the
    // screen's note question.
    messages.answerNext(Answer::Yes);
    messages.answerNext(Answer::No); // do not save (there is no chart entry)
    QVERIFY(frame.close());
    QCOMPARE(messages.questionTexts(),
        (QStringList {
            QStringLiteral("Close the Corvane Program?"), QStringLiteral("Save any changes made to your records?") }));
    // The screen survived both closes, so the test destroys it itself.
    delete screen.data();
}

namespace {

// Builds a record with the given identifier, names and time. Every other field is the same for all
// records, so only those four values tell the patients apart.
PatientRecord Entry(const char *id, const char *first, const char *last, const char *time)
{
    PatientRecord r;
    r.setText(PatientRecord::Id, QString::fromLatin1(id));
    r.setText(PatientRecord::FirstName, QString::fromLatin1(first));
    r.setText(PatientRecord::LastName, QString::fromLatin1(last));
    r.setText(PatientRecord::Dob, QStringLiteral("04/19/1981"));
    r.setText(PatientRecord::Address, QStringLiteral("12 Elm Street, Springfield, IL 62701"));
    r.setText(PatientRecord::Telephone, QStringLiteral("217-555-0142"));
    r.setText(PatientRecord::Insurance1, QStringLiteral("BCBS 4471-22"));
    r.setText(PatientRecord::Date, QStringLiteral("Tuesday, March 04, 2014"));
    r.setText(PatientRecord::Time, QString::fromLatin1(time));
    return r;
}

// Returns "<no field>" when no QLineEdit has that name, so a missing field shows up as a text
// mismatch in QCOMPARE rather than a null dereference.
QString Field(QWidget *screen, const char *name)
{
    auto *field = screen->findChild<QLineEdit *>(QString::fromLatin1(name));
    return field ? field->text() : QStringLiteral("<no field>");
}

} // namespace

// The superbill, the prescription composer and the appointments screen,
// opened from a patient's record, start with that patient.
void TestPatientCommands::screensOpenedFromTheRecordStartWithThePatient()
{
    // A fresh data folder per test, so the records below are the only ones on disk.
    test::TempDataFolder data;
    ScriptedMessagePresenter messages;
    AppServices services;
    // The three records are replaced in memory, saved and reloaded before the frame exists, so
    // every screen reads them from the stored state.
    services.patients.MutablePatients() = { Entry("11", "Gil", "Ross", "9:00:00 AM"),
        Entry("22", "Hana", "Mori-Oyelaran", "10:00:00 AM"), Entry("33", "Ivo", "Lind", "11:00:00 AM") };
    QVERIFY(services.patients.SavePatientStore(test::Presented()));
    services.patients.ReloadPatientStore(test::Presented());
    CMainFrame frame(services);
    QVERIFY(frame.commands()->dispatch(32799));
    COverView *record = services.patientScreens.current();
    // Makes patient 22 the one the record screen shows, matched by identifier, date and time.
    QVERIFY(record->ShowChartEntry(
        QStringLiteral("22"), QStringLiteral("Tuesday, March 04, 2014"), QStringLiteral("10:00:00 AM")));
    const auto click
        = [record](const char *name) { record->findChild<QToolButton *>(QString::fromLatin1(name))->click(); };

    click("superbillButton");
    // Screens opened from the record are found as children of the frame.
    auto *bill = frame.findChild<CNewSuperbill *>();
    QVERIFY(bill);
    QCOMPARE(bill->SelectedPatientId(), QStringLiteral("22"));
    // The superbill's patient list has patient 22 as its current row, not only as its stored
    // selection.
    QCOMPARE(bill->patientsList()->currentItem()->text(CNewSuperbill::IdCol), QStringLiteral("22"));
    QCOMPARE((QStringList { Field(bill, "patientName"), Field(bill, "address"), Field(bill, "phone"),
                 Field(bill, "dob"), Field(bill, "insuranceId") }),
        (QStringList { QStringLiteral("Hana Mori-Oyelaran"), QStringLiteral("12 Elm Street, Springfield, IL 62701"),
            QStringLiteral("217-555-0142"), QStringLiteral("04/19/1981"), QStringLiteral("BCBS 4471-22") }));

    click("electronicRxButton");
    auto *composer = frame.findChild<CPrescriptionDialog *>();
    QVERIFY(composer);
    // The record's single address text is split at its first comma into two lines, with the space
    // after the comma dropped.
    QCOMPARE((QStringList { Field(composer, "nameEdit"), Field(composer, "address1Edit"),
                 Field(composer, "address2Edit"), Field(composer, "phoneEdit"), Field(composer, "dobEdit") }),
        (QStringList { QStringLiteral("Hana Mori-Oyelaran"), QStringLiteral("12 Elm Street"),
            QStringLiteral("Springfield, IL 62701"), QStringLiteral("217-555-0142"), QStringLiteral("04/19/1981") }));
    // What the user typed into an open composer is never overwritten.
    QVERIFY(record->ShowChartEntry(
        QStringLiteral("11"), QStringLiteral("Tuesday, March 04, 2014"), QStringLiteral("9:00:00 AM")));
    // The shown patient is now 11, but the composer that is already open keeps patient 22's name.
    click("electronicRxButton");
    QCOMPARE(Field(composer, "nameEdit"), QStringLiteral("Hana Mori-Oyelaran"));

    click("appointmentButton");
    auto *appointments = frame.findChild<CAppointmentsDlg *>();
    QVERIFY(appointments);
    // The appointments screen takes the patient shown at the moment it opens, here 11 rather than
    // 22.
    QCOMPARE(appointments->StartPatientId(), QStringLiteral("11"));
    QCOMPARE(Field(appointments, "lastNameEdit"), QStringLiteral("Ross"));
    QCOMPARE(Field(appointments, "firstNameEdit"), QStringLiteral("Gil"));
    // Only the composer is deleted here. The superbill and appointments screens are children of
    // the frame and are destroyed with it.
    delete composer;
}

// QTEST_MAIN creates the QApplication that these widget tests need.
QTEST_MAIN(TestPatientCommands)
#include "test_patient_commands.moc"
