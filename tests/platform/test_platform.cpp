/*
 * Tests the platform helpers: data file paths and the choice of the data folder, font heights and
 * faces, the message presenter seam, stored colours and the single-instance lock. Most tests feed
 * facts to pure functions and compare results; the folder and lock tests work in temporary
 * directories and check Unix permission bits with stat. The last test drives
 * GatherDataFolderFacts, ChooseDataFolder and SeedDataFolder in turn over a fake installation, as
 * a program start would.
 */
#include "TestSupport.h"

#include "platform/Brushes.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/DataFolderChoice.h"
#include "platform/Fonts.h"
#include "platform/InstanceLock.h"
#include "platform/Messages.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>

using namespace corvane;

// Lets DataFolderFacts be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(corvane::DataFolderFacts)

namespace {
// The absolute form of the program's folder, the form ChooseDataFolder is expected to return for a
// build tree.
QString buildTreeFolder(const QString &bin)
{
    return QFileInfo(bin).absoluteFilePath();
}

// Makes the parent folders first because WriteAll is used on nested paths such as
// docs/Dictation.htm; the && skips the write when mkpath fails.
bool writeWithFolders(const QString &path, const QByteArray &bytes)
{
    return QDir().mkpath(QFileInfo(path).path()) && test::WriteAll(path, bytes);
}
} // namespace

class TestPlatform : public QObject {
    Q_OBJECT

private slots:
    void windowsDataPath_data();
    void windowsDataPath();
    void linuxDataPathKeepsCase();
    void overrideAndPrivateFolder();
    void fontHeight_data();
    void fontHeight();
    void fontFaces();
    void messageSeam();
    void brushes();
    void instanceLockRefusesSecondOwner();
    void instanceLockTakesOverDeadOwner();
    void instanceLockTellsTheRealReason_data();
    void instanceLockTellsTheRealReason();
    void dataFolderRule_data();
    void dataFolderRule();
    void installedProgramKeepsRecordsInTheUserFolder();
};

void TestPlatform::windowsDataPath_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // The folder of the program path comes back in lower case while the data file name keeps its
    // case.
    QTest::newRow("program files") << "C:\\Program Files\\Orvik\\Orvik.exe"
                                   << "SavedPatientRecords.db"
                                   << "c:\\program files\\orvik\\SavedPatientRecords.db";
    // The path is cut at the first ".exe" and then back to the backslash before it: "D:\a.exe
    // files\Orvik.exe" gives "D:\", lowered to "d:\".
    QTest::newRow("exe inside a folder name") << "D:\\a.exe files\\Orvik.exe"
                                              << "Links.txt"
                                              << "d:\\Links.txt";
    QTest::newRow("upper-case EXE") << "E:\\Tools\\ORVIK.EXE"
                                    << "SavedURLs.txt"
                                    << "e:\\tools\\SavedURLs.txt";
    QTest::newRow("name keeps its case") << "C:\\X\\Orvik.exe"
                                         << "EDXMYAUX1DIC.TXT"
                                         << "c:\\x\\EDXMYAUX1DIC.TXT";
}

void TestPlatform::windowsDataPath()
{
    QFETCH(QString, program);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(DataFilePathFor(program, name), expected);
}

void TestPlatform::linuxDataPathKeepsCase()
{
    // On Linux the folder is the program's own directory with its case kept.
    QCOMPARE(DataFilePathFor(QStringLiteral("/opt/Corvane/Orvik"), QStringLiteral("Links.txt")),
        QStringLiteral("/opt/Corvane/Links.txt"));
    // A folder whose name holds ".exe" is an ordinary folder here.
    QCOMPARE(DataFilePathFor(QStringLiteral("/home/Dr/a.exe files/Orvik"), QStringLiteral("A.txt")),
        QStringLiteral("/home/Dr/a.exe files/A.txt"));
}

void TestPlatform::overrideAndPrivateFolder()
{
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("Practice Data"));
    // The override replaces the data folder outright; file paths are joined to it with a slash,
    // and EnsureDataFolder makes it readable only by its owner.
    SetDataFolderOverride(folder);
    QCOMPARE(GetDataFilePath(QStringLiteral("SavedURLs.txt")), folder + QStringLiteral("/SavedURLs.txt"));
    QVERIFY(EnsureDataFolder());
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0700);

    // A folder that cannot be made says why.
    QVERIFY(test::WriteAll(parent.filePath(QStringLiteral("plain file")), "x"));
    const QString below = parent.filePath(QStringLiteral("plain file/Corvane"));
    SetDataFolderOverride(below);
    QString error;
    QVERIFY(!EnsureDataFolder(&error));
    QCOMPARE(error, QStringLiteral("Cannot create the data folder %1 (Not a directory).").arg(below));

    // An empty override brings back the default, the folder of the running program.
    SetDataFolderOverride(QString());
    QCOMPARE(DataFolder(), QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());
}

void TestPlatform::fontHeight_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // size is in tenths of a point and the height comes back negated: 90 at 96 DPI is 90*96/720 =
    // 12, and 440 is 58.67, rounded to 59.
    QTest::newRow("9 pt") << 90 << 96 << 1920 << -12;
    QTest::newRow("12 pt") << 120 << 96 << 1920 << -16;
    QTest::newRow("10 pt") << 100 << 96 << 1000 << -13;
    QTest::newRow("44 pt") << 440 << 96 << 1280 << -59;
    QTest::newRow("9 pt at 120 dpi") << 90 << 120 << 1920 << -15;
    // Narrow screen at 96 DPI: scaled by (10/11) squared. 90*96/72 = 120,
    // times 100/121 = 99.17 -> y 99 -> -10.
    QTest::newRow("9 pt narrow") << 90 << 96 << 800 << -10;
    // 999 pixels wide is narrow while 1000 in the 10 pt row is not; 16 scaled by 100/121 is 13.2,
    // so -13.
    QTest::newRow("12 pt narrow") << 120 << 96 << 999 << -13;
}

void TestPlatform::fontHeight()
{
    QFETCH(int, size);
    QFETCH(int, dpi);
    QFETCH(int, width);
    QFETCH(int, height);
    QCOMPARE(ClearTypeFontHeight(size, dpi, width), height);
}

void TestPlatform::fontFaces()
{
    // MulDiv rounds to the nearest integer: 78*96/720 = 10.4 gives 10, and 80*96/720 = 10.67 gives
    // 11.
    QCOMPARE(MulDiv(78, 96, 720), 10);
    QCOMPARE(MulDiv(80, 96, 720), 11);
    QCOMPARE(ClearTypeScale(96, 800), 10.0 / 11.0);
    // With true the face is kept as given; with false the face here is replaced by Arial.
    QCOMPARE(ClearTypeFace(QStringLiteral("CALIBRI"), true), QStringLiteral("CALIBRI"));
    QCOMPARE(ClearTypeFace(QStringLiteral("Courier New"), false), QStringLiteral("Arial"));
    QCOMPARE(FreeFamilyFor(QStringLiteral("CALIBRI")), QStringLiteral("Carlito"));
    QCOMPARE(FreeFamilyFor(QStringLiteral("Courier New")), QStringLiteral("Liberation Mono"));
    QCOMPARE(FreeFamilyFor(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));

    // The seam catches any message CreateClearTypeFont might show, so it can be checked empty
    // afterwards.
    ScriptedMessagePresenter seam;
    const QFont font = CreateClearTypeFont(90, QStringLiteral("CALIBRI"));
    QCOMPARE(font.family(), QStringLiteral("Carlito"));
    // QFontInfo reports the family actually matched, so a missing font fails here instead of being
    // silently replaced.
    QVERIFY2(QFontInfo(font).family() == QStringLiteral("Carlito"), "the Carlito font must be installed");
    QVERIFY(seam.messages.isEmpty());
}

void TestPlatform::messageSeam()
{
    // The presenter takes over messages for as long as it lives. A scripted answer is used once; a
    // question with no answer left gets No and is recorded in unanswered; beeps are counted.
    ScriptedMessagePresenter seam;
    ShowImportantMessage(QStringLiteral("Saved."));
    seam.answerNext(Answer::Yes);
    QCOMPARE(AskImportantQuestion(QStringLiteral("Go on?")), Answer::Yes);
    QCOMPARE(AskImportantQuestion(QStringLiteral("Again?")), Answer::No);
    Beep();
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].caption, QStringLiteral("Important Message"));
    QCOMPARE(seam.questions[0].caption, QStringLiteral("Important Question"));
    QCOMPARE(seam.questionTexts(), QStringList({ QStringLiteral("Go on?"), QStringLiteral("Again?") }));
    QCOMPARE(seam.unanswered, QStringList({ QStringLiteral("Again?") }));
    QCOMPARE(seam.beeps, 1);
    {
        // An inner presenter takes the messages while it lives, and the outer one gets them again
        // once it is destroyed.
        ScriptedMessagePresenter inner;
        ShowImportantMessage(QStringLiteral("inner"));
        QCOMPARE(inner.messages.size(), 1);
    }
    ShowImportantMessage(QStringLiteral("outer again"));
    QCOMPARE(seam.messages.size(), 2);
}

void TestPlatform::brushes()
{
    QCOMPARE(BrushSteel().color(), QColor(121, 170, 221));
    QCOMPARE(BrushPaleBlue().color(), QColor(221, 241, 251));
    // Red goes in the low byte, green in the next and blue in the third: (1, 2, 3) packs to
    // 3*65536 + 2*256 + 1 = 197121, and StoredToColor reverses it.
    QCOMPARE(ColorToStored(QColor(1, 2, 3)), quint32(3 * 65536 + 2 * 256 + 1));
    QCOMPARE(StoredToColor(ColorToStored(QColor(10, 200, 30))), QColor(10, 200, 30));
}

void TestPlatform::instanceLockRefusesSecondOwner()
{
    QTemporaryDir folder;
    // While the first lock lives, a second on the same folder is refused with a text naming the
    // folder; the lock file is readable only by its owner.
    InstanceLock first(folder.path());
    QVERIFY(first.acquire());
    InstanceLock second(folder.path());
    QVERIFY(!second.acquire());
    QVERIFY(second.refusalText().contains(folder.path()));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(folder.filePath(InstanceLock::lockFileName())).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0600);
}

void TestPlatform::instanceLockTakesOverDeadOwner()
{
    // A lock file left behind by a process that has ended.
    QProcess dead;
    dead.start(QStringLiteral("/bin/sleep"), { QStringLiteral("0") });
    QVERIFY(dead.waitForStarted());
    const qint64 deadPid = dead.processId();
    QVERIFY(dead.waitForFinished());
    QTemporaryDir folder;
    // The lock file holds three lines, process id, application name and host name, and acquire
    // takes over when that process no longer runs.
    const QByteArray content = QByteArray::number(deadPid) + "\n" + QCoreApplication::applicationName().toUtf8() + "\n"
        + QSysInfo::machineHostName().toUtf8() + "\n";
    QVERIFY(test::WriteAll(folder.filePath(InstanceLock::lockFileName()), content));
    InstanceLock lock(folder.path());
    QVERIFY(lock.acquire());
}

void TestPlatform::instanceLockTellsTheRealReason_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("text");
    const auto readOnly = int(InstanceLock::Outcome::ReadOnly);
    // EROFS and EACCES both count as ReadOnly but get different texts; ENOSPC is Failed and its
    // text carries the system's reason.
    QTest::newRow("read-only disk") << EROFS << readOnly
                                    << QStringLiteral("The data folder %1 is on a read-only disk.");
    QTest::newRow("no permission") << EACCES << readOnly
                                   << QStringLiteral("You have no permission to change the data folder %1.");
    QTest::newRow("full disk") << ENOSPC << int(InstanceLock::Outcome::Failed)
                               << QStringLiteral("Corvane cannot use the data folder %1: its lock file cannot be "
                                                 "made (No space left on device).");
}

void TestPlatform::instanceLockTellsTheRealReason()
{
    // Never "already running (process 0)": the folder's own reason.
    QFETCH(int, error);
    QFETCH(int, outcome);
    QFETCH(QString, text);
    QTemporaryDir folder;
    QString asked;
    // The hook replaces the creation of the lock file and returns the errno to report. It is
    // static, so it is cleared straight after acquire, before any check can return early and leave
    // it set for later tests.
    InstanceLock::setCreateFault([&asked, error](const QString &path) {
        asked = path;
        return error;
    });
    InstanceLock lock(folder.path());
    const bool acquired = lock.acquire();
    InstanceLock::setCreateFault(nullptr);
    QVERIFY(!acquired);
    QCOMPARE(asked, folder.filePath(InstanceLock::lockFileName()));
    QCOMPARE(int(lock.outcome()), outcome);
    QCOMPARE(lock.systemError(), error);
    QCOMPARE(lock.refusalText(), text.arg(folder.path()));
    // A failed creation leaves no lock file behind, so the later lock in the same folder is
    // acquired.
    QVERIFY(!QFileInfo::exists(folder.filePath(InstanceLock::lockFileName())));

    InstanceLock later(folder.path());
    QVERIFY(later.acquire());
    QCOMPARE(later.outcome(), InstanceLock::Outcome::Acquired);
}

void TestPlatform::dataFolderRule_data()
{
    QTest::addColumn<DataFolderFacts>("facts");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("seedFrom");
    QTest::addColumn<QString>("warning");

    const QString install = QStringLiteral("/usr/lib/Corvane");
    const QString user = QStringLiteral("/home/dr/.local/share/Corvane");
    const QStringList records { QStringLiteral("SavedClinicalRecords.db"), QStringLiteral("SavedPatientRecords.db") };
    DataFolderFacts installed;
    installed.programFolder = install;
    installed.programFolderIsInstallation = true;
    installed.programFolderWritable = true;
    installed.userFolder = user;

    DataFolderFacts buildTree;
    buildTree.programFolder = QStringLiteral("/src/corvane/build/bin");
    // A folder that is not an installation keeps its data beside the program and seeds nothing.
    QTest::newRow("build tree") << buildTree << buildTree.programFolder << QString() << QString();
    DataFolderFacts asked = installed;
    asked.requested = QStringLiteral("/srv/practice");
    // A requested folder wins and, for an installed program, is seeded from the installation.
    QTest::newRow("asked for, installed") << asked << asked.requested << install << QString();
    asked.requested = install;
    // The installation folder itself may be requested: it is used as asked, with nothing seeded
    // and a warning.
    asked.requestedIsInstallation = true;
    QTest::newRow("asked for the installation folder")
        << asked << install << QString()
        << QStringLiteral(
               "The data folder /usr/lib/Corvane is the installation folder of Corvane: uninstalling "
               "Corvane deletes it, with the records kept there.\nKeep the records in a folder of your own.");
    // An installed program with no records anywhere uses the user folder, seeded from the
    // installation.
    QTest::newRow("installed, first start") << installed << user << install << QString();

    DataFolderFacts inPlace = installed;
    inPlace.programFolderRecords = records;
    // Records only in the installation folder are used in place, with a warning to move them.
    QTest::newRow("records in the installation folder")
        << inPlace << install << QString()
        << QStringLiteral("Your records are kept in the installation folder /usr/lib/Corvane (SavedClinicalRecords.db, "
                          "SavedPatientRecords.db).\nUninstalling Corvane would delete them with the program. To "
                          "keep them safe, close Corvane and move these files into your data folder "
                          "/home/dr/.local/share/Corvane; Corvane then keeps its records there.");
    const QString notUsed = QStringLiteral(
        "The installation folder /usr/lib/Corvane holds record files that Corvane does not use "
        "(SavedClinicalRecords.db, SavedPatientRecords.db): your records are kept in your data folder "
        "/home/dr/.local/share/Corvane.\nUninstalling Corvane would delete the files in the installation folder; "
        "move them elsewhere if you still need them.");
    DataFolderFacts both = inPlace;
    both.userFolderRecords = { QStringLiteral("SavedAppointments.txt") };
    // Once the user folder holds a record, or the installation folder cannot be written, the user
    // folder is used and the records left in the installation are reported as unused.
    QTest::newRow("records in both folders") << both << user << install << notUsed;
    DataFolderFacts notMine = inPlace;
    notMine.programFolderWritable = false;
    QTest::newRow("records in an installation folder not writable") << notMine << user << install << notUsed;
}

void TestPlatform::dataFolderRule()
{
    QFETCH(DataFolderFacts, facts);
    QFETCH(QString, folder);
    QFETCH(QString, seedFrom);
    QFETCH(QString, warning);
    // The choice depends only on the facts, so every case runs without touching the disk.
    const DataFolderChoice choice = ChooseDataFolder(facts);
    QCOMPARE(choice.folder, folder);
    QCOMPARE(choice.seedFrom, seedFrom);
    QCOMPARE(choice.warning, warning);
}

void TestPlatform::installedProgramKeepsRecordsInTheUserFolder()
{
    QTemporaryDir root;
    const QString install = root.filePath(QStringLiteral("lib/Corvane"));
    const QString dataHome = root.filePath(QStringLiteral("home/.local/share"));
    // A fake installation: the marker file is what the build tree below lacks, and the program,
    // setup info and marker are the files seeding must not copy.
    for (const QString &name :
        { QStringLiteral("Orvik"), QStringLiteral("SetupInfo.txt"), QString::fromUtf16(kInstallationMarkerName),
            QStringLiteral("Links.txt"), QStringLiteral("docs/Dictation.htm") })
        QVERIFY(writeWithFolders(install + QLatin1Char('/') + name, "shipped"));
    QProcessEnvironment env;
    // XDG_DATA_HOME points the user folder into the temporary root.
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    const QString program = install + QStringLiteral("/Orvik");

    // The build tree (no marker) keeps its data beside the program.
    const QString buildBin = root.filePath(QStringLiteral("build/bin"));
    QVERIFY(writeWithFolders(buildBin + QStringLiteral("/Orvik"), "program"));
    // An empty first argument means no folder was requested.
    QCOMPARE(ChooseDataFolder(GatherDataFolderFacts(QString(), buildBin + QStringLiteral("/Orvik"), env)).folder,
        buildTreeFolder(buildBin));

    // First start of the installed program: the user's folder, filled with
    // the shipped files; the user's own files stay as they are.
    const QString user = dataHome + QStringLiteral("/Corvane");
    // A file the user already has must survive seeding unchanged.
    QVERIFY(writeWithFolders(user + QStringLiteral("/Links.txt"), "mine"));
    DataFolderChoice choice = ChooseDataFolder(GatherDataFolderFacts(QString(), program, env));
    QCOMPARE(choice.folder, user);
    QVERIFY(choice.warning.isEmpty());
    QString error;
    // Seeding copies the shipped files that are missing, leaves existing ones, and gives new files
    // owner-only read and write and new folders owner-only access.
    QVERIFY2(SeedDataFolder(choice.seedFrom, choice.folder, &error), qPrintable(error));
    QCOMPARE(test::ReadAll(user + QStringLiteral("/Links.txt")), QByteArray("mine"));
    QCOMPARE(test::ReadAll(user + QStringLiteral("/docs/Dictation.htm")), QByteArray("shipped"));
    for (const QString &name :
        { QStringLiteral("Orvik"), QStringLiteral("SetupInfo.txt"), QString::fromUtf16(kInstallationMarkerName) })
        QVERIFY2(!QFileInfo::exists(user + QLatin1Char('/') + name), qPrintable(name));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(user + QStringLiteral("/docs/Dictation.htm")).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0600);
    QCOMPARE(::stat(QFile::encodeName(user + QStringLiteral("/docs")).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0700);

    // Records an older start left in the installation folder: used in place
    // while the user's folder has none, and never copied.
    QVERIFY(writeWithFolders(install + QStringLiteral("/SavedPatientRecords.db"), "BEGIN\n"));
    QVERIFY(writeWithFolders(install + QStringLiteral("/Backup/SavedPatientRecords.db"), "BEGIN\n"));
    choice = ChooseDataFolder(GatherDataFolderFacts(QString(), program, env));
    QCOMPARE(choice.folder, install);
    QVERIFY(choice.warning.contains(QStringLiteral("(Backup/SavedPatientRecords.db, SavedPatientRecords.db)")));
    // Seeding copies no record file, skips the Backup folder and leaves no hidden file whose name
    // contains ".seeding".
    QVERIFY(SeedDataFolder(install, user, &error));
    QVERIFY(!QFileInfo::exists(user + QStringLiteral("/SavedPatientRecords.db")));
    QVERIFY(!QFileInfo::exists(user + QStringLiteral("/Backup")));
    QVERIFY(QDir(user).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".seeding")).isEmpty());
}

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
