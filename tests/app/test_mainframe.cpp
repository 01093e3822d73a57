/*
 * Tests the main window, CMainFrame, with the AppServices it is built from: startup option
 * parsing, title, tooltips and clock pane, the store reload after start, commands reaching the tab
 * layout and the appointments screen, and the close question. Message boxes go through a
 * ScriptedMessagePresenter, whose queued answers decide each question and whose record lists the
 * questions asked, in order. Settings are cleared before each slot, so a placement stored in one
 * does not reach the next. The last slot runs the application's event loop to its end and so must
 * stay last.
 */
#include "TestSupport.h"

#include "app/AppServices.h"
#include "app/CHelpWindow.h"
#include "app/CMainFrame.h"
#include "app/CTabWindow.h"
#include "app/CommandDispatcher.h"
#include "app/MainLayout.h"
#include "app/StartupOptions.h"
#include "appointments/AppointmentLinks.h"
#include "appointments/CAppointmentsDlg.h"
#include "patients/COverView.h"
#include "patients/PatientStore.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Settings.h"
#include "richtext/CRichEditCtrl.h"
#include "richtext/CRulerRichEditCtrl.h"
#include "web/CTestBrowser.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace corvane;
using namespace Qt::StringLiterals;

class TestMainFrame : public QObject {
    Q_OBJECT

private slots:
    void init();
    void startupOptions_data();
    void startupOptions();
    void titleToolbarAndClock();
    void servicesLiveFromMainToTheEnd();
    void startupTimerReloadsStoreOnce();
    void closeQuestionNoKeepsRunning();
    void menuCommandsReachTheLayout();
    void closeQuestionYesStoresPlacement();
    void closeIgnoredWhileBlocked();
    void closeNoKeepsEveryWindowOpen();
    void windowsAskAfterTheProgramQuestion();
    // Runs the application's event loop; kept last.
    void closeYesEndsTheProgramWithOtherWindowsOpen();

private:
    void openOtherWindows(CMainFrame &frame);
};

void TestMainFrame::init()
{
    // Runs before every slot, so a stored window placement starts each one absent.
    OpenSettings()->clear();
}

void TestMainFrame::startupOptions_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("env");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("error");
    // Each row gives the arguments, the environment variable's value, the folder expected and
    // whether an error is expected: the option beats the environment, an option with no folder or
    // an empty one is an error even when the environment has one, and Qt's own options before it
    // are passed over.
    QTest::newRow("none") << QStringList { u"Orvik"_s } << QString() << QString() << false;
    QTest::newRow("option") << QStringList { u"Orvik"_s, u"--data-dir"_s, u"/d"_s } << "/e"
                            << "/d" << false;
    QTest::newRow("option with =") << QStringList { u"Orvik"_s, u"--data-dir=/d"_s } << QString() << "/d" << false;
    QTest::newRow("environment") << QStringList { u"Orvik"_s } << "/e"
                                 << "/e" << false;
    QTest::newRow("missing folder") << QStringList { u"Orvik"_s, u"--data-dir"_s } << QString() << QString() << true;
    QTest::newRow("empty folder") << QStringList { u"Orvik"_s, u"--data-dir="_s } << "/e" << QString() << true;
    QTest::newRow("options of Qt") << QStringList { u"Orvik"_s, u"-platform"_s, u"offscreen"_s, u"--data-dir"_s,
        u"/d"_s } << QString() << "/d"
                                   << false;
}

void TestMainFrame::startupOptions()
{
    QFETCH(QStringList, args);
    QFETCH(QString, env);
    QFETCH(QString, folder);
    QFETCH(bool, error);
    // An empty environment keeps the real one out; the variable is set only when the row gives a
    // value.
    QProcessEnvironment environment;
    if (!env.isEmpty())
        environment.insert(QStringLiteral("CORVANE_DATA_DIR"), env);
    const StartupOptions options = ParseStartupOptions(args, environment);
    QCOMPARE(!options.error.isEmpty(), error);
    if (!error)
        QCOMPARE(options.dataFolder, folder);
    // No row asks for help, so the help text stays empty in all of them.
    QVERIFY(options.helpText.isEmpty());
    if (error)
        QCOMPARE(options.error, QStringLiteral("--data-dir needs a folder."));
}

void TestMainFrame::titleToolbarAndClock()
{
    // The manual clock fixes the time the status pane shows; after setNow the pane must follow
    // within the 3 s the check allows.
    ManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)));
    AppServices services;
    CMainFrame frame(services);
    QCOMPARE(frame.windowTitle(), QStringLiteral("Corvane - Full Version"));
    QCOMPARE(frame.copyAction()->toolTip(), QStringLiteral("Copy"));
    QCOMPARE(frame.helpAction()->toolTip(), QStringLiteral("Show Corvane Help File"));
    QCOMPARE(frame.previousPageAction()->toolTip(), QStringLiteral("Go to Previous Web Page"));
    QCOMPARE(frame.nextPageAction()->toolTip(), QStringLiteral("Go to Next Web Page"));
    QCOMPARE(frame.statusPane(1)->text(), QStringLiteral("09:05:07"));
    clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(21, 0, 9)));
    QTRY_COMPARE_WITH_TIMEOUT(frame.statusPane(1)->text(), QStringLiteral("21:00:09"), 3000);
}

void TestMainFrame::servicesLiveFromMainToTheEnd()
{
    // The program's services are made before the main window and destroyed
    // after it; the window and its screens reach the stores only through
    // them, so nothing waits for static teardown.
    {
        test::TempDataFolder data;
        ScriptedMessagePresenter seam;
        AppServices services;
        // The patient screens work on the services' own store, the same object.
        QCOMPARE(&services.patientScreens.store(), &services.patients);
        CMainFrame frame(services);
        QCOMPARE(&frame.services(), &services);
        // The screens of this window are counted by its services.
        QVERIFY(!services.patientScreens.current());
        QPointer<COverView> screen = COverView::Open(services.patientScreens, &frame);
        QCOMPARE(services.patientScreens.current(), screen.data());
        // Deleting the screen clears current(), so the count follows the screen's life.
        delete screen.data();
        QVERIFY(!services.patientScreens.current());
    }
}

void TestMainFrame::startupTimerReloadsStoreOnce()
{
    test::TempDataFolder data;
    AppServices services;
    PatientStore &store = services.patients;
    PatientIdentity identity;
    identity.lastName = QStringLiteral("Okafor");
    identity.firstName = QStringLiteral("Ada");
    // After Reset the store is empty in memory, yet the reload below finds the patient, so the
    // record stays in the temporary data folder.
    QVERIFY(store.AddPatient(
        identity, QStringLiteral("Tuesday, March 04, 2014"), QStringLiteral("2:05:33 PM"), test::Presented()));
    store.Reset();
    QVERIFY(store.Patients().isEmpty());

    CMainFrame frame(services);
    QSignalSpy reloads(&frame, &CMainFrame::patientStoreReloaded);
    QVERIFY(frame.startupPending());
    // The reload comes once, from the frame after it is built; the later 120 ms wait shows it does
    // not come again.
    QTRY_COMPARE_WITH_TIMEOUT(reloads.count(), 1, 20000);
    QCOMPARE(store.Patients().size(), 1);
    QCOMPARE(store.Patients().first().lastName(), QStringLiteral("Okafor"));
    QVERIFY(!frame.startupPending());
    QTest::qWait(120);
    QCOMPARE(reloads.count(), 1);
}

void TestMainFrame::menuCommandsReachTheLayout()
{
    AppServices services;
    CMainFrame frame(services);
    auto *dispatcher = frame.findChild<CommandDispatcher *>(QStringLiteral("commandDispatcher"));
    QVERIFY(dispatcher);
    CTabWindow *tabs = frame.mainLayout()->tabWindow();
    QCOMPARE(tabs->visibleTitles(), QStringList { u"Choose the Desired Function"_s });
    // This command leaves five tabs with "ABC" active, and the later 32831 brings back the single
    // function tab.
    QVERIFY(dispatcher->dispatch(32789));
    QCOMPARE(tabs->activeTitle(), QStringLiteral("ABC"));
    QCOMPARE(tabs->visibleTitles().size(), 5);
    // Each of these ids must have a handler once the tabs are shown.
    for (int command : { 32791, 32881, 32887, 32886, 57634, 57637, 2773, 2774, 32831 })
        QVERIFY2(dispatcher->isAvailable(command), qPrintable(QString::number(command)));
    QVERIFY(dispatcher->dispatch(32831));
    QCOMPARE(tabs->visibleTitles(), QStringList { u"Choose the Desired Function"_s });

    // The data folder is in place before the appointments command, whose screen may appear only
    // after some event-loop turns, hence the retrying check.
    test::TempDataFolder data;
    QVERIFY(dispatcher->dispatch(4423));
    QTRY_VERIFY(frame.findChild<CAppointmentsDlg *>());
    // The appointments screen reaches the patient record screen.
    const AppointmentLinks &links = frame.findChild<CAppointmentsDlg *>()->links();
    QVERIFY(links.patientScreenLinked());
    // No patient screen exists until asked for; openPatientScreen makes one and the links then
    // hold it.
    QVERIFY(!links.patientScreen());
    QWidget *records = links.openPatientScreen();
    QVERIFY(qobject_cast<COverView *>(records));
    QCOMPARE(links.patientScreen(), records);
    records->close();
}

void TestMainFrame::closeQuestionNoKeepsRunning()
{
    ScriptedMessagePresenter seam;
    AppServices services;
    CMainFrame frame(services);
    frame.show();
    seam.answerNext(Answer::No);
    QVERIFY(!frame.close());
    QCOMPARE(seam.questionTexts(), QStringList { u"Close the Corvane Program?"_s });
    QVERIFY(frame.isVisible());
    QVERIFY(frame.clockRunning());
    QVERIFY(!OpenSettings()->contains(QStringLiteral("Corvane/WP")));
}

void TestMainFrame::closeQuestionYesStoresPlacement()
{
    ScriptedMessagePresenter seam;
    // A placement that fits the test screen (one that does not is pulled
    // back onto it: test_small_screen).
    const QRect wanted(40, 50, 700, 640);
    {
        AppServices services;
        CMainFrame frame(services);
        frame.setGeometry(wanted);
        frame.show();
        seam.answerNext(Answer::Yes);
        QVERIFY(frame.close());
        QVERIFY(!frame.clockRunning());
    }
    QVERIFY(OpenSettings()->contains(QStringLiteral("Corvane/WP")));
    // Start after start the window opens where it was closed: neither its
    // place nor its size creeps.
    for (int start = 0; start < 4; ++start) {
        AppServices nextServices;
        CMainFrame next(nextServices);
        next.show();
        QVERIFY(QTest::qWaitForWindowExposed(&next));
        QCOMPARE(next.geometry(), wanted);
        seam.answerNext(Answer::Yes);
        QVERIFY(next.close());
    }
    // A placement stored by an earlier version is still honoured.
    {
        QWidget old;
        old.setGeometry(wanted);
        auto settings = OpenSettings();
        // A placement written by QWidget::saveGeometry under the same key; the next frame must
        // take its size from it.
        settings->setValue(QStringLiteral("Corvane/WP"), old.saveGeometry());
        settings->sync();
    }
    AppServices lastServices;
    CMainFrame last(lastServices);
    QCOMPARE(last.size(), wanted.size());
}

void TestMainFrame::closeIgnoredWhileBlocked()
{
    ScriptedMessagePresenter seam;
    AppServices services;
    CMainFrame frame(services);
    frame.show();
    // While closing is blocked, close is refused without any question.
    frame.blockClosing();
    QVERIFY(!frame.close());
    QVERIFY(seam.questions.isEmpty());
    frame.unblockClosing();
    seam.answerNext(Answer::Yes);
    QVERIFY(frame.close());
}

// The help window, the pop-up browser, a patient record and an
// appointments screen, all open beside the main window.
void TestMainFrame::openOtherWindows(CMainFrame &frame)
{
    frame.services().help.Open(QStringLiteral("PATIENTRECORDTOOLS.HTM"));
    frame.services().popup.Show(QStringLiteral("about:blank"));
    COverView::Open(frame.services().patientScreens, &frame);
    CAppointmentsDlg::OpenAppointmentsScreen(frame.services().appointments, frame.services().patients, {}, &frame);
    QTRY_VERIFY(frame.services().help.window() && frame.services().help.window()->isVisible());
}

void TestMainFrame::closeNoKeepsEveryWindowOpen()
{
    test::TempDataFolder data;
    ScriptedMessagePresenter seam;
    AppServices services;
    CMainFrame frame(services);
    frame.show();
    openOtherWindows(frame);
    // The count of top-level widgets shows that answering No neither closes nor creates windows.
    const int open = int(QApplication::topLevelWidgets().size());
    QList<QWidget *> visible;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            visible.append(w);
    }
    // The main window, help, pop-up browser, patient record and appointments screen make at least
    // five.
    QVERIFY(visible.size() >= 5);
    seam.answerNext(Answer::No);
    QVERIFY(!frame.close());
    for (QWidget *w : visible)
        QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    QCOMPARE(int(QApplication::topLevelWidgets().size()), open);
    seam.answerNext(Answer::Yes);
    QVERIFY(frame.close());
}

// The program question comes first; then each window asks its own, and one
// that cannot close keeps the program open.
void TestMainFrame::windowsAskAfterTheProgramQuestion()
{
    test::TempDataFolder data;
    ScriptedMessagePresenter seam;
    AppServices services;
    CMainFrame frame(services);
    frame.show();
    COverView *records = COverView::Open(services.patientScreens, &frame);
    // Typing into the note editor gives the record screen unsaved changes, so it asks its own
    // question.
    QTest::keyClicks(&records->noteEditor()->GetRichEditCtrl(), QStringLiteral("typed"));

    // Yes to saving, but no chart entry is shown to save to: the window
    // stays, and so does the program.
    seam.answerNext(Answer::Yes);
    seam.answerNext(Answer::Yes);
    QVERIFY(!frame.close());
    QCOMPARE(seam.questionTexts(),
        (QStringList { u"Close the Corvane Program?"_s, u"Save any changes made to your records?"_s }));
    QVERIFY(frame.isVisible());
    QVERIFY(records->isVisible());
    QVERIFY(records->hasUnsavedChanges());

    // Clears the record and answers, so the next check sees only the new questions.
    seam.clear();
    seam.answerNext(Answer::Yes);
    // No to saving lets the record screen close unsaved, and with it the program.
    seam.answerNext(Answer::No);
    QVERIFY(frame.close());
    QCOMPARE(seam.questionTexts(),
        (QStringList { u"Close the Corvane Program?"_s, u"Save any changes made to your records?"_s }));
}

// After Yes every other window closes as well, so the event loop ends (and
// with it the process and its hold on the data folder).
void TestMainFrame::closeYesEndsTheProgramWithOtherWindowsOpen()
{
    test::TempDataFolder data;
    ScriptedMessagePresenter seam;
    AppServices services;
    CMainFrame frame(services);
    frame.show();
    openOtherWindows(frame);
    seam.answerNext(Answer::Yes);
    // Queued so the close runs inside the event loop started below.
    QTimer::singleShot(0, &frame, [&frame] { frame.close(); });
    // A program that does not end is stopped here with another code.
    QTimer guard;
    guard.setSingleShot(true);
    // Ends the loop with code 3 after 20 s, so a program that does not end fails the comparison
    // with 0 instead of hanging.
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(3); });
    guard.start(20000);
    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(seam.questionTexts(), QStringList { u"Close the Corvane Program?"_s });
    // Once the loop has ended, no top-level widget may still be visible; the message names any
    // that is.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + QLatin1Char(' ') + w->windowTitle()));
}

QTEST_MAIN(TestMainFrame)
#include "test_mainframe.moc"
