// The patient record screen as the main window reaches it: its menu
// command, the custom header command and the question before the program
// closes.
#include "TestSupport.h"

#include "app/AppServices.h"
#include "app/CMainFrame.h"
#include "app/CommandDispatcher.h"
#include "patients/CChangePhysicianRecordHeader.h"
#include "patients/COverView.h"
#include "patients/PatientStore.h"
#include "richtext/CRichEditCtrl.h"
#include "richtext/CRulerRichEditCtrl.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QtTest>

using namespace corvane;

class TestPatientCommands : public QObject {
    Q_OBJECT

private slots:
    void patientRecordsOpensANewScreenEachTime();
    void customHeaderCommandOpensTheDialog();
    void closingTheProgramAsksAboutTheNote();
};

void TestPatientCommands::patientRecordsOpensANewScreenEachTime()
{
    test::TempDataFolder data;
    ScriptedMessagePresenter messages;
    AppServices services;
    CMainFrame frame(services);
    CommandDispatcher *dispatcher = frame.findChild<CommandDispatcher *>(QStringLiteral("commandDispatcher"));
    QVERIFY(dispatcher);
    QVERIFY(dispatcher->isAvailable(32799));
    QAction *item = frame.menuBar()->findChild<QAction *>(QStringLiteral("command32799"));
    QVERIFY(item && item->isEnabled());
    QVERIFY(dispatcher->dispatch(32799));
    COverView *first = services.patientScreens.current();
    QVERIFY(first);
    QCOMPARE(first->parentWidget(), &frame);
    QVERIFY(first->isVisible());
    item->trigger();
    COverView *second = services.patientScreens.current();
    QVERIFY(second && second != first);
    // The superbill screen exists: its button leads there.
    QVERIFY(second->findChild<QWidget *>(QStringLiteral("superbillButton"))->isEnabled());
    // The appointments screen exists: its button leads there.
    auto *appointment = second->findChild<QAbstractButton *>(QStringLiteral("appointmentButton"));
    QVERIFY(appointment && appointment->isEnabled());
    QVERIFY(second->findChild<QWidget *>(QStringLiteral("form1500Button"))->isEnabled());
    delete second;
    delete first;
    QVERIFY(!services.patientScreens.current());
}

void TestPatientCommands::customHeaderCommandOpensTheDialog()
{
    test::TempDataFolder data;
    ScriptedMessagePresenter messages;
    AppServices services;
    CMainFrame frame(services);
    bool seen = false;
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
    QVERIFY(frame.commands()->dispatch(32799));
    QPointer<COverView> screen = services.patientScreens.current();
    QTest::keyClicks(&screen->noteEditor()->GetRichEditCtrl(), QStringLiteral("typed"));
    QVERIFY(services.patients.Current().unsavedChanges);
    // The program's question comes first; No keeps everything, the note
    // still unsaved.
    messages.answerNext(Answer::No);
    QVERIFY(!frame.close());
    QCOMPARE(messages.questionTexts(), QStringList { QStringLiteral("Close the Corvane Program?") });
    QVERIFY(screen && screen->hasUnsavedChanges());
    // Yes: then the screen asks about its note.
    messages.clear();
    messages.answerNext(Answer::Yes);
    messages.answerNext(Answer::No); // do not save (there is no chart entry)
    QVERIFY(frame.close());
    QCOMPARE(messages.questionTexts(),
        (QStringList {
            QStringLiteral("Close the Corvane Program?"), QStringLiteral("Save any changes made to your records?") }));
    delete screen.data();
}

QTEST_MAIN(TestPatientCommands)
#include "test_patient_commands.moc"
