// The mental status exam and note output as the program wires them: from
// the main window's patient record screen, "Create MSE" opens the exam and
// the output buttons are live.
#include "TestSupport.h"

#include "app/AppServices.h"
#include "app/CMainFrame.h"
#include "app/CommandDispatcher.h"
#include "patients/CMentalStatusExam.h"
#include "patients/CNoteOutput.h"
#include "patients/COverView.h"
#include "patients/PatientStore.h"

#include <QAbstractButton>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace corvane;

// Opens the patient record screen through the main window's command dispatcher rather than
// building it directly.
class TestNoteCommands : public QObject {
    Q_OBJECT
private slots:
    void createMseAndOutputFromTheMainWindow();
};

void TestNoteCommands::createMseAndOutputFromTheMainWindow()
{
    test::TempDataFolder data;
    ScriptedMessagePresenter messages;
    AppServices services;
    CMainFrame frame(services);
    auto *dispatcher = frame.findChild<CommandDispatcher *>(QStringLiteral("commandDispatcher"));
    // The test expects this command to succeed and leave a current patient screen.
    QVERIFY(dispatcher && dispatcher->dispatch(32799));
    COverView *screen = services.patientScreens.current();
    QVERIFY(screen);
    // Note output is attached to the screen and its print, preview and email buttons are enabled.
    QVERIFY(CNoteOutput::Of(screen));
    for (const char *name : { "printButton", "printPreviewButton", "emailNoteButton" })
        QVERIFY2(screen->findChild<QPushButton *>(QString::fromLatin1(name))->isEnabled(), name);
    auto *create = screen->findChild<QAbstractButton *>(QStringLiteral("createMseButton"));
    // Create stays disabled until the third note type is checked.
    QVERIFY(!create->isEnabled());
    screen->findChild<QRadioButton *>(QStringLiteral("noteType3"))->click();
    QVERIFY(create->isEnabled());
    create->click();
    QPointer<CMentalStatusExam> exam = screen->findChild<CMentalStatusExam *>();
    QVERIFY(exam);
    QTRY_VERIFY(exam->isVisible());
    // Cleared so deleting the screen asks no save question.
    services.patients.Current().unsavedChanges = false;
    delete screen;
    // The exam window is a child of the screen and is deleted with it.
    QVERIFY(exam.isNull());
}

QTEST_MAIN(TestNoteCommands)
#include "test_note_commands.moc"
