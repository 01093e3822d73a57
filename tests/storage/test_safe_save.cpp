/*
 * Tests crash-safe saving of record files by installing SystemCalls subclasses that fail, shorten
 * or count chosen system calls while SaveFileSafely, SaveFilesSafely and WriteTaggedRecordFile
 * run. Fixed tables of the expected call order are checked exactly first: one file over an old
 * one, one new file, and two old files changed together. Data-driven rows then fail each numbered
 * call in those tables, either once or from then on. Forked children stopped at each call through
 * DyingCalls check that FinishInterruptedSaves and RemoveLeftoverSaveFiles, run at the next start,
 * leave each file or pair wholly old or wholly new. Each fake installs itself with
 * SystemCalls::setInstance when constructed and clears it when destroyed, so the block it lives in
 * bounds the calls it sees.
 */
#include "DyingCalls.h"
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
using namespace Qt::StringLiterals;
using corvane::test::ReadAll;
using corvane::test::WriteAll;

namespace {
// Makes the n-th system call of a save fail, either once or from then on,
// the way SQLite tests its commits.
class FailingCalls : public SystemCalls {
public:
    // Installed for its whole lifetime. Tests that check results afterwards put it in a block of
    // its own, so later reads are not counted or failed.
    FailingCalls() { SystemCalls::setInstance(this); }
    ~FailingCalls() override { SystemCalls::setInstance(nullptr); }

    // The 1-based position in calls of the call to fail; 0 fails none. Example: failAt 3 over an
    // old file fails the write, the third entry of kCallsOverOldFile.
    int failAt = 0;
    // When true, every call after failAt fails too, not only the failAt-th one.
    bool persistent = false;
    // Counts down once per shortened write. Each shortened write moves 3 bytes, so the save has to
    // keep writing until all bytes are out.
    int shortWrites = 0; // writes that move only a few bytes
    // Names of every intercepted call in order, failed or not. Its size is the position that
    // fails() compares with failAt.
    QStringList calls;

    int open(const char *path, int flags, mode_t mode) override
    {
        return fails("open", EACCES) ? -1 : SystemCalls::open(path, flags, mode);
    }
    // The failure check comes before the shortening, so a failed write still counts as a call but
    // does not use up a short write. Writes of 3 bytes or fewer go through whole.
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
    // The real close runs before errno is set, so whatever errno it leaves cannot overwrite the
    // injected EIO.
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
    // Records the call, then decides by its 1-based position. With failAt 5, "once" fails only
    // call 5, while persistent fails calls 5, 6, 7 and on. errno is set only when failing, so
    // passing calls keep the real call's own errno.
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

// Expected order for a file replacing an existing one. The new contents are opened, made
// owner-only, written, synced and closed. link gives the old file a second name before rename puts
// the new one in place. Then come an open, fsync and close, and finally an open and an unlink that
// remove the second name.
const QStringList kCallsOverOldFile
    = { QStringLiteral("open"), QStringLiteral("fchmod"), QStringLiteral("write"), QStringLiteral("fsync"),
          QStringLiteral("close"), QStringLiteral("link"), QStringLiteral("rename"), QStringLiteral("open"),
          QStringLiteral("fsync"), QStringLiteral("close"), QStringLiteral("open"), QStringLiteral("unlink") };
// The same order without the link, since there is no old file to keep, and without the final open
// and unlink: 9 calls against 12.
const QStringList kCallsForNewFile = { QStringLiteral("open"), QStringLiteral("fchmod"), QStringLiteral("write"),
    QStringLiteral("fsync"), QStringLiteral("close"), QStringLiteral("rename"), QStringLiteral("open"),
    QStringLiteral("fsync"), QStringLiteral("close") };

// Gives the errno FailingCalls sets when it fails the named call, so tests can build the expected
// message. It must stay in step with the overrides above; link, rename, fsync, close and unlink
// all fall through to EIO.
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

// Hidden files are included so dot-prefixed leftovers show up. QDir::System also lists links that
// lead nowhere, such as link loops. Sorting by name keeps list comparisons stable.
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
    void killedChangeOfTwoFilesIsWholeAfterStart_data();
    void killedChangeOfTwoFilesIsWholeAfterStart();
    void laterSaveOutlivesAnUnfinishedJournal();
    void linkLoopIsNotReplaced_data();
    void linkLoopIsNotReplaced();
    void cannotOpenTellsWhy_data();
    void cannotOpenTellsWhy();
};

// Two rows, one per expected call table.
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
    // Created only after the old file is written, so that write is not recorded.
    FailingCalls calls;
    QVERIFY(SaveFileSafely(path, "new contents", test::Presented()));
    // An exact match: any added, dropped or reordered call would shift which call each failAt row
    // in eachCallFails hits.
    QCOMPARE(calls.calls, expected);
    QCOMPARE(ReadAll(path), QByteArray("new contents"));
    // Only the record file remains; nothing is left beside it.
    QCOMPARE(filesIn(folder.path()), QStringList { QStringLiteral("SavedPatientRecords.db") });
}

// One row per layout, call position and failure mode: (12 + 9) × 2 = 42 rows.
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
    // The 1-based position of rename: 7 over an old file, 6 for a new one. So tidyingOnly covers
    // failAt 10 to 12 over an old file (the close after the sync, the open and the unlink) and
    // failAt 9 for a new file (the close).
    const int renameAt = int(seq.indexOf(QStringLiteral("rename"))) + 1;
    // After the folder is synced nothing can be lost: closing it and removing
    // the old file's second name are tidying only.
    const bool tidyingOnly = failAt >= renameAt + 3;

    test::TempDataFolder folder;
    // Collects the messages the save presents, checked below.
    ScriptedMessagePresenter messages;
    const QString path = folder.file(QStringLiteral("SavedClinicalRecords.db"));
    const QByteArray oldBytes("BEGIN\n         3abcEND\n");
    const QByteArray newBytes(100000, 'n');
    if (withOld)
        QVERIFY(WriteAll(path, oldBytes));

    bool saved = false;
    {
        // Scoped so that the failures stop before the reads below.
        FailingCalls calls;
        calls.failAt = failAt;
        calls.persistent = persistent;
        saved = SaveFileSafely(path, newBytes, test::Presented());
    }

    // Failures after the folder sync must still report success, with the new bytes in place and no
    // message.
    if (tidyingOnly) {
        QVERIFY(saved);
        QCOMPARE(ReadAll(path), newBytes);
        QVERIFY(messages.messages.isEmpty());
        return;
    }
    QVERIFY(!saved);
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages.first().caption, QStringLiteral("Important Message"));
    // Call 1 is the open of the new file, which is reported through CannotOpenMessage. Every other
    // failing call uses SaveErrorMessage with the errno errorOf gives for it.
    QCOMPARE(messages.messageTexts().first(),
        failAt == 1 ? CannotOpenMessage(EACCES, path) : SaveErrorMessage(errorOf(call), path));
    QVERIFY(messages.messageTexts().first().startsWith(
        failAt == 1 ? QStringLiteral("Cannot open file ") : QStringLiteral("Error code: %1\n").arg(errorOf(call))));

    // Once rename has run, putting the old file back needs further calls. If every call from the
    // failure on fails, the new file stays. Example: over an old file, failAt 8 persistent fails
    // the open after rename and everything after it.
    const bool rollbackImpossible = persistent && failAt > renameAt;
    if (!rollbackImpossible) {
        if (withOld)
            QCOMPARE(ReadAll(path), oldBytes);
        else
            QVERIFY(!QFileInfo::exists(path));
        // A single failure lets the later clean-up calls succeed, so only the record is left. With
        // persistent failures clean-up may fail too, so leftovers are not counted.
        if (!persistent) {
            // Nothing is left behind.
            QCOMPARE(filesIn(folder.path()).size(), withOld ? 1 : 0);
        }
        return;
    }
    // Every later call failing too, the old file cannot be put back: the
    // folder then holds the complete new file and the old one beside it.
    QCOMPARE(ReadAll(path), newBytes);
    // The old bytes may sit under any name, so every file in the folder is read.
    if (withOld) {
        bool oldKept = false;
        for (const QString &name : filesIn(folder.path()))
            oldKept = oldKept || ReadAll(folder.file(name)) == oldBytes;
        QVERIFY(oldKept);
    }
}

// Five writes capped at 3 bytes move the first 15 of the 20 bytes. The last 5 arrive only if the
// save loops on partial writes.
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
    // The old file is widened to 0666, so a save that kept the old file's mode would fail the 0600
    // check.
    QVERIFY(WriteAll(path, "old"));
    ::chmod(QFile::encodeName(path).constData(), 0666);
    // Restored on the next line, before any QVERIFY. A failing check returns from the slot and
    // would otherwise leave the process umask changed for later tests.
    const mode_t previous = ::umask(mode_t(mask));
    const bool saved = SaveFileSafely(path, "new", test::Presented());
    ::umask(previous);
    QVERIFY(saved);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Only the permission bits are compared: 0600 is expected with umask 0, 022 and 077 alike.
    QCOMPARE(int(st.st_mode & 0777), 0600);
}

void TestSafeSave::recordFileKeepsOldOnFailure()
{
    test::TempDataFolder folder;
    ScriptedMessagePresenter messages;
    const QString path = folder.file(QStringLiteral("SavedAppointments.txt"));
    QVERIFY(WriteTaggedRecordFile(path, QList<TaggedRecord> { QStringList { u"a"_s, u"b"_s } }, test::Presented()));
    const QByteArray before = ReadAll(path);
    FailingCalls calls;
    calls.failAt = 3; // the write
    QVERIFY(!WriteTaggedRecordFile(path, QList<TaggedRecord> { QStringList { u"c"_s, u"d"_s } }, test::Presented()));
    QCOMPARE(ReadAll(path), before);
    // 28 is ENOSPC on Linux, the error FailingCalls gives a failing write.
    QCOMPARE(messages.messageTexts(),
        QStringList { QStringLiteral("Error code: 28\nThe disk is full: free some space, then save again.") });
}

// Raw Linux errno values: 28 ENOSPC, 5 EIO, 13 EACCES, 30 EROFS. 75 has no text of its own, so
// only the code line remains.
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
    // A link whose target does not exist yet: the save must create the target rather than replace
    // the link.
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
    // A relative link is resolved against the link's own folder, so "records/patients.db" reaches
    // the same target as the absolute path.
    QVERIFY(QFile::link(relative ? QStringLiteral("records/patients.db") : target, link));
    // A QString pointer is passed in place of test::Presented(), so the reason for a failure shows
    // in the check's output.
    QString error;
    QVERIFY2(SaveFileSafely(link, QByteArray("new"), &error), qPrintable(error));
    // The link itself must stay a symbolic link and not be replaced by a plain file.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadAll(target), QByteArray("new"));
    QCOMPARE(filesIn(folder.file(QStringLiteral("records"))), QStringList { QStringLiteral("patients.db") });
    QCOMPARE(filesIn(folder.path()), QStringList { QStringLiteral("SavedPatientRecords.db") });
}

void TestSafeSave::leftoversRemovedAtStart()
{
    test::TempDataFolder folder;
    QTemporaryDir elsewhere;
    // Expected to stay: the lock file, the records, and notes.saving-0000abcd, whose name does not
    // begin with a dot followed by a record's name.
    const QStringList kept = { QStringLiteral(".orvik.lock"), QStringLiteral("SavedAppointments.txt"),
        QStringLiteral("SavedPatientRecords.db"), QStringLiteral("notes.saving-0000abcd") };
    for (const QString &name : kept)
        QVERIFY(WriteAll(folder.file(name), "keep"));
    // Hidden copies named after a record with a .saving- or .previous- suffix are expected to be
    // removed.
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

    // 4 is the three strays here plus the .previous- copy beside the link's target. The unrelated
    // copy stays because no record here links to it.
    const QStringList removed = RemoveLeftoverSaveFiles(folder.path());
    QCOMPARE(removed.size(), 4);
    QStringList expected = kept;
    expected.append(QStringLiteral("SavedClinicalRecords.db"));
    expected.sort();
    QCOMPARE(filesIn(folder.path()), expected);
    QCOMPARE(filesIn(elsewhere.path()),
        (QStringList { QStringLiteral(".unrelated.db.previous-0badcafe"), QStringLiteral("clinical.db") }));
}

// A save killed at any step leaves the record file whole (old or new), and
// what it leaves beside it is removed at the next start.
void TestSafeSave::killedSaveLeavesNothingAfterStart_data()
{
    QTest::addColumn<int>("dieAt");
    // One row per call over an old file: 12 rows.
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
    // The save runs in a forked child, so DyingCalls can end that process at the chosen call
    // without ending the test runner. _exit skips the child's atexit handlers and Qt teardown.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        test::DyingCalls dying(dieAt);
        SaveFileSafely(path, newBytes, nullptr);
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    const QByteArray now = ReadAll(path);
    // The record must already be whole before any start-up sweep.
    QVERIFY(now == oldBytes || now == newBytes);
    // Stands in for the next start. Afterwards only the record remains, with exactly the contents
    // the kill left.
    RemoveLeftoverSaveFiles(folder.path());
    QCOMPARE(filesIn(folder.path()), QStringList { QStringLiteral("SavedPatientRecords.db") });
    QCOMPARE(ReadAll(path), now);
}

void TestSafeSave::foldersOwnerOnlyWhateverTheUmask()
{
    test::TempDataFolder folder;
    const QString deep = folder.file(QStringLiteral("a/b/Corvane"));
    // With umask 0 nothing is masked, yet each level created, including the intermediate a and
    // a/b, must come out 0700.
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
// Both new files, both second names, the journal and the folder synced,
// then the renames, the folder synced, the journal and the second names
// removed.
const QStringList kCallsForTwoOldFiles = { QStringLiteral("open"), QStringLiteral("fchmod"), QStringLiteral("write"),
    QStringLiteral("fsync"), QStringLiteral("close"), QStringLiteral("open"), QStringLiteral("fchmod"),
    QStringLiteral("write"), QStringLiteral("fsync"), QStringLiteral("close"), QStringLiteral("link"),
    QStringLiteral("link"), QStringLiteral("open"), QStringLiteral("write"), QStringLiteral("fsync"),
    QStringLiteral("close"), QStringLiteral("open"), QStringLiteral("fsync"), QStringLiteral("close"),
    QStringLiteral("rename"), QStringLiteral("rename"), QStringLiteral("open"), QStringLiteral("fsync"),
    QStringLiteral("close"), QStringLiteral("unlink"), QStringLiteral("open"), QStringLiteral("unlink"),
    QStringLiteral("open"), QStringLiteral("unlink") };
// 1-based positions in kCallsForTwoOldFiles: call 20 is the first rename and call 25 the first
// unlink. Calls 19 and 24 just before them are closes after a sync.
const int kFirstRenameOfTwo = 20;
const int kJournalRemovedOfTwo = 25;

// The bytes are captured by value, so each produce callback writes its own copy to the sink and
// returns what sink.write returns.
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
    // Only the two records remain: the journal and both second names are gone.
    QCOMPARE(filesIn(folder.path()).size(), 2);
}

void TestSafeSave::severalFilesAllOrNothing_data()
{
    QTest::addColumn<int>("failAt");
    QTest::addColumn<bool>("persistent");
    // 29 calls × 2 modes = 58 rows.
    for (int i = 1; i <= kCallsForTwoOldFiles.size(); ++i) {
        for (bool persistent : { false, true }) {
            QTest::addRow(
                "call %d %s %s", i, qPrintable(kCallsForTwoOldFiles.at(i - 1)), persistent ? "from then on" : "once")
                << i << persistent;
        }
    }
}

// Whichever call fails, once or from then on, the save gives false with
// both files old and nothing beside them, or leaves the next start what it
// needs to make them both old or both new.
void TestSafeSave::severalFilesAllOrNothing()
{
    QFETCH(int, failAt);
    QFETCH(bool, persistent);
    // From call 25 on, both new files are in place and synced, so a failure there still counts as
    // a saved change.
    bool tidyingOnly = failAt >= kJournalRemovedOfTwo;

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
    const QStringList pair = { QStringLiteral("SavedClinicalRecords.db"), QStringLiteral("SavedPatientRecords.db") };

    bool saved = false;
    {
        FailingCalls calls;
        calls.failAt = failAt;
        calls.persistent = persistent;
        saved = SaveFilesSafely(twoSteps(a, newA, b, newB), test::Presented());
    }
    // Closing a synced folder cannot lose anything: that failure alone is
    // no failure of the save.
    const bool folderClose = failAt == kFirstRenameOfTwo - 1 || failAt == kJournalRemovedOfTwo - 1;
    // Example: failAt 19 once fails only the close before the renames and the save succeeds.
    // Persistent at 19 also fails the renames, so it does not succeed. failAt 24 comes after the
    // first rename, so it counts as tidying even when persistent.
    if (folderClose && (!persistent || failAt > kFirstRenameOfTwo))
        tidyingOnly = true;
    QCOMPARE(saved, tidyingOnly);
    QCOMPARE(messages.messages.size(), tidyingOnly ? 0 : 1);
    const QString call = kCallsForTwoOldFiles.at(failAt - 1);
    // Calls 1 and 6 open the two new files, and each failure is reported with the file it was
    // opening.
    if (failAt == 1 || failAt == 6)
        QCOMPARE(messages.messageTexts().first(), CannotOpenMessage(EACCES, failAt == 1 ? a : b));
    else if (!tidyingOnly)
        QVERIFY(messages.messageTexts().first().startsWith(QStringLiteral("Error code: %1\n").arg(errorOf(call))));
    // Persistent failures may leave the pair old or new before the next start, so in those rows
    // the contents are checked only after the start below.
    if (tidyingOnly || !persistent) {
        QCOMPARE(ReadAll(a), tidyingOnly ? newA : oldA);
        QCOMPARE(ReadAll(b), tidyingOnly ? newB : oldB);
    }
    // A single failure lets the roll-back and clean-up run, so only the pair remains.
    if (!persistent && !tidyingOnly)
        QCOMPARE(filesIn(folder.path()), pair);

    // The next start.
    QCOMPARE(FinishInterruptedSaves(folder.path()), QStringList());
    RemoveLeftoverSaveFiles(folder.path());
    const bool old = ReadAll(a) == oldA && ReadAll(b) == oldB;
    QVERIFY(old || (ReadAll(a) == newA && ReadAll(b) == newB));
    // A failure at or before the first rename must bring the pair back old, unless the save
    // counted as done.
    QVERIFY(old || failAt > kFirstRenameOfTwo || tidyingOnly); // a change not begun is dropped
    QCOMPARE(filesIn(folder.path()), pair);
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
    // No leftover beside the target in the other folder.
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
    // Every link fails with EPERM, so the save gets no second name for the old file.
    int link(const char *, const char *) override
    {
        errno = EPERM;
        return -1;
    }
    int fsync(int fd) override
    {
        // Only the second fsync fails. In the single-file order, the second fsync comes after the
        // rename.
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
    // The sync's EIO is reported, yet the new contents stay in place and nothing is left beside
    // them.
    QCOMPARE(messages.messageTexts(), QStringList { SaveErrorMessage(EIO, path) });
    QCOMPARE(ReadAll(path), QByteArray("new"));
    QCOMPARE(filesIn(folder.path()), QStringList { QStringLiteral("SavedPatientRecords.db") });
}

// Expands to a main() that runs TestSafeSave without a GUI application. The slot definitions after
// it need only the class declaration above.
QTEST_GUILESS_MAIN(TestSafeSave)
// The old file is freed after the save returns; no descriptor of it stays
// open, however many saves there are.
void TestSafeSave::oldFilesAreReleased()
{
    // Counts this process's open descriptors listed in /proc/self/fd. Both counts include the one
    // the listing itself holds.
    auto openDescriptors = [] {
        return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
    };
    test::TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("BillingRecords.txt"));
    QVERIFY(WriteAll(path, "first"));
    const qsizetype before = openDescriptors();
    for (int i = 0; i < 50; ++i)
        QVERIFY(SaveFileSafely(path, QByteArray(200000, char('a' + i % 26)), test::Presented()));
    // Earlier tests' old files may still be closing in the background when
    // `before` is counted: what matters is that these saves keep none open.
    QTRY_VERIFY(openDescriptors() <= before);
    // The last save, i = 49, wrote 'a' + 49 % 26 = 'a' + 23, that is 'x'.
    QCOMPARE(ReadAll(path), QByteArray(200000, char('a' + 49 % 26)));
    QCOMPARE(filesIn(folder.path()), QStringList { QStringLiteral("BillingRecords.txt") });
}

namespace {
// The calls a change of the patient pair makes with these renames failing,
// counted in a folder of its own.
int callsOfTwoFileSave(const QList<QByteArray> &failingRenames)
{
    test::TempDataFolder folder;
    const QString a = folder.file(QStringLiteral("SavedPatientRecords.db"));
    const QString b = folder.file(QStringLiteral("SavedClinicalRecords.db"));
    WriteAll(a, "old");
    WriteAll(b, "old");
    // A dieAt of 0 here is used only to count. The counting object's calls() after one full save
    // sets how many kill points the rows get.
    test::DyingCalls counting(0, failingRenames);
    SaveFilesSafely(twoSteps(a, "new", b, "new"), nullptr);
    return counting.calls();
}
} // namespace

void TestSafeSave::killedChangeOfTwoFilesIsWholeAfterStart_data()
{
    QTest::addColumn<QList<QByteArray>>("failingRenames");
    QTest::addColumn<bool>("failedMeansOld"); // a save that said it failed is undone
    QTest::addColumn<int>("dieAt");
    const QByteArray second(".saving-|SavedClinicalRecords.db");
    const QByteArray putBack(".previous-|");
    const QByteArray mark(".journal-|.rollback-");
    // Five scenarios, each with the renames that fail and whether a save that returned false must
    // be found old after the start.
    const struct {
        const char *name;
        QList<QByteArray> renames;
        bool failedMeansOld;
    } cases[] = {
        { "plain", {}, true },
        { "second rename fails", { second }, true },
        { "second rename and its roll-back fail", { second, putBack }, true },
        // Going back unannounced could leave a mixed pair: it is finished.
        { "second rename fails, journal cannot be marked", { second, mark }, false },
        { "every rename fails", { QByteArray("|") }, true },
    };
    // Each scenario is counted in its own folder, because the number of calls changes with which
    // renames fail.
    for (const auto &c : cases) {
        // One more than the calls: the save runs to its end.
        const int calls = callsOfTwoFileSave(c.renames);
        for (int n = 1; n <= calls + 1; ++n)
            QTest::addRow("%s, killed before call %d", c.name, n) << c.renames << c.failedMeansOld << n;
    }
}

// The patient pair, saved by a process killed before any one of its system
// calls (some renames failing, some roll-backs too), is at the next start
// both old or both new, with nothing left beside it.
void TestSafeSave::killedChangeOfTwoFilesIsWholeAfterStart()
{
    QFETCH(QList<QByteArray>, failingRenames);
    QFETCH(bool, failedMeansOld);
    QFETCH(int, dieAt);
    test::TempDataFolder folder;
    const QString a = folder.file(QStringLiteral("SavedPatientRecords.db"));
    const QString b = folder.file(QStringLiteral("SavedClinicalRecords.db"));
    const QByteArray oldA(3000, 'p');
    const QByteArray oldB(4000, 'c');
    const QByteArray newA(70000, 'P');
    const QByteArray newB(90000, 'C');
    QVERIFY(WriteAll(a, oldA));
    QVERIFY(WriteAll(b, oldB));
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        test::DyingCalls dying(dieAt, failingRenames);
        ::_exit(SaveFilesSafely(twoSteps(a, newA, b, newB), nullptr) ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // WIFEXITED must hold before WEXITSTATUS is read below. Exit codes 0 and 1 carry the save's
    // own result when it runs to its end.
    QVERIFY(WIFEXITED(status));

    // A careless sweep first: it must leave what the journal needs.
    RemoveLeftoverSaveFiles(folder.path());
    QCOMPARE(FinishInterruptedSaves(folder.path()), QStringList());
    // A second sweep after FinishInterruptedSaves clears what the finished or undone change left.
    RemoveLeftoverSaveFiles(folder.path());
    const QByteArray nowA = ReadAll(a);
    const QByteArray nowB = ReadAll(b);
    // On failure the message shows both sizes, telling which mix of old and new was found.
    QVERIFY2((nowA == oldA && nowB == oldB) || (nowA == newA && nowB == newB),
        qPrintable(QStringLiteral("%1 + %2 bytes").arg(nowA.size()).arg(nowB.size())));
    // A save that said it succeeded is never undone, one that said it
    // failed is not finished behind the user's back.
    if (WEXITSTATUS(status) == 0)
        QCOMPARE(nowA, newA);
    if (WEXITSTATUS(status) == 1 && failedMeansOld)
        QCOMPARE(nowA, oldA);
    QCOMPARE(filesIn(folder.path()),
        (QStringList { QStringLiteral("SavedClinicalRecords.db"), QStringLiteral("SavedPatientRecords.db") }));
}

// A change whose way back failed leaves its journal to the next start; a
// later save in the same run replaces the pair, and the start must not
// undo that save with the old journal.
void TestSafeSave::laterSaveOutlivesAnUnfinishedJournal()
{
    test::TempDataFolder folder;
    const QString a = folder.file(QStringLiteral("SavedPatientRecords.db"));
    const QString b = folder.file(QStringLiteral("SavedClinicalRecords.db"));
    QVERIFY(WriteAll(a, "old a"));
    QVERIFY(WriteAll(b, "old b"));
    {
        // These renames fail so the first change is left half done, with its way back failed too
        // and its journal left behind.
        test::DyingCalls failing(0, { QByteArray(".saving-|SavedClinicalRecords.db"), QByteArray(".previous-|") });
        QVERIFY(!SaveFilesSafely(twoSteps(a, "first a", b, "first b"), nullptr));
    }
    QCOMPARE(ReadAll(a), QByteArray("first a")); // could not be put back
    // With the failures gone, the later save succeeds over the half-done pair.
    QVERIFY(SaveFilesSafely(twoSteps(a, "later a", b, "later b"), test::Presented()));

    // The start must keep the later save's files and must not apply the old journal to them.
    QCOMPARE(FinishInterruptedSaves(folder.path()), QStringList());
    RemoveLeftoverSaveFiles(folder.path());
    QCOMPARE(ReadAll(a), QByteArray("later a"));
    QCOMPARE(ReadAll(b), QByteArray("later b"));
    QCOMPARE(filesIn(folder.path()),
        (QStringList { QStringLiteral("SavedClinicalRecords.db"), QStringLiteral("SavedPatientRecords.db") }));
}

void TestSafeSave::linkLoopIsNotReplaced_data()
{
    QTest::addColumn<QStringList>("links"); // each name links to the next, the last to the first
    QTest::newRow("link to itself") << QStringList { QStringLiteral("SavedPatientRecords.db") };
    QTest::newRow("two links in a loop") << QStringList { QStringLiteral("SavedPatientRecords.db"),
        QStringLiteral("other.db") };
}

// A loop of links names no file: the save is refused and the links stay.
void TestSafeSave::linkLoopIsNotReplaced()
{
    QFETCH(QStringList, links);
    test::TempDataFolder folder;
    ScriptedMessagePresenter messages;
    for (qsizetype i = 0; i < links.size(); ++i)
        QVERIFY(QFile::link(links.at((i + 1) % links.size()), folder.file(links.at(i))));
    const QString path = folder.file(links.first());
    // Confirms the loop first, so the failed save below is known to come from it.
    QVERIFY(IsLinkLoop(path));
    QVERIFY(!SaveFileSafely(path, "new", test::Presented()));
    QCOMPARE(messages.messageTexts(),
        QStringList { QStringLiteral("Error code: %1\n%2 is a symbolic link that leads back to itself, not to a "
                                     "file. Put the record file in its place, then save again.")
                          .arg(ELOOP)
                          .arg(path) });
    for (const QString &name : links)
        QVERIFY(QFileInfo(folder.file(name)).isSymLink());
    // Nothing is added or removed: the count still equals the number of links, which filesIn lists
    // through QDir::System.
    QCOMPARE(filesIn(folder.path()).size(), links.size());
}

namespace {
// The new file cannot be created, for a chosen reason.
class OpenFails : public SystemCalls {
public:
    explicit OpenFails(int error)
        : error_(error)
    {
        SystemCalls::setInstance(this);
    }
    ~OpenFails() override { SystemCalls::setInstance(nullptr); }
    // Every open fails, so the save stops at its first call, the open of the new file.
    int open(const char *, int, mode_t) override
    {
        errno = error_;
        return -1;
    }

private:
    int error_;
};
} // namespace

void TestSafeSave::cannotOpenTellsWhy_data()
{
    QTest::addColumn<int>("errorNumber");
    QTest::addColumn<QString>("cause"); // %1: the file
    QTest::newRow("permission") << int(EACCES)
                                << QStringLiteral("Permission was refused for %1: it or its folder is not writable "
                                                  "by you. Give yourself write permission, then save again.");
    QTest::newRow("read-only disk") << int(
        EROFS) << QStringLiteral("The disk that holds %1 is read-only: make it writable, then save again.");
    QTest::newRow("full disk") << int(ENOSPC) << QStringLiteral("The disk is full: free some space, then save again.");
    // An error with no text of its own puts its code as the second line. This row's cause is
    // filled in here, so it carries no %1.
    QTest::newRow("other") << int(ENAMETOOLONG) << QStringLiteral("Error code: %1").arg(ENAMETOOLONG);
}

// The first line stays what it was; the second says why.
void TestSafeSave::cannotOpenTellsWhy()
{
    QFETCH(int, errorNumber);
    QFETCH(QString, cause);
    test::TempDataFolder folder;
    ScriptedMessagePresenter messages;
    const QString path = folder.file(QStringLiteral("SavedAppointments.txt"));
    QVERIFY(WriteAll(path, "old"));
    {
        OpenFails fails(errorNumber);
        QVERIFY(!SaveFileSafely(path, "new", test::Presented()));
    }
    // Causes that name the file carry %1 and receive the path; the others are used as they are.
    const QString expected = QStringLiteral("Cannot open file %1\n").arg(path)
        + (cause.contains(QLatin1String("%1")) ? cause.arg(path) : cause);
    QCOMPARE(messages.messageTexts(), QStringList { expected });
    // The old contents stay untouched.
    QCOMPARE(ReadAll(path), QByteArray("old"));
}

#include "test_safe_save.moc"
