// Backup and restore as one change each: a failure or a kill at every system
// call leaves one complete backup and a working pair that is old+old or
// new+new; damaged, empty and mismatched backups are refused; a good restore
// asks, then keeps what it replaced; stores and their open screens follow a
// restore, and no save overwrites a file replaced behind a store.

#include "TestSupport.h"

#include "app/CommandDispatcher.h"
#include "app/CommandTable.h"
#include "app/LinksCommands.h"
#include "appointments/AppointmentStore.h"
#include "billing/BillingStore.h"
#include "billing/CNewSuperbill.h"
#include "patients/PatientStore.h"
#include "prescriptions/CPrescriptionDialog.h"
#include "prescriptions/PrescriptionStore.h"
#include "storage/SafeSave.h"
#include "storage/SystemCalls.h"
#include "storage/TaggedRecordFile.h"
#include "web/BackupFiles.h"
#include "web/CBackupRestore.h"
#include "web/CNewLinksDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// kPatients and kClinicals form the pair that is backed up and restored together, and
// kPrescriptions stands alone.
const QString kPatients = QStringLiteral("SavedPatientRecords.db");
const QString kClinicals = QStringLiteral("SavedClinicalRecords.db");
const QString kPrescriptions = QStringLiteral("SavedPrescriptions.txt");

// The encoder's error text is dropped, so a failed encode gives whatever bytes out holds.
QByteArray Encoded(const QList<TaggedRecord> &records)
{
    QByteArray out;
    QString error;
    EncodeTaggedRecords(records, &out, &error);
    return out;
}

// The first field is taken as given and each later field is the fill plus its index: for example,
// fieldCount 3, first "1" and fill "old entry " give "1", "old entry 1", "old entry 2".
TaggedRecord Record(int fieldCount, const QString &first, const QString &fill)
{
    QStringList fields;
    fields.append(first);
    for (int i = 1; i < fieldCount; ++i)
        fields.append(fill + QString::number(i));
    return TaggedRecord(fields);
}

// A patient file of `entries` chart entries (patients 1..patients) and its
// clinical file, one record per patient. `tag` tells versions apart.
struct Pair {
    QByteArray patients;
    QByteArray clinicals;
};
// Entry i belongs to patient 1 + i % patients. For example, 5 entries over 4 patients give ids 1,
// 2, 3, 4, 1, so every entry has a clinical record and patient 1 has two entries.
Pair MakePair(int entries, int patients, const QString &tag)
{
    QList<TaggedRecord> p;
    for (int i = 0; i < entries; ++i)
        p.append(Record(PatientRecord::FieldCount, QString::number(1 + i % patients), tag + QStringLiteral(" entry ")));
    QList<TaggedRecord> c;
    for (int i = 0; i < patients; ++i)
        c.append(Record(ClinicalRecord::FieldCount, QString::number(1 + i), tag + QStringLiteral(" clinical ")));
    return { Encoded(p), Encoded(c) };
}

// Record i has first field tag plus i, and every other field is the tag plus the field index.
QByteArray Prescriptions(int count, const QString &tag)
{
    QList<TaggedRecord> list;
    for (int i = 0; i < count; ++i)
        list.append(Record(PrescriptionRecord::FieldCount, tag + QString::number(i), tag));
    return Encoded(list);
}

QString InBackup(const QString &name)
{
    return QDir(BackupFolder()).filePath(name);
}

// Sets both the access and the modified time to the whole second, following symbolic links, and
// reports whether the call succeeded.
bool SetModified(const QString &path, const QDateTime &when)
{
    struct timespec times[2];
    times[0].tv_sec = when.toSecsSinceEpoch();
    times[0].tv_nsec = 0;
    times[1] = times[0];
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// The hidden names a save uses while it works; the tests require that none of them is left after a
// restart.
bool LeftoverOfASave(const QString &name)
{
    return name.startsWith(QLatin1Char('.')) && (name.contains(u".saving-"_s) || name.contains(u".previous-"_s));
}

QStringList AllNames(const QString &folder)
{
    // Hidden and system entries are included so that dot-named leftovers are listed, and the list
    // is sorted by name so whole lists can be compared.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    return names;
}

// What a start does before anything is read: an interrupted save is taken
// back or finished, in the data folder and in its backup folder.
void StartAgain()
{
    // The backup folder is treated the same way because backups are themselves written with saves
    // there.
    for (const QString &folder : { DataFolder(), BackupFolder() }) {
        FinishInterruptedSaves(folder);
        RemoveLeftoverSaveFiles(folder);
    }
}

// Makes the Nth system call of a save fail (an error) or end the process
// just before it (a kill), and names the calls it saw.
class FaultAtCall : public SystemCalls {
public:
    // Installs itself as the SystemCalls instance while it lives, so faults affect only calls made
    // inside its scope. With at 0 no call ever matches, because the count is at least 1 after
    // increment, and the object only records the calls it sees.
    FaultAtCall(int at, bool kill)
        : at_(at)
        , kill_(kill)
    {
        SystemCalls::setInstance(this);
    }
    ~FaultAtCall() override { SystemCalls::setInstance(nullptr); }
    int open(const char *path, int flags, mode_t mode) override
    {
        return step("open", path) ? SystemCalls::open(path, flags, mode) : -1;
    }
    ssize_t write(int fd, const void *bytes, size_t count) override
    {
        // Killed in a write: half the bytes reach the file.
        if (kill_ && calls_ + 1 == at_)
            SystemCalls::write(fd, bytes, count / 2);
        return step("write", "") ? SystemCalls::write(fd, bytes, count) : -1;
    }
    int fchmod(int fd, mode_t mode) override { return step("fchmod", "") ? SystemCalls::fchmod(fd, mode) : -1; }
    int fsync(int fd) override { return step("fsync", "") ? SystemCalls::fsync(fd) : -1; }
    int close(int fd) override { return step("close", "") ? SystemCalls::close(fd) : -1; }
    int link(const char *from, const char *to) override { return step("link", to) ? SystemCalls::link(from, to) : -1; }
    int rename(const char *from, const char *to) override
    {
        return step("rename", to) ? SystemCalls::rename(from, to) : -1;
    }
    int unlink(const char *path) override { return step("unlink", path) ? SystemCalls::unlink(path) : -1; }

    int calls() const { return calls_; }
    // "rename SavedPatientRecords.db" and the like, in order.
    QStringList seen;

private:
    // The call is recorded before the check, so seen also names the call that fails. A kill ends
    // the process through _exit with status 9, running no destructors. An error sets errno to EIO
    // and the wrapper returns -1 as the real call would.
    bool step(const char *call, const char *path)
    {
        // Only the file name is kept; calls made on a descriptor pass "", so their entry is the
        // call name alone.
        seen.append(QLatin1String(call) + QLatin1Char(' ') + QFileInfo(QFile::decodeName(path)).fileName());
        if (++calls_ != at_)
            return true;
        if (kill_)
            ::_exit(9);
        errno = EIO;
        return false;
    }
    int at_;
    bool kill_;
    int calls_ = 0;
};

// Old working files backed up, then new working files: a backup makes the
// new ones the backup, a restore brings the old ones back.
void Prepare(const test::TempDataFolder &folder)
{
    // The old pair has 3 entries over 3 patients plus 2 prescriptions and goes into the backup.
    // The new pair has 5 entries over 4 patients plus 3 prescriptions and stays as the working
    // files, so the two sides differ in every file.
    const Pair old = MakePair(3, 3, QStringLiteral("old"));
    QVERIFY(test::WriteAll(folder.file(kPatients), old.patients));
    QVERIFY(test::WriteAll(folder.file(kClinicals), old.clinicals));
    QVERIFY(test::WriteAll(folder.file(kPrescriptions), Prescriptions(2, QStringLiteral("old"))));
    QString error;
    QVERIFY2(BackupFiles(BackupKind::PatientRecords, &error), qPrintable(error));
    QVERIFY2(BackupFiles(BackupKind::Prescriptions, &error), qPrintable(error));
    const Pair now = MakePair(5, 4, QStringLiteral("new"));
    QVERIFY(test::WriteAll(folder.file(kPatients), now.patients));
    QVERIFY(test::WriteAll(folder.file(kClinicals), now.clinicals));
    QVERIFY(test::WriteAll(folder.file(kPrescriptions), Prescriptions(3, QStringLiteral("new"))));
}

enum class Operation { BackupPair, RestorePair, BackupOne, RestoreOne };

bool Run(Operation op, QString *error = nullptr)
{
    QString reason;
    // Both pair operations use the patient records kind; the single-file operations use
    // prescriptions.
    const BackupKind kind = op == Operation::BackupPair || op == Operation::RestorePair ? BackupKind::PatientRecords
                                                                                        : BackupKind::Prescriptions;
    bool done = false;
    if (op == Operation::BackupPair || op == Operation::BackupOne) {
        done = BackupFiles(kind, &reason);
    } else {
        RestorePlan plan;
        QStringList kept;
        // A restore needs a plan first; the list of files kept aside is not used here.
        done = PrepareRestore(kind, &plan, &reason) && RestoreFiles(plan, &reason, &kept);
    }
    // The reason is passed back on success and on failure alike.
    if (error)
        *error = reason;
    return done;
}

const char *NameOf(Operation op)
{
    switch (op) {
    case Operation::BackupPair:
        return "backup of the patient records";
    case Operation::RestorePair:
        return "restore of the patient records";
    case Operation::BackupOne:
        return "backup of the prescriptions";
    case Operation::RestoreOne:
        return "restore of the prescriptions";
    }
    return "";
}

} // namespace

class TestBackupRestore : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // init runs before each test function and each data row, so every row gets an empty data
        // folder and fresh scripted answers.
        folder_ = std::make_unique<test::TempDataFolder>();
        messages_ = std::make_unique<ScriptedMessagePresenter>();
    }
    void cleanup()
    {
        // The stores are reset before the folder is removed, while their files still exist.
        messages_.reset();
        prescriptions_.Reset();
        billing_.Reset();
        appointments_.Reset();
        patients_.Reset();
        folder_.reset();
    }

    void faultAtEveryCall_data();
    void faultAtEveryCall();
    void refusedBackupChangesNothing_data();
    void refusedBackupChangesNothing();
    void goodRestoreAsksThenKeepsTheReplacedFilesAside();
    void damagedWorkingFileDoesNotReplaceTheBackup();
    void saveRefusesAFileReplacedBehindTheStore_data();
    void saveRefusesAFileReplacedBehindTheStore();
    void restoreUnderOpenComposerAndSuperbill();
    void openLinksWindowFollowsRestore();

private:
    void restoreThroughDialog(BackupKind kind, CommandDispatcher &dispatcher)
    {
        bool acted = false;
        // The zero-delay timer fires inside the modal loop that dispatch starts. It finds the
        // dialog, selects the kind, clicks restore and then rejects, which ends the loop so
        // dispatch returns; acted proves the timer ran. A failed check inside the lambda returns
        // only from the lambda.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<CBackupRestore *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->SelectKind(kind);
            dialog->findChild<QPushButton *>(QStringLiteral("restoreButton"))->click();
            acted = true;
            dialog->reject();
        });
        dispatcher.dispatch(cmd::BackupRestore);
        QVERIFY(acted);
    }

    std::unique_ptr<test::TempDataFolder> folder_;
    std::unique_ptr<ScriptedMessagePresenter> messages_;
    // The same store objects are handed to the screens and to ConnectLinksAndBackup, so a restore
    // and the open screens share one state.
    AppointmentStore appointments_;
    BillingStore billing_;
    PrescriptionStore prescriptions_;
    PatientStore patients_;
};

void TestBackupRestore::faultAtEveryCall_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("at");
    QTest::addColumn<bool>("kill");
    // Each operation is first run without a fault (at 0) to count its calls. Rows then cover calls
    // 1 to n + 1, both failed and killed; row n + 1 is past the last call, so nothing fires and
    // the run must succeed. For example, 12 calls give 26 rows.
    for (Operation op :
        { Operation::BackupPair, Operation::RestorePair, Operation::BackupOne, Operation::RestoreOne }) {
        // The calls the operation makes, counted on a run without a fault.
        QStringList seen;
        {
            test::TempDataFolder folder;
            ScriptedMessagePresenter quiet;
            Prepare(folder);
            FaultAtCall counting(0, false);
            Run(op);
            seen = counting.seen;
        }
        for (bool kill : { false, true }) {
            for (int at = 1; at <= seen.size() + 1; ++at) {
                QTest::addRow("%s, %s call %d (%s)", NameOf(op), kill ? "killed before" : "failed", at,
                    at <= seen.size() ? qPrintable(seen.at(at - 1)) : "none")
                    << int(op) << at << kill;
            }
        }
    }
}

void TestBackupRestore::faultAtEveryCall()
{
    QFETCH(int, operation);
    QFETCH(int, at);
    QFETCH(bool, kill);
    const Operation op = Operation(operation);
    // The working and backup contents are captured before the run, since the checks below compare
    // against them.
    Prepare(*folder_);
    const bool pair = op == Operation::BackupPair || op == Operation::RestorePair;
    const bool restore = op == Operation::RestorePair || op == Operation::RestoreOne;
    const QStringList names = pair ? QStringList { kPatients, kClinicals } : QStringList { kPrescriptions };
    QList<QByteArray> working;
    QList<QByteArray> backup;
    for (const QString &name : names) {
        working.append(test::ReadAll(folder_->file(name)));
        backup.append(test::ReadAll(InBackup(name)));
    }

    bool done = false;
    if (kill) {
        // Forking keeps the kill's _exit inside the child. An exit of 0 means the child's Run
        // returned true, and 1 or the kill status 9 leaves done false. WIFEXITED holds for both
        // because _exit is a normal exit.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            FaultAtCall fault(at, true);
            ::_exit(Run(op) ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        done = WEXITSTATUS(status) == 0;
    } else {
        QString error;
        {
            // The scope ends before StartAgain, so recovery and the checks below use the real
            // system calls.
            FaultAtCall fault(at, false);
            done = Run(op, &error);
        }
        // A failure says that nothing changed.
        if (!done) {
            QVERIFY2(error.endsWith(restore ? u"Nothing was restored."_s
                                            : u"Nothing was backed up: the earlier backup is kept as it was."_s),
                qPrintable(error));
        }
    }
    // Stands for a restart, so an interrupted save is finished or taken back before anything is
    // checked.
    StartAgain();

    // The files the operation writes: all as before, or all as the source.
    const QString writtenFolder = restore ? folder_->path() : BackupFolder();
    const QList<QByteArray> before = restore ? working : backup;
    const QList<QByteArray> after = restore ? backup : working;
    QList<QByteArray> now;
    for (const QString &name : names)
        now.append(test::ReadAll(QDir(writtenFolder).filePath(name)));
    // Every file must match the same side, so a pair that is one old and one new, or any torn
    // file, fails.
    QVERIFY2(now == before || now == after, "a mixed or damaged set of files");
    if (done)
        QVERIFY2(now == after, "a change that was acknowledged is lost");
    // The files the operation reads are untouched.
    for (int i = 0; i < names.size(); ++i) {
        const QString read = QDir(restore ? BackupFolder() : folder_->path()).filePath(names.at(i));
        QCOMPARE(test::ReadAll(read), restore ? backup.at(i) : working.at(i));
    }
    // Nothing stray is left in the backup folder, and what a restore kept
    // aside is always the working file it replaced.
    QStringList backupNames { kPatients, kClinicals, kPrescriptions };
    backupNames.sort();
    // Without QDir::Hidden, dot-named leftovers are not listed here; the next loop checks them.
    QCOMPARE(QDir(BackupFolder()).entryList(QDir::Files, QDir::Name), backupNames);
    for (const QString &name : AllNames(BackupFolder()) + AllNames(folder_->path()))
        QVERIFY2(!LeftoverOfASave(name), qPrintable(name));
    for (const QString &name : AllNames(folder_->path())) {
        // The base name is the part before the suffix. For example,
        // "SavedPatientRecords.db.before-restore-…" gives "SavedPatientRecords.db", and the kept
        // file must equal the working bytes captured before the run.
        const int aside = int(name.indexOf(QStringLiteral(".before-restore-")));
        if (aside > 0)
            QCOMPARE(test::ReadAll(folder_->file(name)), working.at(int(names.indexOf(name.left(aside)))));
    }
}

void TestBackupRestore::refusedBackupChangesNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("patientsBackup");
    QTest::addColumn<QByteArray>("clinicalsBackup");
    QTest::addColumn<QString>("message");
    // With 19 entries over 7 patients, entries 6 and 13 belong to patient 7. The clinical file of
    // 6 patients has no record for that patient, which gives the "2 of 19" in the mismatch row.
    const Pair whole = MakePair(19, 7, QStringLiteral("backup"));
    const Pair fewer = MakePair(6, 6, QStringLiteral("backup"));
    const int patientsKind = int(BackupKind::PatientRecords);
    QTest::newRow("patient file cut short")
        << patientsKind << whole.patients.left(whole.patients.size() * 3 / 10) << whole.clinicals
        << QStringLiteral(
               "The backup of SavedPatientRecords.db is damaged: read 5 of 6 chart entries. Nothing was restored.");
    QTest::newRow("clinical file cut short")
        << patientsKind << whole.patients << whole.clinicals.left(whole.clinicals.size() - 7)
        << QStringLiteral(
               "The backup of SavedClinicalRecords.db is damaged: read 6 of 7 clinical records. Nothing was restored.");
    QTest::newRow("both files empty") << patientsKind << QByteArray() << QByteArray()
                                      << QStringLiteral("The backup of SavedPatientRecords.db is empty: it holds no "
                                                        "chart entries. Nothing was restored.");
    QTest::newRow("clinical file of another backup")
        << patientsKind << whole.patients << fewer.clinicals
        << QStringLiteral("The backups of SavedPatientRecords.db and SavedClinicalRecords.db do not belong together: "
                          "2 of 19 chart entries have no clinical record in the backup. Nothing was restored.");
    // A record with the appointment field count, read as prescriptions, must not count as a
    // prescription.
    QTest::newRow("appointments in the prescriptions backup")
        << int(BackupKind::Prescriptions) << Encoded({ Record(AppointmentRecord::FieldCount, u"Okafor"_s, u"x"_s) })
        << QByteArray()
        << QStringLiteral(
               "The backup of SavedPrescriptions.txt is damaged: read 0 of 1 prescriptions. Nothing was restored.");
    // "-" means the clinical backup is not written at all.
    QTest::newRow("only the patient file backed up")
        << patientsKind << whole.patients << QByteArray("-")
        << QStringLiteral("No files to restore. Have they been backed up?");
    // For any kind, the patientsBackup column holds the backup of the kind's first file; this
    // links file has a line with no address.
    QTest::newRow("empty links") << int(BackupKind::Links) << QByteArray("no address here\r\n") << QByteArray()
                                 << QStringLiteral("The backup of Links.txt is empty: it holds no links. Nothing was "
                                                   "restored.");
}

// Through the dialog: the message, no question, and every file as it was.
void TestBackupRestore::refusedBackupChangesNothing()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, patientsBackup);
    QFETCH(QByteArray, clinicalsBackup);
    QFETCH(QString, message);
    const BackupKindRow &row = BackupKindInfo(BackupKind(kind));
    QString error;
    QVERIFY(EnsureBackupFolder(&error));
    // Each working file gets recognisable contents, so any replacement or change shows in the
    // checks at the end.
    for (const QString &name : row.files)
        QVERIFY(test::WriteAll(folder_->file(name), "working " + name.toLatin1()));
    QVERIFY(test::WriteAll(InBackup(row.files.first()), patientsBackup));
    // A second backup is written only for kinds with more than one file and only when the row does
    // not mark it "-".
    if (row.files.size() > 1 && clinicalsBackup != "-")
        QVERIFY(test::WriteAll(InBackup(row.files.last()), clinicalsBackup));
    const QStringList namesBefore = AllNames(folder_->path());

    CBackupRestore dialog({});
    // Cleared after the dialog is built, so only what Restore says is counted.
    messages_->clear();
    dialog.SelectKind(BackupKind(kind));
    dialog.Restore();
    QCOMPARE(messages_->messageTexts(), QStringList { message });
    QVERIFY(messages_->questions.isEmpty());
    // The same names before and after show that no file was kept aside and no leftover was made.
    QCOMPARE(AllNames(folder_->path()), namesBefore);
    for (const QString &name : row.files)
        QCOMPARE(test::ReadAll(folder_->file(name)), "working " + name.toLatin1());
}

void TestBackupRestore::goodRestoreAsksThenKeepsTheReplacedFilesAside()
{
    // The fixed clock gives the suffix -20261214-152005 on the files kept aside.
    ManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(15, 20, 5)));
    const Pair old = MakePair(17, 9, QStringLiteral("Friday"));
    const Pair now = MakePair(19, 10, QStringLiteral("Monday"));
    QString error;
    QVERIFY(EnsureBackupFolder(&error));
    QVERIFY(test::WriteAll(InBackup(kPatients), old.patients));
    QVERIFY(test::WriteAll(InBackup(kClinicals), old.clinicals));
    QVERIFY(test::WriteAll(folder_->file(kPatients), now.patients));
    QVERIFY(test::WriteAll(folder_->file(kClinicals), now.clinicals));
    const QDateTime friday(QDate(2026, 12, 11), QTime(18, 1));
    const QDateTime monday(QDate(2026, 12, 14), QTime(15, 12));
    // Within each pair the two times differ. The question shows the backup at the clinical file's
    // time and today's files at the patient file's time, which in both pairs is the later one.
    QVERIFY(SetModified(InBackup(kPatients), friday.addSecs(-30)));
    QVERIFY(SetModified(InBackup(kClinicals), friday));
    QVERIFY(SetModified(folder_->file(kPatients), monday));
    QVERIFY(SetModified(folder_->file(kClinicals), monday.addSecs(-600)));
    const QString question = QStringLiteral(
        "Replace today's patient records (19 chart entries, changed Monday, December 14, 2026 3:12 PM) with the "
        "backup of Friday, December 11, 2026 6:01 PM (17 chart entries)?");

    CBackupRestore dialog({});
    messages_->clear();
    // Answering No leaves the working files as they were and shows no message.
    messages_->answerNext(Answer::No);
    dialog.Restore();
    QCOMPARE(messages_->questionTexts(), QStringList { question });
    QVERIFY(messages_->messages.isEmpty());
    QCOMPARE(test::ReadAll(folder_->file(kPatients)), now.patients);

    messages_->clear();
    messages_->answerNext(Answer::Yes);
    dialog.Restore();
    QCOMPARE(messages_->questionTexts(), QStringList { question });
    QCOMPARE(messages_->messageTexts(),
        QStringList { QStringLiteral("Files successfully restored.\nThe files replaced are kept in the data folder as "
                                     "SavedPatientRecords.db.before-restore-20261214-152005 and "
                                     "SavedClinicalRecords.db.before-restore-20261214-152005.") });
    QCOMPARE(test::ReadAll(folder_->file(kPatients)), old.patients);
    QCOMPARE(test::ReadAll(folder_->file(kClinicals)), old.clinicals);
    QCOMPARE(test::ReadAll(folder_->file(kPatients + QStringLiteral(".before-restore-20261214-152005"))), now.patients);
    QCOMPARE(
        test::ReadAll(folder_->file(kClinicals + QStringLiteral(".before-restore-20261214-152005"))), now.clinicals);
    // The restore reads the backup and leaves it unchanged.
    QCOMPARE(test::ReadAll(InBackup(kPatients)), old.patients);

    // A kind with no working file yet: nothing to keep aside.
    QVERIFY(test::WriteAll(InBackup(kPrescriptions), Prescriptions(1, QStringLiteral("one"))));
    QVERIFY(SetModified(InBackup(kPrescriptions), friday));
    messages_->clear();
    messages_->answerNext(Answer::Yes);
    dialog.SelectKind(BackupKind::Prescriptions);
    dialog.Restore();
    QCOMPARE(messages_->questionTexts(),
        QStringList { QStringLiteral("Restore the prescriptions from the backup of Friday, December 11, 2026 6:01 PM "
                                     "(1 prescription)? There are no prescriptions now.") });
    QCOMPARE(messages_->messageTexts(), QStringList { QStringLiteral("Files successfully restored.") });
}

// A damaged working file is not backed up over the good backup.
void TestBackupRestore::damagedWorkingFileDoesNotReplaceTheBackup()
{
    // After Prepare the working file holds 3 prescriptions; cutting 20 bytes damages the last one.
    Prepare(*folder_);
    const QByteArray good = test::ReadAll(InBackup(kPrescriptions));
    const QByteArray whole = test::ReadAll(folder_->file(kPrescriptions));
    QVERIFY(test::WriteAll(folder_->file(kPrescriptions), whole.left(whole.size() - 20)));
    QString error;
    QVERIFY(!BackupFiles(BackupKind::Prescriptions, &error));
    QCOMPARE(error,
        QStringLiteral("The file SavedPrescriptions.txt is damaged: read 2 of 3 prescriptions. It was not backed up, "
                       "and the earlier backup is kept."));
    QCOMPARE(test::ReadAll(InBackup(kPrescriptions)), good);
}

void TestBackupRestore::saveRefusesAFileReplacedBehindTheStore_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("prescriptions") << kPrescriptions;
    QTest::newRow("bills") << QString::fromLatin1(kBillingFileName);
    QTest::newRow("appointments") << QString::fromLatin1(kAppointmentFileName);
    QTest::newRow("patient records") << kClinicals;
}

// Another file renamed into place, even of the same size and time, is not
// the file the store read: the save is refused and the file stays.
void TestBackupRestore::saveRefusesAFileReplacedBehindTheStore()
{
    QFETCH(QString, file);
    const QString path = folder_->file(file);
    // The patient store is saved once with one entry and one clinical record, so its files exist
    // for the rows that touch them.
    PatientRecord entry;
    entry.setText(PatientRecord::Id, u"1"_s);
    patients_.MutablePatients() = { entry };
    ClinicalRecord clinical;
    clinical.setText(ClinicalRecord::Id, u"1"_s);
    patients_.MutableClinicals() = { clinical };
    QVERIFY(patients_.SavePatientStore(test::Presented()));
    // Makes one change and one save in the store that owns the file under test, and returns
    // whether the save succeeded.
    auto saveOnce = [&](UserMessages *messages) {
        if (file == kPrescriptions) {
            QString error;
            PrescriptionRecord r;
            r.setField(PrescriptionRecord::Number, u"1"_s);
            prescriptions_.Append(r);
            const bool saved = prescriptions_.Save(&error);
            Tell(messages, error);
            return saved;
        }
        if (file == QLatin1String(kBillingFileName)) {
            billing_.Append(BillingRecord());
            return billing_.Save(messages);
        }
        if (file == QLatin1String(kAppointmentFileName))
            return appointments_.Append(
                MakeAppointmentRecord(u"A"_s, u"B"_s, {}, {}, {}, {}, u"1"_s, {}, {}), messages);
        patients_.MutableClinicals().append(clinical);
        return patients_.SavePatientStore(messages);
    };
    // The first save creates the file, and each reload afterwards lets the store note what it
    // read.
    QVERIFY(saveOnce(test::Presented()));
    prescriptions_.Load();
    billing_.Load(test::Presented());
    appointments_.Load(test::Presented());
    patients_.ReloadPatientStore(test::Presented());

    const QByteArray read = test::ReadAll(path);
    QByteArray other = read;
    // Swapping each '1' for '2' keeps the size, and the original's access and modified times are
    // then copied, so only the file's identity differs.
    other.replace("1", "2");
    QCOMPARE(other.size(), read.size());
    const QString replacement = folder_->file(u"replacement"_s);
    QVERIFY(test::WriteAll(replacement, other));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    const struct timespec times[2] = { st.st_atim, st.st_mtim };
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(replacement).constData(), times, 0), 0);
    // The file read stays (under another name), so the new one cannot
    // take its number.
    QVERIFY(QFile::rename(path, path + u".read"_s));
    QVERIFY(QFile::rename(replacement, path));

    UserMessages messages;
    // The save must fail with the changed-source message and leave the replacement's bytes in
    // place.
    QVERIFY(!saveOnce(&messages));
    QVERIFY2(messages.texts.join(u'\n').contains(ChangedSourceMessage(path)), qPrintable(messages.texts.join(u'\n')));
    QCOMPARE(test::ReadAll(path), other);
}

void TestBackupRestore::restoreUnderOpenComposerAndSuperbill()
{
    // One patient with two bills and three prescriptions, all backed up.
    PatientRecord entry;
    entry.setText(PatientRecord::Id, u"1001"_s);
    entry.setText(PatientRecord::FirstName, u"Ana"_s);
    entry.setText(PatientRecord::LastName, u"Abbott"_s);
    entry.setText(PatientRecord::Date, u"Tuesday, March 04, 2014"_s);
    entry.setText(PatientRecord::Time, u"2:05:33 PM"_s);
    patients_.MutablePatients() = { entry };
    billing_.SetNumberPause(0);
    for (const QString &number : { u"11111111"_s, u"22222222"_s }) {
        BillingRecord bill;
        bill.setField(BillingRecord::PatientName, u"Ana Abbott"_s);
        bill.setField(BillingRecord::BillingNumber, number);
        bill.setField(BillingRecord::PatientId, u"1001"_s);
        billing_.Append(bill);
    }
    // Two bills for the one patient are saved before any screen opens.
    QVERIFY(billing_.Save(test::Presented()));

    auto *composer = new CPrescriptionDialog(PrescriptionServices {}, prescriptions_);
    composer->show();
    auto fillAndAdd = [composer](const QString &name) {
        composer->findChild<QLineEdit *>(u"nameEdit"_s)->setText(name);
        composer->findChild<QLineEdit *>(u"prescriptionLine1Edit"_s)->setText(u"Sertraline 50 mg tablet"_s);
        composer->findChild<QRadioButton *>(u"maleButton"_s)->setChecked(true);
        composer->findChild<QPushButton *>(u"addButton"_s)->click();
    };
    // Each add saves a prescription; the checks below show them numbered 1 to 3 in the order
    // added.
    for (const QString &name : { u"First"_s, u"Second"_s, u"Third"_s })
        fillAndAdd(name);
    auto *superbill = new CNewSuperbill(billing_, patients_);
    superbill->show();
    superbill->patientsList()->setCurrentItem(superbill->patientsList()->topLevelItem(0));
    // Selecting the only patient lists that patient's two bills.
    QCOMPARE(superbill->recordsList()->topLevelItemCount(), 2);
    QString error;
    // The backups now hold three prescriptions and two bills.
    QVERIFY(BackupFiles(BackupKind::Prescriptions, &error));
    QVERIFY(BackupFiles(BackupKind::BillingRecords, &error));

    // Each screen deletes one.
    QTreeWidget *saved = composer->savedList();
    saved->setCurrentItem(saved->topLevelItem(0));
    // The top item is number 3, the last one added.
    QCOMPARE(saved->currentItem()->text(0), u"3"_s);
    messages_->answerNext(Answer::Yes);
    composer->findChild<QPushButton *>(u"deleteButton"_s)->click();
    superbill->recordsList()->setCurrentItem(superbill->recordsList()->topLevelItem(1));
    messages_->answerNext(Answer::Yes);
    superbill->DeleteBill();
    // One delete in each screen leaves 2 prescriptions and 1 bill on disk, against 3 and 2 in the
    // backups.
    QCOMPARE(ReadTaggedRecordFile(folder_->file(kPrescriptions), PrescriptionRecord::FieldCount).size(), 2);
    QCOMPARE(ReadTaggedRecordFile(folder_->file(QLatin1String(kBillingFileName)), BillingRecord::FieldCount).size(), 1);

    // Restored through the program's own command; the screens follow.
    CommandDispatcher dispatcher;
    QWidget frame;
    ConnectLinksAndBackup(&dispatcher, &frame, { appointments_, billing_, prescriptions_ });
    for (BackupKind kind : { BackupKind::Prescriptions, BackupKind::BillingRecords }) {
        messages_->clear();
        messages_->answerNext(Answer::Yes);
        restoreThroughDialog(kind, dispatcher);
        QCOMPARE(messages_->questions.size(), 1);
        QVERIFY2(messages_->messageTexts().last().startsWith(u"Files successfully restored."_s),
            qPrintable(messages_->messageTexts().join(u'\n')));
    }
    // The screens show the restored counts without being refilled by hand.
    QCOMPARE(saved->topLevelItemCount(), 3);
    QCOMPARE(saved->topLevelItem(0)->text(1), u"Third"_s);
    QCOMPARE(superbill->recordsList()->topLevelItemCount(), 2);

    // An add in each screen keeps everything restored.
    messages_->clear();
    fillAndAdd(u"After Restore"_s);
    messages_->answerNext(Answer::Yes);
    superbill->AddNewBill();
    QVERIFY2(messages_->messages.isEmpty(), qPrintable(messages_->messageTexts().join(u'\n')));
    QStringList names;
    for (const TaggedRecord &r : ReadTaggedRecordFile(folder_->file(kPrescriptions), PrescriptionRecord::FieldCount))
        names.append(r.text(PrescriptionRecord::Number) + u' ' + r.text(PrescriptionRecord::Name));
    // The new prescription gets number 4, after the restored 1 to 3, and the bill file keeps the
    // two restored bills first.
    QCOMPARE(names, (QStringList { u"1 First"_s, u"2 Second"_s, u"3 Third"_s, u"4 After Restore"_s }));
    QStringList numbers;
    for (TaggedRecord &r :
        ReadTaggedRecordFile(folder_->file(QLatin1String(kBillingFileName)), BillingRecord::FieldCount))
        numbers.append(BillingRecord(std::move(r)).billingNumber());
    QCOMPARE(numbers.size(), 3);
    QCOMPARE(numbers.mid(0, 2), (QStringList { u"11111111"_s, u"22222222"_s }));

    // A file put in place behind the store is never saved over; the screen
    // keeps what was typed.
    const QString path = folder_->file(kPrescriptions);
    QVERIFY(test::WriteAll(folder_->file(u"other"_s), Prescriptions(1, u"other"_s)));
    // A plain rename puts another file in place without the store knowing.
    QVERIFY(
        ::rename(QFile::encodeName(folder_->file(u"other"_s)).constData(), QFile::encodeName(path).constData()) == 0);
    messages_->clear();
    fillAndAdd(u"Typed Later"_s);
    // The add is refused with the changed-source message, the typed name stays in the form, and
    // the foreign file is not overwritten.
    QCOMPARE(messages_->messageTexts(), QStringList { ChangedSourceMessage(path) });
    QCOMPARE(composer->findChild<QLineEdit *>(u"nameEdit"_s)->text(), u"Typed Later"_s);
    QCOMPARE(test::ReadAll(path), Prescriptions(1, u"other"_s));
    // Both screens were created without a parent, so they are deleted here.
    delete superbill;
    delete composer;
}

void TestBackupRestore::openLinksWindowFollowsRestore()
{
    const QString links = folder_->file(u"Links.txt"_s);
    // Two links are written and backed up; the working file is then cut to one link while the
    // window is open.
    QVERIFY(test::WriteAll(links, "Alpha    @http://a.example\r\nBeta    @http://b.example\r\n"));
    QVERIFY(test::WriteAll(folder_->file(u"UsefulDocuments.txt"_s), "Guide.pdf\r\n"));
    QString error;
    QVERIFY(BackupFiles(BackupKind::Links, &error));
    CommandDispatcher dispatcher;
    QWidget frame;
    ConnectLinksAndBackup(&dispatcher, &frame, { appointments_, billing_, prescriptions_ });
    dispatcher.dispatch(cmd::Links);
    auto *window = frame.findChild<CNewLinksDlg *>();
    QVERIFY(window);
    QVERIFY(test::WriteAll(links, "Alpha    @http://a.example\r\n"));
    window->FillLists();
    QCOMPARE(window->linksList()->topLevelItemCount(), 1);

    messages_->clear();
    messages_->answerNext(Answer::Yes);
    restoreThroughDialog(BackupKind::Links, dispatcher);
    QCOMPARE(messages_->questions.size(), 1);
    QVERIFY(messages_->questionTexts().first().startsWith(u"Replace today's links (1 link, changed "_s));
    QVERIFY(messages_->questionTexts().first().endsWith(u"(2 links)?"_s));
    // The open window shows both restored links without a call to FillLists.
    QCOMPARE(window->linksList()->topLevelItemCount(), 2);
}

QTEST_MAIN(TestBackupRestore)
#include "test_backup_restore.moc"
