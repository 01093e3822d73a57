#include "ManualClock.h"
#include "ScriptedMessagePresenter.h"
#include "TestSupport.h"

#include "app/DataFolderAccess.h"
#include "appointments/AppointmentStore.h"
#include "patients/PatientStore.h"
#include "platform/DataFolder.h"
#include "platform/InstanceLock.h"
#include "storage/NumberSource.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

#include <cerrno>
#include <sys/mount.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

PatientIdentity person(const QString &last, const QString &first)
{
    PatientIdentity p;
    p.lastName = last;
    p.firstName = first;
    p.dob = QStringLiteral("01/02/1970");
    return p;
}

// Every file of a folder with its bytes: what must not change.
QMap<QString, QByteArray> folderContents(const QString &folder)
{
    QMap<QString, QByteArray> contents;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        contents.insert(name, test::ReadAll(folder + QLatin1Char('/') + name));
    return contents;
}

// The lock file cannot be made, with this error number, while it lives.
class LockFault {
public:
    explicit LockFault(int error)
    {
        InstanceLock::setCreateFault([error](const QString &) { return error; });
    }
    ~LockFault() { InstanceLock::setCreateFault(nullptr); }
    LockFault(const LockFault &) = delete;
    LockFault &operator=(const LockFault &) = delete;
};

// A small tmpfs mounted over a temporary folder, remounted read-only once
// filled; only where this process may mount.
class ReadOnlyMount {
public:
    explicit ReadOnlyMount(const QString &at)
        : at_(QFile::encodeName(at))
    {
        mounted_ = ::mount("tmpfs", at_.constData(), "tmpfs", 0, "size=4m,mode=0700") == 0;
    }
    ~ReadOnlyMount()
    {
        if (mounted_)
            ::umount2(at_.constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    bool makeReadOnly() { return ::mount(nullptr, at_.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

private:
    QByteArray at_;
    bool mounted_ = false;
};

const QString kReadOnlyNotice = QStringLiteral(
    "The data folder %1 is on a read-only disk.\nCorvane shows its records for reading only: changes cannot be saved.");

} // namespace

class TestDataFolderAccess : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readOnlyFolderShowsRecordsAndRefusesSaves();
    void realReadOnlyDisk();
    void endsWithTheRealReason();

private:
    // A practice of one patient and one appointment, saved normally.
    void writePractice();
    // Loads both stores, tries a change in each and checks it was refused
    // with a message and left files and lists as they were.
    void checkReadOnly(const QString &folder);

    test::TempDataFolder *folder_ = nullptr;
    ScriptedMessagePresenter *messages_ = nullptr;
    ManualClock *clock_ = nullptr;
};

void TestDataFolderAccess::init()
{
    folder_ = new test::TempDataFolder;
    messages_ = new ScriptedMessagePresenter;
    clock_ = new ManualClock(QDateTime(QDate(2026, 12, 14), QTime(15, 12, 0)), 5000);
    NumberSource::ForgetIssued();
}

void TestDataFolderAccess::cleanup()
{
    delete clock_;
    delete messages_;
    delete folder_;
}

void TestDataFolderAccess::writePractice()
{
    PatientStore patients;
    QVERIFY(patients.AddPatient(
        person(u"Doe"_s, u"Jane"_s), u"Monday, December 14, 2026"_s, u"3:12:00 PM"_s, test::Presented()));
    AppointmentStore appointments;
    appointments.Load(test::Presented());
    QVERIFY(appointments.Append(MakeAppointmentRecord(u"Doe"_s, u"Jane"_s, u"10:00 AM"_s, u"12/15/2026"_s, u"50"_s,
                                    u"Follow-up"_s, u"1"_s, QString(), u"255"_s),
        test::Presented()));
    QVERIFY(messages_->messages.isEmpty());
}

void TestDataFolderAccess::checkReadOnly(const QString &folder)
{
    const QMap<QString, QByteArray> before = folderContents(folder);
    PatientStore patients;
    patients.ReloadPatientStore(test::Presented());
    QCOMPARE(patients.Patients().size(), 1);
    QCOMPARE(patients.Patients().first().lastName(), u"Doe"_s);
    AppointmentStore appointments;
    appointments.Load(test::Presented());
    QCOMPARE(appointments.size(), 1);
    QVERIFY2(messages_->messages.isEmpty(), qPrintable(messages_->messageTexts().join(u'\n')));

    // Each refused save is told and changes nothing: not the files, not the
    // lists (the screens keep what was typed when a save fails).
    QVERIFY(!patients.AddPatient(
        person(u"Roe"_s, u"Rick"_s), u"Monday, December 14, 2026"_s, u"3:20:00 PM"_s, test::Presented()));
    QVERIFY(!messages_->messages.isEmpty());
    QCOMPARE(patients.Patients().size(), 1);
    messages_->clear();
    QVERIFY(!appointments.Append(MakeAppointmentRecord(u"Roe"_s, u"Rick"_s, u"11:00 AM"_s, u"12/15/2026"_s, u"50"_s,
                                     u"Intake"_s, u"2"_s, QString(), u"255"_s),
        test::Presented()));
    QVERIFY(!messages_->messages.isEmpty());
    QVERIFY(messages_->messageTexts().join(u'\n').contains(u"SavedAppointments.txt"_s));
    QCOMPARE(appointments.size(), 1);
    QCOMPARE(folderContents(folder), before);
}

void TestDataFolderAccess::readOnlyFolderShowsRecordsAndRefusesSaves()
{
    // Root, which the tests run as, writes through any permission: the
    // folder is made read-only by a fault layer at the lock, and the
    // refusing calls then stand between every save and the disk.
    writePractice();
    {
        const LockFault readOnlyDisk(EROFS);
        const DataFolderAccess access(folder_->path());
        QCOMPARE(access.mode(), DataFolderAccess::Mode::ReadOnly);
        QCOMPARE(access.message(), kReadOnlyNotice.arg(folder_->path()));
        checkReadOnly(folder_->path());
    }
    {
        const LockFault noPermission(EACCES);
        const DataFolderAccess access(folder_->path());
        QCOMPARE(access.mode(), DataFolderAccess::Mode::ReadOnly);
        QCOMPARE(access.message(),
            QStringLiteral("You have no permission to change the data folder %1.\nCorvane shows its records for "
                           "reading only: changes cannot be saved.")
                .arg(folder_->path()));
    }

    // Once the folder can be written again, saves go through.
    messages_->clear();
    const DataFolderAccess access(folder_->path());
    QCOMPARE(access.mode(), DataFolderAccess::Mode::ReadWrite);
    PatientStore patients;
    patients.ReloadPatientStore(test::Presented());
    QVERIFY(patients.AddPatient(
        person(u"Roe"_s, u"Rick"_s), u"Monday, December 14, 2026"_s, u"3:20:00 PM"_s, test::Presented()));
    QCOMPARE(patients.Patients().size(), 2);
}

void TestDataFolderAccess::realReadOnlyDisk()
{
    // Where this process may mount: a real read-only disk, with a lock file
    // copied from a running program, as on a backup medium.
    const QString folder = folder_->path() + QStringLiteral("/medium");
    QVERIFY(QDir().mkpath(folder));
    ReadOnlyMount medium(folder);
    if (!medium.mounted())
        QSKIP("This process may not mount a file system.");
    SetDataFolderOverride(folder);
    writePractice();
    QVERIFY(test::WriteAll(folder + u'/' + InstanceLock::lockFileName(), "1\nOrvik\nanother-host\n"));
    QVERIFY(medium.makeReadOnly());

    const DataFolderAccess access(folder);
    QCOMPARE(access.mode(), DataFolderAccess::Mode::ReadOnly);
    QCOMPARE(access.message(), kReadOnlyNotice.arg(folder));
    checkReadOnly(folder);
    SetDataFolderOverride(folder_->path());
}

void TestDataFolderAccess::endsWithTheRealReason()
{
    {
        const LockFault fullDisk(ENOSPC);
        const DataFolderAccess access(folder_->path());
        QCOMPARE(access.mode(), DataFolderAccess::Mode::Refused);
        QCOMPARE(access.message(),
            QStringLiteral("Corvane cannot use the data folder %1: its lock file cannot be made (No space left on "
                           "device).")
                .arg(folder_->path()));
    }
    // Another program that runs on the folder: its process named.
    QProcess other;
    other.start(QStringLiteral("/bin/sleep"), { QStringLiteral("30") });
    QVERIFY(other.waitForStarted());
    const QByteArray lock
        = QByteArray::number(other.processId()) + "\nsleep\n" + QSysInfo::machineHostName().toUtf8() + "\n";
    QVERIFY(test::WriteAll(folder_->file(InstanceLock::lockFileName()), lock));
    {
        const DataFolderAccess access(folder_->path());
        QCOMPARE(access.mode(), DataFolderAccess::Mode::Refused);
        QCOMPARE(access.message(),
            QStringLiteral("Corvane is already running on the data folder %1 (process %2).\nUse the window that is "
                           "open; a second copy would overwrite its records.")
                .arg(folder_->path())
                .arg(other.processId()));
    }
    other.kill();
    other.waitForFinished();
}

QTEST_MAIN(TestDataFolderAccess)
#include "test_data_folder_access.moc"
