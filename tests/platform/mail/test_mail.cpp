// The hand-off of files to the mail program: arguments, the private
// attachment folder, failures that must be reported, and the mail window
// closer. No real mail program runs: a recording runner stands in for it.
#include "ScriptedMessagePresenter.h"
#include "TestSupport.h"

#include "platform/Settings.h"
#include "platform/mail/MailFromScreen.h"
#include "platform/mail/MailService.h"
#include "platform/mail/MailWindowCloser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QWidget>
#include <QtTest>

#include <sys/stat.h>

using namespace corvane;

namespace {
// Stands in for the mail program: keeps the program and arguments of the latest Start, counts the
// starts, and holds back the completion until the test calls finish, so each test decides when and
// how the program "ends".
class RecordingRunner : public MailProgramRunner {
public:
    // A second Start before finish replaces the held completion, so only the latest hand-off can
    // be finished.
    void Start(const QString &programName, const QStringList &argumentList, Finished finished) override
    {
        program = programName;
        arguments = argumentList;
        pending = std::move(finished);
        ++starts;
    }
    // Needs a Start since the last finish: with no completion held, calling the empty
    // std::function throws std::bad_function_call.
    void finish(int exitCode, const QString &error = QString())
    {
        // The completion is taken out and pending cleared before it runs, so a completion that
        // starts another hand-off stores its new callback without it being wiped afterwards.
        Finished f = std::move(pending);
        pending = nullptr;
        f(exitCode, error);
    }
    QString program;
    QStringList arguments;
    Finished pending;
    int starts = 0;
};

// Permission bits of a path, compared against octal literals such as 0700; -1 when the path cannot
// be examined.
int modeOf(const QString &path)
{
    struct stat st;
    // lstat does not follow links, so a link reports its own mode rather than its target's.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}
} // namespace

class TestMail : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void handsTheFileOverWithTheSubject();
    void nothingWithoutPathOrWindow();
    void programIsASetting();
    void attachmentLeavesOnceTaken();
    void failuresAreReported_data();
    void failuresAreReported();
    void attachmentsArePrivate();
    void leftoversAreCleanedAtStart();
    void unsafeFileNames_data();
    void unsafeFileNames();
    void closerClosesTheMailboxesWindow();
    void closerGivesUpAfterTenChecks();
    void screensShowWhatWentWrong();

private:
    // Made fresh in init and removed in cleanup, so each test gets an empty data folder holding
    // the attachment folder.
    test::TempDataFolder *data_ = nullptr;
    // Shared: the tests also build their own MailService objects on the same runner, so their
    // starts add to the same count.
    std::shared_ptr<RecordingRunner> runner_;
    MailService *service_ = nullptr;
};

void TestMail::init()
{
    data_ = new test::TempDataFolder;
    runner_ = std::make_shared<RecordingRunner>();
    service_ = new MailService(MailAttachmentFolder(data_->path()), runner_);
    // Clears any Mail/Program left by another test, so the program falls back to "xdg-email".
    OpenSettings()->remove(QStringLiteral("Mail"));
}

void TestMail::cleanup()
{
    // The service goes before the data folder that holds its attachment folder; deleting null is
    // harmless when a test has already deleted it.
    delete service_;
    runner_.reset();
    delete data_;
}

void TestMail::handsTheFileOverWithTheSubject()
{
    QString error;
    // An empty path means the write failed; the reason is then in error.
    const QString path = service_->WriteAttachment(QStringLiteral("Note.rtf"), "{\\rtf1 x}", &error);
    QVERIFY2(!path.isEmpty(), qPrintable(error));
    QObject window;
    QList<MailResult> results;
    QVERIFY(service_->SendMailAttachment(&window, path, QStringLiteral("Formatted SOAP Note for A B attached."),
        [&](const MailResult &r) { results.append(r); }));
    QCOMPARE(runner_->program, QStringLiteral("xdg-email"));
    // The subject comes before the attachment, each as its own argument, so spaces in the subject
    // need no quoting.
    QCOMPARE(runner_->arguments,
        (QStringList { QStringLiteral("--subject"), QStringLiteral("Formatted SOAP Note for A B attached."),
            QStringLiteral("--attach"), path }));
    // Exit code 0 gives exactly one result, ok, with no message.
    runner_->finish(0);
    QCOMPARE(results.size(), 1);
    QVERIFY(results.first().ok);
    QVERIFY(results.first().message.isEmpty());
    // Not read yet (a mail program already running reads it when the message
    // is sent): it stays.
    QVERIFY(QFile::exists(path));

    // An empty subject is left out rather than passed empty.
    QVERIFY(service_->SendMailAttachment(&window, path, QString()));
    // No completion is passed here, so only the arguments are checked.
    QCOMPARE(runner_->arguments, (QStringList { QStringLiteral("--attach"), path }));
}

// The attachment leaves the folder once the mail program has ended and the
// file has been read, in either order; unread, it waits for the next start.
void TestMail::attachmentLeavesOnceTaken()
{
    QString error;
    QObject window;
    const QString later = service_->WriteAttachment(QStringLiteral("Later.rtf"), "{\\rtf1 later}", &error);
    QVERIFY(service_->SendMailAttachment(&window, later, QStringLiteral("s")));
    runner_->finish(0);
    // Gives the event loop time, so a removal that would have happened after the program ended
    // would show; the file must still be there.
    QTest::qWait(20);
    QVERIFY(QFile::exists(later));
    // Another program reads it (a running mail program sending the message).
    QProcess reader;
    // A separate process reads the file, as a running mail program would when it sends the
    // message.
    reader.start(QStringLiteral("cat"), { later });
    QVERIFY(reader.waitForFinished());
    QCOMPARE(reader.readAllStandardOutput(), QByteArray("{\\rtf1 later}"));
    // Polls, because the read is noticed asynchronously and the removal follows it.
    QTRY_VERIFY(!QFile::exists(later));

    const QString during = service_->WriteAttachment(QStringLiteral("During.rtf"), "{\\rtf1 during}", &error);
    QVERIFY(service_->SendMailAttachment(&window, during, QStringLiteral("s")));
    // Read while the hand-off is still pending, before the program has ended.
    QCOMPARE(test::ReadAll(during), QByteArray("{\\rtf1 during}"));
    QVERIFY(QFile::exists(during));
    runner_->finish(0);
    // Already read, so ending the program removes the file at once, with no wait.
    QVERIFY(!QFile::exists(during));

    const QString unread = service_->WriteAttachment(QStringLiteral("Unread.rtf"), "x", &error);
    QVERIFY(service_->SendMailAttachment(&window, unread, QStringLiteral("s")));
    runner_->finish(0);
    // Deleted with the file unread: the file is left for the next start to clean, and setting null
    // keeps cleanup from deleting it twice.
    delete service_;
    service_ = nullptr;
    QTest::qWait(20);
    QVERIFY(QFile::exists(unread));
}

void TestMail::nothingWithoutPathOrWindow()
{
    QObject window;
    QVERIFY(!service_->SendMailAttachment(&window, QString(), QStringLiteral("s")));
    // QPointer turns null once its object is deleted, so the call below gets a window that is
    // gone.
    auto *gone = new QObject;
    const QPointer<QObject> pointer(gone);
    delete gone;
    QVERIFY(!service_->SendMailAttachment(pointer, QStringLiteral("/tmp/x.rtf"), QStringLiteral("s")));
    // Neither refusal reaches the runner.
    QCOMPARE(runner_->starts, 0);
}

void TestMail::programIsASetting()
{
    OpenSettings()->setValue(QStringLiteral("Mail/Program"), QStringLiteral("/opt/mail/compose"));
    QCOMPARE(MailService::MailProgram(), QStringLiteral("/opt/mail/compose"));
    QObject window;
    // The path is never written; the hand-off still starts, with the program taken from the
    // setting.
    QVERIFY(service_->SendMailAttachment(&window, QStringLiteral("/tmp/a.rtf"), QStringLiteral("s")));
    QCOMPARE(runner_->program, QStringLiteral("/opt/mail/compose"));
    OpenSettings()->remove(QStringLiteral("Mail"));
    // With the setting removed, the default program name returns.
    QCOMPARE(MailService::MailProgram(), QStringLiteral("xdg-email"));
}

// Each row maps how the mail program ended to the text the user is shown; the start error is
// quoted inside the first message.
void TestMail::failuresAreReported_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("startError");
    QTest::addColumn<QString>("message");
    QTest::newRow("not installed")
        << -1 << QStringLiteral("execvp: No such file or directory")
        << QStringLiteral("The mail program \"xdg-email\" could not be started (execvp: No such file or "
                          "directory), so nothing was sent. Install a mail program, or name one in the "
                          "settings (section \"Mail\", key \"Program\").");
    // Exit codes 3 and 4 share one message, while any other code, such as 1, has its number shown
    // in the message.
    const QString none = QStringLiteral("No mail program is set up on this computer: \"xdg-email\" found none "
                                        "to prepare the message, so nothing was sent. Set up a desktop e-mail "
                                        "program, or name one in the settings (section \"Mail\", key "
                                        "\"Program\").");
    QTest::newRow("no mail program") << 3 << QString() << none;
    QTest::newRow("action failed") << 4 << QString() << none;
    QTest::newRow("other") << 1 << QString()
                           << QStringLiteral("The mail program \"xdg-email\" could not prepare the message "
                                             "(error 1), so nothing was sent. Another one can be named in the "
                                             "settings (section \"Mail\", key \"Program\").");
}

void TestMail::failuresAreReported()
{
    QFETCH(int, exitCode);
    QFETCH(QString, startError);
    QFETCH(QString, message);
    QString error;
    const QString path = service_->WriteAttachment(QStringLiteral("Note.rtf"), "x", &error);
    QObject window;
    MailResult result;
    // Preset to true, so the check below proves the completion ran and reported failure.
    result.ok = true;
    QVERIFY(service_->SendMailAttachment(&window, path, QStringLiteral("s"), [&](const MailResult &r) { result = r; }));
    runner_->finish(exitCode, startError);
    QVERIFY(!result.ok);
    QCOMPARE(result.message, message);
    // On failure the attachment is removed at once instead of waiting to be read.
    QVERIFY(!QFile::exists(path)); // nothing will read it
}

void TestMail::attachmentsArePrivate()
{
    QString error;
    const QString path
        = service_->WriteAttachment(QStringLiteral("Patient Record for A B1234567 .rtf"), "{\\rtf1 secret}", &error);
    QVERIFY2(!path.isEmpty(), qPrintable(error));
    QCOMPARE(QFileInfo(path).absolutePath(), service_->AttachmentFolder());
    QCOMPARE(modeOf(service_->AttachmentFolder()), 0700);
    QCOMPARE(modeOf(path), 0600);
    QCOMPARE(test::ReadAll(path), QByteArray("{\\rtf1 secret}"));

    // A folder made readable by others is made private again; a link in its
    // place is refused.
    ::chmod(QFile::encodeName(service_->AttachmentFolder()).constData(), 0755);
    // The next write puts the folder back to 0700 after it was opened to 0755.
    QVERIFY(!service_->WriteAttachment(QStringLiteral("b.rtf"), "b", &error).isEmpty());
    QCOMPARE(modeOf(service_->AttachmentFolder()), 0700);

    const QString elsewhere = data_->file(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    const QString linked = data_->file(QStringLiteral("linked"));
    // A link stands where the folder would be, pointing at a real folder elsewhere.
    QVERIFY(QFile::link(elsewhere, linked));
    MailService viaLink(linked, runner_);
    QVERIFY(viaLink.WriteAttachment(QStringLiteral("c.rtf"), "c", &error).isEmpty());
    // Refused with a reason, and nothing is written through the link.
    QVERIFY(error.contains(QStringLiteral("not a private folder")));
    QVERIFY(QDir(elsewhere).isEmpty());
}

void TestMail::leftoversAreCleanedAtStart()
{
    QString error;
    const QString a = service_->WriteAttachment(QStringLiteral("a.rtf"), "a", &error);
    // A hidden name is also removed by the cleaning below.
    const QString b = service_->WriteAttachment(QStringLiteral(".hidden"), "b", &error);
    QVERIFY(QFile::exists(a) && QFile::exists(b));
    QVERIFY(CleanMailAttachmentFolder(service_->AttachmentFolder(), &error));
    QVERIFY(!QFile::exists(a));
    QVERIFY(!QFile::exists(b));
    // A folder that was never made counts as already clean.
    QVERIFY(CleanMailAttachmentFolder(data_->file(QStringLiteral("never-made")), &error));
}

// Worked names: each '/' becomes '-', a newline becomes '-', a name of only dots becomes
// "attachment", and 300 x's plus ".rtf" (304 characters) is cut to 251 x's plus ".rtf", 255 in
// all, keeping the extension.
void TestMail::unsafeFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");
    QTest::newRow("plain") << QStringLiteral("Patient Record for A B12345678.rtf")
                           << QStringLiteral("Patient Record for A B12345678.rtf");
    QTest::newRow("separator") << QStringLiteral("Patient Record for ../../etc/x 1234567 .rtf")
                               << QStringLiteral("Patient Record for ..-..-etc-x 1234567 .rtf");
    QTest::newRow("control") << QStringLiteral("a\nb.rtf") << QStringLiteral("a-b.rtf");
    QTest::newRow("dots") << QStringLiteral("..") << QStringLiteral("attachment");
    QTest::newRow("long") << QString(300, u'x') + QStringLiteral(".rtf") << QString(251, u'x') + QStringLiteral(".rtf");
}

void TestMail::unsafeFileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, safe);
    QCOMPARE(SafeAttachmentFileName(name), safe);
    QString error;
    // Every row, even ".." or a path with separators, is written inside the attachment folder and
    // nowhere else.
    const QString path = service_->WriteAttachment(name, "x", &error);
    QVERIFY2(!path.isEmpty(), qPrintable(error));
    QCOMPARE(QFileInfo(path).absolutePath(), service_->AttachmentFolder());
}

void TestMail::closerClosesTheMailboxesWindow()
{
    QWidget mailboxes;
    // Only this title is to be closed; the "Inbox" window must stay open.
    mailboxes.setWindowTitle(QStringLiteral("Mailboxes"));
    QWidget other;
    other.setWindowTitle(QStringLiteral("Inbox"));
    other.show();
    QObject owner;
    MailWindowCloser closer(&owner);
    QSignalSpy done(&closer, &MailWindowCloser::finished);
    closer.Start();
    // Two intervals pass with no matching window, and the closer must still be checking.
    QTest::qWait(2 * MailWindowCloser::kIntervalMs + 50);
    QVERIFY(closer.IsRunning());
    mailboxes.show(); // the mail program's window turns up later
    QTRY_COMPARE(done.size(), 1);
    // finished(true) reports that a window was closed.
    QCOMPARE(done.first().first().toBool(), true);
    QVERIFY(!mailboxes.isVisible());
    QVERIFY(other.isVisible());
    QVERIFY(!closer.IsRunning());
}

void TestMail::closerGivesUpAfterTenChecks()
{
    QObject owner;
    int checks = 0;
    // The injected function counts each call; the test needs exactly ten before finished(false)
    // gives up.
    MailWindowCloser closer(&owner, [&checks](const QString &title) {
        ++checks;
        return title != QStringLiteral("Mailboxes");
    });
    QSignalSpy done(&closer, &MailWindowCloser::finished);
    closer.Start();
    // The timeout leaves room for all ten checks to run.
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 5000);
    QCOMPARE(done.first().first().toBool(), false);
    QCOMPARE(checks, 10);
    QCOMPARE(closer.ChecksDone(), 10);
}

void TestMail::screensShowWhatWentWrong()
{
    ScriptedMessagePresenter messages;
    QWidget window;
    QString attachment = QStringLiteral("earlier.rtf");
    // Filled with earlier values so the test can tell whether the screen replaced them.
    QString subject = QStringLiteral("earlier");

    // Handed off: the screen remembers the attachment and the subject, and
    // shows the mail program's failure when it comes.
    QVERIFY(EmailDocumentFromScreen(*service_, &window, QStringLiteral("Invoice.rtf"), "{\\rtf1 x}",
        QStringLiteral("Invoice attached."), { &attachment, &subject }));
    // The attachment keeps the given file name inside the attachment folder and is the last
    // argument passed.
    QCOMPARE(attachment, QDir(service_->AttachmentFolder()).filePath(QStringLiteral("Invoice.rtf")));
    QCOMPARE(subject, QStringLiteral("Invoice attached."));
    QCOMPARE(runner_->arguments.last(), attachment);
    QVERIFY(messages.messages.isEmpty());
    // The exit code 1 failure reaches the user through the message presenter, with the same text
    // FailureMessage builds.
    runner_->finish(1);
    QCOMPARE(messages.messageTexts(),
        QStringList { MailService::FailureMessage(QStringLiteral("xdg-email"), 1, QString()) });

    // Not written (the folder's place is taken by a file): the reason is
    // shown, nothing is started and the last e-mail stays as it was.
    messages.clear();
    // A plain file where the folder should be makes every write fail.
    const QString blocked = data_->file(QStringLiteral("blocked"));
    QVERIFY(test::WriteAll(blocked, "x"));
    MailService unwritable(blocked, runner_);
    QString error;
    // A direct write captures the exact reason the screen is expected to show.
    QVERIFY(unwritable.WriteAttachment(QStringLiteral("probe.rtf"), "x", &error).isEmpty());
    const int starts = runner_->starts;
    QVERIFY(!EmailDocumentFromScreen(unwritable, &window, QStringLiteral("Invoice.rtf"), "{\\rtf1 x}",
        QStringLiteral("Another."), { &attachment, &subject }));
    QCOMPARE(messages.messageTexts(), QStringList { error });
    QCOMPARE(runner_->starts, starts);
    // The failed hand-off leaves the earlier subject unchanged.
    QCOMPARE(subject, QStringLiteral("Invoice attached."));
}

QTEST_MAIN(TestMail)
#include "test_mail.moc"
