/*
 * Drives the uninstall dialog CTamberlowDlg over an InstallationFixture by clicking or pressing
 * its default button and then waiting for uninstallEnded. A ScriptedMessagePresenter takes the
 * dialog's messages and questions: the tests compare its messageTexts() and questionTexts(), and
 * answerNext() scripts the reply. setTimings({ 1, 1, 1 }) keeps the chain of steps short.
 * setCleanupStarter puts a lambda in place of launching the clean-up program. Each test then
 * checks the files on disk, the texts, the started command and its environment, and that the
 * canaries survive.
 */
#include "InstallationFixture.h"
#include "ScriptedMessagePresenter.h"

#include "platform/Messages.h"
#include "uninstaller/CTamberlowDlg.h"

#include <QLabel>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

using namespace corvane::uninstaller;
using corvane::uninstaller::test::InstallationFixture;
using corvane::uninstaller::test::writeFile;

namespace {

// lstat does not follow symlinks, so a link counts as existing even when its target is gone;
// QFileInfo::exists would follow it.
bool exists(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Holds what the last start carried; count shows how many starts happened.
struct StartedCleanup {
    int count = 0;
    CleanupCommand command;
    QProcessEnvironment env;
};

// The dialog's clean-up program is not started: `started` records each start.
void RecordCleanupStarts(CTamberlowDlg &dlg, StartedCleanup &started)
{
    // The lambda captures started by reference, so started must outlive the dialog; it reports
    // each start as succeeded.
    dlg.setCleanupStarter([&started](const CleanupCommand &c, const QProcessEnvironment &env) {
        ++started.count;
        started.command = c;
        started.env = env;
        return true;
    });
}

} // namespace

class TestTamberlowDlg : public QObject {
    Q_OBJECT

private slots:
    void opensWithTheProductName();
    void withoutSetupInfoNothingCanStart();
    void chainRemovesTheInstallation();
    void refusalsAreShownBeforeTheLastMessage();
    void closingBeforeTheStepsRunsNone();
    void recordFilesAreDeletedOnlyWhenTheUserAgrees();
    void isUsableByKeyboard();
};

void TestTamberlowDlg::opensWithTheProductName()
{
    InstallationFixture f;
    CTamberlowDlg dlg(f.locations());
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Uninstall Program"));
    QCOMPARE(dlg.productName(), QStringLiteral("My Product"));
    QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("programsRow"))->text(),
        QStringLiteral("Uninstall My Product Programs"));
    QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("startMenuRow"))->text(),
        QStringLiteral("Uninstall Start Menu Entries"));
    QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("desktopRow"))->text(), QStringLiteral("Uninstall Desktop Icon"));
    // No row is ticked before any step runs, and the uninstall button is the enabled default,
    // which lets isUsableByKeyboard start it with Return.
    for (int row = 0; row < 3; ++row)
        QVERIFY(!dlg.isRowChecked(row));
    auto *button = dlg.findChild<QPushButton *>(QStringLiteral("uninstallButton"));
    QVERIFY(button->isDefault());
    QVERIFY(button->isEnabled());
    QVERIFY(!dlg.windowIcon().isNull());
    QCOMPARE(CheckMarkPicture().size(), QSize(20, 15));
}

void TestTamberlowDlg::withoutSetupInfoNothingCanStart()
{
    InstallationFixture f;
    // Without SetupInfo.txt the button must be disabled, and a label named setupInfoProblem must
    // name the missing file.
    QVERIFY(QFile::remove(f.installation + QStringLiteral("/SetupInfo.txt")));
    CTamberlowDlg dlg(f.locations());
    QVERIFY(!dlg.findChild<QPushButton *>(QStringLiteral("uninstallButton"))->isEnabled());
    auto *problem = dlg.findChild<QLabel *>(QStringLiteral("setupInfoProblem"));
    QVERIFY(problem);
    QVERIFY(problem->text().contains(QStringLiteral("SetupInfo.txt")));
}

void TestTamberlowDlg::chainRemovesTheInstallation()
{
    // The installation folder holds blanks; the clean-up program (here a
    // stand-in file) is copied out of it before it goes.
    InstallationFixture f(QStringLiteral("My Product"), QStringLiteral("My Product Files"));
    QVERIFY(writeFile(f.installation + QStringLiteral("/tamberlow-cleanup"), "#!/bin/sh\n"));
    corvane::ScriptedMessagePresenter messages;
    CTamberlowDlg dlg(f.locations());
    dlg.setTimings({ 1, 1, 1 });
    StartedCleanup started;
    RecordCleanupStarts(dlg, started);
    QSignalSpy ended(&dlg, &CTamberlowDlg::uninstallEnded);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));

    QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("uninstallButton")), Qt::LeftButton);
    // QTRY_ polls the event loop so the timed steps run. Row 0 ticks first, and by the time
    // uninstallEnded fires the other rows are ticked and the dialog is hidden.
    QTRY_VERIFY(dlg.isRowChecked(0));
    QTRY_COMPARE(ended.count(), 1);
    QVERIFY(dlg.isRowChecked(1));
    QVERIFY(dlg.isRowChecked(2));
    QVERIFY(dlg.isHidden());
    // Four steps are counted for the three rows.
    QCOMPARE(dlg.stepsDone(), 4);

    QCOMPARE(messages.messageTexts(), QStringList { QStringLiteral("Removing all traces of My Product") });
    QVERIFY(!exists(f.installation));
    QVERIFY(!exists(f.startMenu));
    QVERIFY(!exists(f.allUsersMenu));
    QVERIFY(!exists(f.desktop + QStringLiteral("/My Product.desktop")));
    QVERIFY(!exists(f.userApplications + QStringLiteral("/My Product.desktop")));
    QVERIFY(!exists(f.settingsFile()));
    QVERIFY(f.canariesAlive());

    QCOMPARE(started.count, 1);
    // The arguments are the installation path split at its blanks. With the folder "My Product
    // Files", the first part ends in "/opt/My", followed by "Product" and "Files".
    QCOMPARE(started.command.arguments,
        (QStringList {
            f.installation.section(QLatin1Char(' '), 0, 0), QStringLiteral("Product"), QStringLiteral("Files") }));
    // The program started is a copy under root()/tmp with a tamberlow- prefix, and it must still
    // exist. Its path is passed again in the environment together with this process's id.
    QVERIFY(started.command.program.startsWith(f.root() + QStringLiteral("/tmp/tamberlow-")));
    QVERIFY(exists(started.command.program));
    QCOMPARE(started.env.value(QString::fromUtf16(kCleanupCopyVariable)), started.command.program);
    QCOMPARE(started.env.value(QString::fromUtf16(kWaitForProcessVariable)),
        QString::number(QCoreApplication::applicationPid()));
}

void TestTamberlowDlg::refusalsAreShownBeforeTheLastMessage()
{
    InstallationFixture f;
    // Settings now name home as the installation and outside as the menu folder, and home is
    // marked too. The dialog is expected to refuse both and keep every canary.
    QVERIFY(f.writeSettings(
        QStringLiteral("[File Location]\nMain Exe File=%1\nStart Menu Programs=%2\n").arg(f.home, f.outside).toUtf8()));
    QVERIFY(InstallationFixture::mark(f.home));
    corvane::ScriptedMessagePresenter messages;
    CTamberlowDlg dlg(f.locations());
    dlg.setTimings({ 1, 1, 1 });
    StartedCleanup started;
    // This starter returns false, so the start counts as failed.
    dlg.setCleanupStarter([&started](const CleanupCommand &c, const QProcessEnvironment &) {
        ++started.count;
        started.command = c;
        return false;
    });
    QSignalSpy ended(&dlg, &CTamberlowDlg::uninstallEnded);
    dlg.show();
    QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("uninstallButton")), Qt::LeftButton);
    QTRY_COMPARE(ended.count(), 1);

    const QStringList texts = messages.messageTexts();
    // One text covers the refusals, naming the home folder once and the marker, followed by the
    // closing message; the settings file must survive.
    QCOMPARE(texts.size(), 2);
    QVERIFY(texts.at(0).contains(QStringLiteral("home folder")));
    QVERIFY(texts.at(0).contains(QStringLiteral("installation marker")));
    QCOMPARE(texts.at(0).count(QStringLiteral("home folder")), 1);
    QCOMPARE(texts.at(1), QStringLiteral("Removing all traces of My Product"));
    QVERIFY(f.canariesAlive());
    QVERIFY(exists(f.settingsFile()));
    // A clean-up program that did not start leaves no copy behind.
    QCOMPARE(started.count, 1);
    QVERIFY(QDir(f.root() + QStringLiteral("/tmp")).isEmpty());
}

void TestTamberlowDlg::closingBeforeTheStepsRunsNone()
{
    InstallationFixture f;
    QVERIFY(writeFile(f.installation + QStringLiteral("/tamberlow-cleanup"), "#!/bin/sh\n"));
    corvane::ScriptedMessagePresenter messages;
    CTamberlowDlg dlg(f.locations());
    // A very long first timing holds the chain before its first step, so the close lands while
    // nothing has run.
    dlg.setTimings({ 3600000, 1, 1 });
    QSignalSpy rejected(&dlg, &QDialog::rejected);
    dlg.show();
    QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("uninstallButton")), Qt::LeftButton);
    dlg.close();
    // Closing rejects the dialog once. No step runs, no message is shown, and no copy of the
    // clean-up program is left in tmp.
    QCOMPARE(rejected.count(), 1);
    QCOMPARE(dlg.stepsDone(), 0);
    QVERIFY(exists(f.installation + QStringLiteral("/Orvik")));
    QVERIFY(messages.messageTexts().isEmpty());
    QVERIFY(QDir(f.root() + QStringLiteral("/tmp")).isEmpty());
}

void TestTamberlowDlg::recordFilesAreDeletedOnlyWhenTheUserAgrees()
{
    InstallationFixture f;
    QVERIFY(writeFile(f.installation + QStringLiteral("/tamberlow-cleanup"), "#!/bin/sh\n"));
    // Two .db files in the installation make the dialog ask before removing anything. The question
    // lists Clinical before Patient, although Patient was written first.
    QVERIFY(writeFile(f.installation + QStringLiteral("/SavedPatientRecords.db"), "BEGIN\n"));
    QVERIFY(writeFile(f.installation + QStringLiteral("/SavedClinicalRecords.db"), "BEGIN\n"));
    corvane::ScriptedMessagePresenter messages;
    CTamberlowDlg dlg(f.locations());
    dlg.setTimings({ 1, 1, 1 });
    StartedCleanup started;
    RecordCleanupStarts(dlg, started);
    QSignalSpy ended(&dlg, &CTamberlowDlg::uninstallEnded);
    dlg.show();
    auto *button = dlg.findChild<QPushButton *>(QStringLiteral("uninstallButton"));

    // No: nothing at all is removed, and the user is told where the records stay.
    const QString question = QStringLiteral("The installation folder %1 holds record files of the practice:\n\n"
                                            "SavedClinicalRecords.db\nSavedPatientRecords.db\n\n"
                                            "Uninstalling My Product deletes them with the program. "
                                            "Delete these records too?")
                                 .arg(f.installation);
    messages.answerNext(corvane::Answer::No);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(messages.questionTexts(), QStringList { question });
    QCOMPARE(messages.messageTexts(),
        QStringList { QStringLiteral("Nothing was removed: the record files stay in %1.\n"
                                     "Move them out of that folder to keep them, then uninstall My Product again.")
                          .arg(f.installation) });
    // Waiting lets any pending timer fire, which shows that No left the chain unstarted and the
    // button enabled for a second try.
    QTest::qWait(20);
    QCOMPARE(dlg.stepsDone(), 0);
    QVERIFY(button->isEnabled());
    QVERIFY(exists(f.installation + QStringLiteral("/SavedPatientRecords.db")));
    QVERIFY(exists(f.startMenu));
    QVERIFY(exists(f.desktop + QStringLiteral("/My Product.desktop")));
    QVERIFY(QDir(f.root() + QStringLiteral("/tmp")).isEmpty());

    // Yes: the records go with the program, and the clean-up program may
    // take what is left of them.
    messages.clear();
    messages.answerNext(corvane::Answer::Yes);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(ended.count(), 1);
    QCOMPARE(messages.questionTexts(), QStringList { question });
    QCOMPARE(messages.messageTexts(), QStringList { QStringLiteral("Removing all traces of My Product") });
    QVERIFY(!exists(f.installation));
    QCOMPARE(started.count, 1);
    // Agreement reaches the clean-up program as kDeleteRecordFilesVariable set to "1".
    QCOMPARE(started.env.value(QString::fromUtf16(kDeleteRecordFilesVariable)), QStringLiteral("1"));
    QVERIFY(f.canariesAlive());
}

void TestTamberlowDlg::isUsableByKeyboard()
{
    InstallationFixture f;
    corvane::ScriptedMessagePresenter messages;
    CTamberlowDlg dlg(f.locations());
    dlg.setTimings({ 1, 1, 1 });
    dlg.setCleanupStarter([](const CleanupCommand &, const QProcessEnvironment &) { return true; });
    QSignalSpy ended(&dlg, &CTamberlowDlg::uninstallEnded);
    dlg.show();
    // The window must be active, not just exposed, since the key press goes to the focused window
    // and Return triggers the default button.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QTest::keyClick(&dlg, Qt::Key_Return);
    QTRY_COMPARE(ended.count(), 1);
    QVERIFY(!exists(f.installation));

    // When TAMBERLOW_SCREENSHOT names a file, the dialog is shown again after the run and saved
    // there as a picture; otherwise nothing is saved.
    const QString shot = QProcessEnvironment::systemEnvironment().value(QStringLiteral("TAMBERLOW_SCREENSHOT"));
    if (!shot.isEmpty()) {
        dlg.show();
        dlg.grab().save(shot);
    }
}

QTEST_MAIN(TestTamberlowDlg)
#include "test_tamberlow_dlg.moc"
