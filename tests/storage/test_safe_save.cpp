#include "TestSupport.h"

#include "storage/SafeSave.h"
#include "storage/SystemCalls.h"
#include "storage/TaggedRecordFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvane;
using corvane::test::ReadAll;
using corvane::test::WriteAll;

namespace {
// Makes the n-th system call of a save fail, either once or from then on,
// the way SQLite tests its commits.
class FailingCalls : public SystemCalls {
public:
    FailingCalls() { SystemCalls::setInstance(this); }
    ~FailingCalls() override { SystemCalls::setInstance(nullptr); }

    int failAt = 0;
    bool persistent = false;
    int shortWrites = 0; // writes that move only a few bytes
    QStringList calls;

    int open(const char *path, int flags, mode_t mode) override
    {
        return fails("open", EACCES) ? -1 : SystemCalls::open(path, flags, mode);
    }
    ssize_t write(int fd, const void *bytes, size_t count) override
    {
        if (fails("write", ENOSPC))
            return -1;
        if (shortWrites > 0 && count > 3) {
            --shortWrites;
            count = 3;
        }
        return SystemCalls::write(fd, bytes, count);
    }
    int fchmod(int fd, mode_t mode) override { return fails("fchmod", EPERM) ? -1 : SystemCalls::fchmod(fd, mode); }
    int fsync(int fd) override { return fails("fsync", EIO) ? -1 : SystemCalls::fsync(fd); }
    int close(int fd) override
    {
        // A failing close still releases the descriptor, as on Linux.
        const bool fail = fails("close", EIO);
        const int rc = SystemCalls::close(fd);
        if (fail) {
            errno = EIO;
            return -1;
        }
        return rc;
    }
    int link(const char *from, const char *to) override
    {
        return fails("link", EIO) ? -1 : SystemCalls::link(from, to);
    }
    int rename(const char *from, const char *to) override
    {
        return fails("rename", EIO) ? -1 : SystemCalls::rename(from, to);
    }
    int unlink(const char *path) override { return fails("unlink", EIO) ? -1 : SystemCalls::unlink(path); }

private:
    bool fails(const char *name, int error)
    {
        calls.append(QLatin1String(name));
        const int n = int(calls.size());
        if (failAt > 0 && (n == failAt || (persistent && n > failAt))) {
            errno = error;
            return true;
        }
        return false;
    }
};

const QStringList kCallsOverOldFile
    = { QStringLiteral("open"), QStringLiteral("fchmod"), QStringLiteral("write"), QStringLiteral("fsync"),
          QStringLiteral("close"), QStringLiteral("link"), QStringLiteral("rename"), QStringLiteral("open"),
          QStringLiteral("fsync"), QStringLiteral("close"), QStringLiteral("open"), QStringLiteral("unlink") };
const QStringList kCallsForNewFile = { QStringLiteral("open"), QStringLiteral("fchmod"), QStringLiteral("write"),
    QStringLiteral("fsync"), QStringLiteral("close"), QStringLiteral("rename"), QStringLiteral("open"),
    QStringLiteral("fsync"), QStringLiteral("close") };

int errorOf(const QString &call)
{
    if (call == QLatin1String("write"))
        return ENOSPC;
    if (call == QLatin1String("fchmod"))
        return EPERM;
    if (call == QLatin1String("open"))
        return EACCES;
    return EIO;
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}
} // namespace

class TestSafeSave : public QObject {
    Q_OBJECT

private slots:
    void callSequence_data();
    void callSequence();
    void eachCallFails_data();
    void eachCallFails();
    void shortWritesStillSave();
    void ownerOnlyWhateverTheUmask_data();
    void ownerOnlyWhateverTheUmask();
    void recordFileKeepsOldOnFailure();
    void errorTexts_data();
    void errorTexts();
    void linkIsSavedThrough_data();
    void linkIsSavedThrough();
    void leftoversRemovedAtStart();
    void killedSaveLeavesNothingAfterStart_data();
    void killedSaveLeavesNothingAfterStart();
    void foldersOwnerOnlyWhateverTheUmask();
    void severalFilesCallSequence();
    void severalFilesAllOrNothing_data();
    void severalFilesAllOrNothing();
    void severalFilesSavedThroughLinks();
    void noWayBackKeepsTheNewFile();
    void oldFilesAreReleased();
};

void TestSafeSave::callSequence_data()
{
    QTest::addColumn<bool>("withOld");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("over an old file") << true << kCallsOverOldFile;
    QTest::newRow("new file") << false << kCallsForNewFile;
}

// The failure table below relies on this exact order of calls.
void TestSafeSave::callSequence()
{
    QFETCH(bool, withOld);
    QFETCH(QStringList, expected);
    test::TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("SavedPatientRecords.db"));
    if (withOld)
        QVERIFY(WriteAll(path, "old"));
    FailingCalls calls;
    QVERIFY(SaveFileSafely(path, "new contents", test::Presented()));
    QCOMPARE(calls.calls, expected);
    QCOMPARE(ReadAll(path), QByteArray("new contents"));
    QCOMPARE(filesIn(folder.path()), QStringList { QStringLiteral("SavedPatientRecords.db") });
}

void TestSafeSave::eachCallFails_data()
{
    QTest::addColumn<bool>("withOld");
    QTest::addColumn<int>("failAt");
    QTest::addColumn<bool>("persistent");
    for (bool withOld : { true, false }) {
        const QStringList &seq = withOld ? kCallsOverOldFile : kCallsForNewFile;
        for (int i = 1; i <= seq.size(); ++i) {
            for (bool persistent : { false, true }) {
                QTest::addRow("%s call %d %s %s", withOld ? "old" : "new", i, qPrintable(seq.at(i - 1)),
                    persistent ? "from then on" : "once")
                    << withOld << i << persistent;
            }
        }
    }
}

void TestSafeSave::eachCallFails()
{
    QFETCH(bool, withOld);
    QFETCH(int, failAt);
    QFETCH(bool, persistent);
    const QStringList &seq = withOld ? kCallsOverOldFile : kCallsForNewFile;
    const QString call = seq.at(failAt - 1);
    const int renameAt = int(seq.indexOf(QStringLiteral("rename"))) + 1;
    // After the folder is synced nothing can be lost: closing it and removing
    // the old file's second name are tidying only.
    const bool tidyingOnly = failAt >= renameAt + 3;

    test::TempDataFolder folder;
    ScriptedMessagePresenter messages;
    const QString path = folder.file(QStringLiteral("SavedClinicalRecords.db"));
    const QByteArray oldBytes("BEGIN\n         3abcEND\n");
    const QByteArray newBytes(100000, 'n');
    if (withOld)
        QVERIFY(WriteAll(path, oldBytes));

    bool saved = false;
    {
        FailingCalls calls;
        calls.failAt = failAt;
        calls.persistent = persistent;
        saved = SaveFileSafely(path, newBytes, test::Presented());
    }

    if (tidyingOnly) {
        QVERIFY(saved);
        QCOMPARE(ReadAll(path), newBytes);
        QVERIFY(messages.messages.isEmpty());
        return;
    }
    QVERIFY(!saved);
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages.first().caption, QStringLiteral("Important Message"));
    QCOMPARE(messages.messageTexts().first(),
        failAt == 1 ? QStringLiteral("Cannot open file %1").arg(path) : SaveErrorMessage(errorOf(call), path));
    QVERIFY(messages.messageTexts().first().startsWith(
        failAt == 1 ? QStringLiteral("Cannot open file ") : QStringLiteral("Error code: %1\n").arg(errorOf(call))));

    const bool rollbackImpossible = persistent && failAt > renameAt;
    if (!rollbackImpossible) {
        if (withOld)
            QCOMPARE(ReadAll(path), oldBytes);
        else
            QVERIFY(!QFileInfo::exists(path));
        if (!persistent) {
            // Nothing is left behind.
            QCOMPARE(filesIn(folder.path()).size(), withOld ? 1 : 0);
        }
        return;
    }
    // Every later call failing too, the old file cannot be put back: the
    // folder then holds the complete new file and the old one beside it.
    QCOMPARE(ReadAll(path), newBytes);
    if (withOld) {
        bool oldKept = false;
        for (const QString &name : filesIn(folder.path()))
            oldKept = oldKept || ReadAll(folder.file(name)) == oldBytes;
        QVERIFY(oldKept);
    }
}

void TestSafeSave::shortWritesStillSave()
{
    test::TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("a.db"));
    FailingCalls calls;
    calls.shortWrites = 5;
    QVERIFY(SaveFileSafely(path, "0123456789abcdefghij", test::Presented()));
    QCOMPARE(ReadAll(path), QByteArray("0123456789abcdefghij"));
}

void TestSafeSave::ownerOnlyWhateverTheUmask_data()
{
    QTest::addColumn<int>("mask");
    QTest::newRow("open umask") << 0;
    QTest::newRow("usual umask") << 022;
    QTest::newRow("tight umask") << 077;
}

void TestSafeSave::ownerOnlyWhateverTheUmask()
{
    QFETCH(int, mask);
    test::TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("SavedPatientRecords.db"));
    QVERIFY(WriteAll(path, "old"));
    ::chmod(QFile::encodeName(path).constData(), 0666);
    const mode_t previous = ::umask(mode_t(mask));
    const bool saved = SaveFileSafely(path, "new", test::Presented());
    ::umask(previous);
    QVERIFY(saved);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0600);
}

void TestSafeSave::recordFileKeepsOldOnFailure()
{
    test::TempDataFolder folder;
    ScriptedMessagePresenter messages;
    const QString path = folder.file(QStringLiteral("SavedAppointments.txt"));
    QVERIFY(WriteTaggedRecordFile(path, QList<TaggedRecord> { QStringList { "a", "b" } }, test::Presented()));
    const QByteArray before = ReadAll(path);
    FailingCalls calls;
    calls.failAt = 3; // the write
    QVERIFY(!WriteTaggedRecordFile(path, QList<TaggedRecord> { QStringList { "c", "d" } }, test::Presented()));
    QCOMPARE(ReadAll(path), before);
    QCOMPARE(messages.messageTexts(),
        QStringList { QStringLiteral("Error code: 28\nThe disk is full: free some space, then save again.") });
}

void TestSafeSave::errorTexts_data()
{
    QTest::addColumn<int>("errorNumber");
    QTest::addColumn<QString>("expected");
    const QString file = QStringLiteral("/data/SavedPatientRecords.db");
    QTest::newRow("disk full") << 28
                               << QStringLiteral("Error code: 28\nThe disk is full: free some space, then save again.");
    QTest::newRow("disk error")
        << 5
        << QStringLiteral("Error code: 5\nThe disk reported an error while %1 was being saved. The disk may be "
                          "failing: copy the data folder to another disk, then save again.")
               .arg(file);
    QTest::newRow("permission")
        << 13
        << QStringLiteral("Error code: 13\nPermission was refused for %1: it or its folder is not writable by "
                          "you. Give yourself write permission, then save again.")
               .arg(file);
    QTest::newRow("read-only disk")
        << 30
        << QStringLiteral("Error code: 30\nThe disk that holds %1 is read-only: make it writable, then save again.")
               .arg(file);
    QTest::newRow("anything else") << 75 << QStringLiteral("Error code: 75\n");
}

void TestSafeSave::errorTexts()
{
    QFETCH(int, errorNumber);
    QFETCH(QString, expected);
    QCOMPARE(SaveErrorMessage(errorNumber, QStringLiteral("/data/SavedPatientRecords.db")), expected);
}

void TestSafeSave::linkIsSavedThrough_data()
{
    QTest::addColumn<bool>("relative");
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("absolute link") << false << true;
    QTest::newRow("relative link") << true << true;
    QTest::newRow("link to a file not there yet") << false << false;
}

void TestSafeSave::linkIsSavedThrough()
{
    QFETCH(bool, relative);
    QFETCH(bool, targetExists);
    test::TempDataFolder folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("records")));
    const QString target = folder.file(QStringLiteral("records/patients.db"));
    const QString link = folder.file(QStringLiteral("SavedPatientRecords.db"));
    if (targetExists)
        QVERIFY(WriteAll(target, "old"));
    QVERIFY(QFile::link(relative ? QStringLiteral("records/patients.db") : target, link));
    QString error;
    QVERIFY2(SaveFileSafely(link, QByteArray("new"), &error), qPrintable(error));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadAll(target), QByteArray("new"));
    QCOMPARE(filesIn(folder.file(QStringLiteral("records"))), QStringList { QStringLiteral("patients.db") });
    QCOMPARE(filesIn(folder.path()), QStringList { QStringLiteral("SavedPatientRecords.db") });
}

void TestSafeSave::leftoversRemovedAtStart()
{
    test::TempDataFolder folder;
    QTemporaryDir elsewhere;
    const QStringList kept = { QStringLiteral(".orvik.lock"), QStringLiteral("SavedAppointments.txt"),
        QStringLiteral("SavedPatientRecords.db"), QStringLiteral("notes.saving-0000abcd") };
    for (const QString &name : kept)
        QVERIFY(WriteAll(folder.file(name), "keep"));
    const QStringList stray = { QStringLiteral(".SavedPatientRecords.db.saving-0123abcd"),
        QStringLiteral(".SavedPatientRecords.db.previous-89abcdef"),
        QStringLiteral(".SavedAppointments.txt.saving-00000000") };
    for (const QString &name : stray)
        QVERIFY(WriteAll(folder.file(name), "an old full copy"));
    // A record file kept elsewhere through a link is saved beside its target.
    QVERIFY(WriteAll(elsewhere.filePath(QStringLiteral("clinical.db")), "keep"));
    QVERIFY(WriteAll(elsewhere.filePath(QStringLiteral(".clinical.db.previous-0badcafe")), "old"));
    QVERIFY(WriteAll(elsewhere.filePath(QStringLiteral(".unrelated.db.previous-0badcafe")), "not ours"));
    QVERIFY(QFile::link(
        elsewhere.filePath(QStringLiteral("clinical.db")), folder.file(QStringLiteral("SavedClinicalRecords.db"))));

    const QStringList removed = RemoveLeftoverSaveFiles(folder.path());
    QCOMPARE(removed.size(), 4);
    QStringList expected = kept;
    expected.append(QStringLiteral("SavedClinicalRecords.db"));
    expected.sort();
    QCOMPARE(filesIn(folder.path()), expected);
    QCOMPARE(filesIn(elsewhere.path()),
        (QStringList { QStringLiteral(".unrelated.db.previous-0badcafe"), QStringLiteral("clinical.db") }));
}

namespace {
// Ends the process in the middle of a save, at the n-th system call, as a
// crash or a kill would.
class DyingCalls : public SystemCalls {
public:
    explicit DyingCalls(int dieAt)
        : dieAt_(dieAt)
    {
        SystemCalls::setInstance(this);
    }
    ~DyingCalls() override { SystemCalls::setInstance(nullptr); }
    int open(const char *path, int flags, mode_t mode) override
    {
        return step() ? SystemCalls::open(path, flags, mode) : -1;
    }
    ssize_t write(int fd, const void *bytes, size_t count) override
    {
        // Half the bytes reach the file before the end.
        if (calls_ + 1 == dieAt_)
            SystemCalls::write(fd, bytes, count / 2);
        return step() ? SystemCalls::write(fd, bytes, count) : -1;
    }
    int fchmod(int fd, mode_t mode) override { return step() ? SystemCalls::fchmod(fd, mode) : -1; }
    int fsync(int fd) override { return step() ? SystemCalls::fsync(fd) : -1; }
    int close(int fd) override { return step() ? SystemCalls::close(fd) : -1; }
    int link(const char *from, const char *to) override { return step() ? SystemCalls::link(from, to) : -1; }
    int rename(const char *from, const char *to) override { return step() ? SystemCalls::rename(from, to) : -1; }
    int unlink(const char *path) override { return step() ? SystemCalls::unlink(path) : -1; }

private:
    bool step()
    {
        if (++calls_ == dieAt_)
            ::_exit(0);
        return true;
    }
    int dieAt_;
    int calls_ = 0;
};
} // namespace

// A save killed at any step leaves the record file whole (old or new), and
// what it leaves beside it is removed at the next start.
void TestSafeSave::killedSaveLeavesNothingAfterStart_data()
{
    QTest::addColumn<int>("dieAt");
    for (int i = 1; i <= kCallsOverOldFile.size(); ++i)
        QTest::addRow("killed at call %d %s", i, qPrintable(kCallsOverOldFile.at(i - 1))) << i;
}

void TestSafeSave::killedSaveLeavesNothingAfterStart()
{
    QFETCH(int, dieAt);
    test::TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("SavedPatientRecords.db"));
    const QByteArray oldBytes(5000, 'o');
    const QByteArray newBytes(100000, 'n');
    QVERIFY(WriteAll(path, oldBytes));
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        DyingCalls dying(dieAt);
        SaveFileSafely(path, newBytes, nullptr);
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    const QByteArray now = ReadAll(path);
    QVERIFY(now == oldBytes || now == newBytes);
    RemoveLeftoverSaveFiles(folder.path());
    QCOMPARE(filesIn(folder.path()), QStringList { QStringLiteral("SavedPatientRecords.db") });
    QCOMPARE(ReadAll(path), now);
}

void TestSafeSave::foldersOwnerOnlyWhateverTheUmask()
{
    test::TempDataFolder folder;
    const QString deep = folder.file(QStringLiteral("a/b/Corvane"));
    const mode_t previous = ::umask(0);
    const bool made = MakeOwnerOnlyFolders(deep);
    ::umask(previous);
    QVERIFY(made);
    for (const QString &dir : { folder.file(QStringLiteral("a")), folder.file(QStringLiteral("a/b")), deep }) {
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(dir).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);
    }
}

namespace {
const QStringList kCallsForTwoOldFiles = { QStringLiteral("open"), QStringLiteral("fchmod"), QStringLiteral("write"),
    QStringLiteral("fsync"), QStringLiteral("close"), QStringLiteral("open"), QStringLiteral("fchmod"),
    QStringLiteral("write"), QStringLiteral("fsync"), QStringLiteral("close"), QStringLiteral("link"),
    QStringLiteral("rename"), QStringLiteral("link"), QStringLiteral("rename"), QStringLiteral("open"),
    QStringLiteral("fsync"), QStringLiteral("close"), QStringLiteral("open"), QStringLiteral("unlink"),
    QStringLiteral("open"), QStringLiteral("unlink") };

QList<SaveFileStep> twoSteps(
    const QString &first, const QByteArray &firstBytes, const QString &second, const QByteArray &secondBytes)
{
    auto step = [](const QString &path, const QByteArray &bytes) {
        SaveFileStep s;
        s.path = path;
        s.produce = [bytes](SaveSink &sink) { return sink.write(bytes.constData(), bytes.size()); };
        return s;
    };
    return { step(first, firstBytes), step(second, secondBytes) };
}
} // namespace

// The failure table below relies on this exact order of calls: both new
// files complete before either old one is replaced.
void TestSafeSave::severalFilesCallSequence()
{
    test::TempDataFolder folder;
    const QString a = folder.file(QStringLiteral("SavedPatientRecords.db"));
    const QString b = folder.file(QStringLiteral("SavedClinicalRecords.db"));
    QVERIFY(WriteAll(a, "old a"));
    QVERIFY(WriteAll(b, "old b"));
    FailingCalls calls;
    QVERIFY(SaveFilesSafely(twoSteps(a, "new a", b, "new b"), test::Presented()));
    QCOMPARE(calls.calls, kCallsForTwoOldFiles);
    QCOMPARE(ReadAll(a), QByteArray("new a"));
    QCOMPARE(ReadAll(b), QByteArray("new b"));
    QCOMPARE(filesIn(folder.path()).size(), 2);
}

void TestSafeSave::severalFilesAllOrNothing_data()
{
    QTest::addColumn<int>("failAt");
    QTest::addColumn<bool>("persistent");
    for (int i = 1; i <= kCallsForTwoOldFiles.size(); ++i) {
        for (bool persistent : { false, true }) {
            QTest::addRow(
                "call %d %s %s", i, qPrintable(kCallsForTwoOldFiles.at(i - 1)), persistent ? "from then on" : "once")
                << i << persistent;
        }
    }
}

// Whichever call fails, the next reading finds both files old or both new.
void TestSafeSave::severalFilesAllOrNothing()
{
    QFETCH(int, failAt);
    QFETCH(bool, persistent);
    const int firstRename = 12;
    const bool tidyingOnly = failAt >= 17; // the folder is synced by then

    test::TempDataFolder folder;
    ScriptedMessagePresenter messages;
    const QString a = folder.file(QStringLiteral("SavedPatientRecords.db"));
    const QString b = folder.file(QStringLiteral("SavedClinicalRecords.db"));
    const QByteArray oldA("old patients");
    const QByteArray oldB("old clinicals");
    const QByteArray newA(70000, 'a');
    const QByteArray newB(90000, 'b');
    QVERIFY(WriteAll(a, oldA));
    QVERIFY(WriteAll(b, oldB));

    bool saved = false;
    {
        FailingCalls calls;
        calls.failAt = failAt;
        calls.persistent = persistent;
        saved = SaveFilesSafely(twoSteps(a, newA, b, newB), test::Presented());
    }
    if (tidyingOnly) {
        QVERIFY(saved);
        QCOMPARE(ReadAll(a), newA);
        QCOMPARE(ReadAll(b), newB);
        QVERIFY(messages.messages.isEmpty());
        return;
    }
    QVERIFY(!saved);
    QCOMPARE(messages.messages.size(), 1);
    const QString call = kCallsForTwoOldFiles.at(failAt - 1);
    if (failAt == 1 || failAt == 6)
        QCOMPARE(messages.messageTexts().first(), QStringLiteral("Cannot open file %1").arg(failAt == 1 ? a : b));
    else
        QVERIFY(messages.messageTexts().first().startsWith(QStringLiteral("Error code: %1\n").arg(errorOf(call))));

    if (persistent && failAt > firstRename) {
        // Every later call failing too, a file already replaced cannot be
        // put back; its old contents are still in the folder under a
        // second name.
        for (const QByteArray &old : { oldA, oldB }) {
            bool kept = false;
            for (const QString &name : filesIn(folder.path()))
                kept = kept || ReadAll(folder.file(name)) == old;
            QVERIFY(kept);
        }
        return;
    }
    QCOMPARE(ReadAll(a), oldA);
    QCOMPARE(ReadAll(b), oldB);
    if (!persistent)
        QCOMPARE(filesIn(folder.path()),
            (QStringList { QStringLiteral("SavedClinicalRecords.db"), QStringLiteral("SavedPatientRecords.db") }));
}

// Files that change together may be links into another folder: each
// target is replaced, each link stays, nothing is left beside either.
void TestSafeSave::severalFilesSavedThroughLinks()
{
    test::TempDataFolder folder;
    QTemporaryDir elsewhere;
    const QString targetA = elsewhere.filePath(QStringLiteral("patients.db"));
    const QString linkA = folder.file(QStringLiteral("SavedPatientRecords.db"));
    const QString b = folder.file(QStringLiteral("SavedClinicalRecords.db"));
    QVERIFY(WriteAll(targetA, "old a"));
    QVERIFY(WriteAll(b, "old b"));
    QVERIFY(QFile::link(targetA, linkA));
    QVERIFY(SaveFilesSafely(twoSteps(linkA, "new a", b, "new b"), test::Presented()));
    QVERIFY(QFileInfo(linkA).isSymLink());
    QCOMPARE(ReadAll(targetA), QByteArray("new a"));
    QCOMPARE(ReadAll(b), QByteArray("new b"));
    QCOMPARE(filesIn(elsewhere.path()), QStringList { QStringLiteral("patients.db") });
    QCOMPARE(filesIn(folder.path()),
        (QStringList { QStringLiteral("SavedClinicalRecords.db"), QStringLiteral("SavedPatientRecords.db") }));
}

namespace {
// A folder that cannot hold a second name, whose sync fails once.
class NoLinksFolderSyncFails : public SystemCalls {
public:
    NoLinksFolderSyncFails() { SystemCalls::setInstance(this); }
    ~NoLinksFolderSyncFails() override { SystemCalls::setInstance(nullptr); }
    int link(const char *, const char *) override
    {
        errno = EPERM;
        return -1;
    }
    int fsync(int fd) override
    {
        if (++fsyncs == 2) {
            errno = EIO;
            return -1;
        }
        return SystemCalls::fsync(fd);
    }
    int fsyncs = 0;
};
} // namespace

// Without a second name the old file cannot be put back once the new one is
// in its place: a failed folder sync then leaves the complete new file,
// never no file at all.
void TestSafeSave::noWayBackKeepsTheNewFile()
{
    test::TempDataFolder folder;
    ScriptedMessagePresenter messages;
    const QString path = folder.file(QStringLiteral("SavedPatientRecords.db"));
    QVERIFY(WriteAll(path, "old"));
    bool saved = true;
    {
        NoLinksFolderSyncFails calls;
        saved = SaveFileSafely(path, "new", test::Presented());
    }
    QVERIFY(!saved);
    QCOMPARE(messages.messageTexts(), QStringList { SaveErrorMessage(EIO, path) });
    QCOMPARE(ReadAll(path), QByteArray("new"));
    QCOMPARE(filesIn(folder.path()), QStringList { QStringLiteral("SavedPatientRecords.db") });
}

QTEST_GUILESS_MAIN(TestSafeSave)
// The old file is freed after the save returns; no descriptor of it stays
// open, however many saves there are.
void TestSafeSave::oldFilesAreReleased()
{
    auto openDescriptors = [] {
        return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
    };
    test::TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("BillingRecords.txt"));
    QVERIFY(WriteAll(path, "first"));
    const qsizetype before = openDescriptors();
    for (int i = 0; i < 50; ++i)
        QVERIFY(SaveFileSafely(path, QByteArray(200000, char('a' + i % 26)), test::Presented()));
    QTRY_COMPARE(openDescriptors(), before);
    QCOMPARE(ReadAll(path), QByteArray(200000, char('a' + 49 % 26)));
    QCOMPARE(filesIn(folder.path()), QStringList { QStringLiteral("BillingRecords.txt") });
}

#include "test_safe_save.moc"
