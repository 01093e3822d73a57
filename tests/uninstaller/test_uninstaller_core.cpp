/*
 * Exercises the uninstaller's core with QtTest. It covers reading the product name and INI
 * settings, finding the settings file, deleting an installation folder tree under the fixture's
 * rules, the Uninstallation steps, and building and running the clean-up command. Each deletion
 * test builds a fresh InstallationFixture in a temporary root and acts on it. It then checks with
 * lstat both what is gone and, through canariesAlive, what must remain. In data-driven rows, ROOT
 * in a path is replaced by the fixture's root before use.
 */
#include "InstallationFixture.h"
#include "TestSupport.h"

#include "uninstaller/Cleanup.h"
#include "uninstaller/FolderTree.h"
#include "uninstaller/InstallerSettings.h"
#include "uninstaller/SetupInfo.h"
#include "uninstaller/Uninstallation.h"

#include <QProcess>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace corvane::uninstaller;
using corvane::uninstaller::test::InstallationFixture;
using corvane::uninstaller::test::writeFile;

namespace {

// Uses lstat rather than stat, so a symbolic link counts as present even when it dangles or loops,
// and its target is never looked at.
bool exists(const QString &path)
{
    struct stat st;
    // QFile::encodeName converts the path to the local 8-bit file name encoding that the C call
    // expects.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The target text is stored as given, so relative targets such as "../../.." resolve against the
// link's own folder. Returns false when symlink fails, for example when the link path already
// exists.
bool symlinkTo(const QString &target, const QString &link)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

} // namespace

// QtTest runs each private slot as a test. The slots fall into four groups: reading names and
// settings, deleting a folder tree, the uninstall steps, and the clean-up program.
class TestUninstallerCore : public QObject {
    Q_OBJECT

private slots:
    void productName_data();
    void productName();
    void productNameFromMissingFile();
    void usableProductNames();
    void iniValues_data();
    void iniValues();
    void settingsFileIsFoundInTheFirstFolderHoldingIt();

    void deletesTheInstallation();
    void deletesReadOnlyFilesAndFolders();
    void missingFolderIsNoFailure();
    void hostileSettingsDeleteNothingOutside_data();
    void hostileSettingsDeleteNothingOutside();
    void plantedLinksAreRemovedNeverFollowed_data();
    void plantedLinksAreRemovedNeverFollowed();
    void markerThatIsALinkIsRefused();

    void stepsRemoveEverything();
    void missingStartMenuKeyStillRemovesAllUsersMenu();
    void hostileProductNameTouchesNothing();
    void settingsFileStaysWhileTheInstallationRemains();

    void cleanupArgumentsAreSeveralWords_data();
    void cleanupArgumentsAreSeveralWords();
    void cleanupRemovesWhatIsLeft();
    void cleanupRefusesAFolderWithoutMarker();
    void recordFilesAreKeptUnlessAgreed();
    void cleanupProgramRunsAndRemovesItsCopy();
    void waitsForTheUninstallerToEnd();
};

// Expected rules for ProductNameFromSetupInfo. The name is the first word, ended by a blank, tab
// or line break. Each ! becomes a blank, a leading blank yields no word, and the result is cut to
// 259 characters.
void TestUninstallerCore::productName_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("blanks as !") << QByteArray("My!Product\r\n") << QStringLiteral("My Product");
    QTest::newRow("first word") << QByteArray("Corvane 1.0 setup") << QStringLiteral("Corvane");
    QTest::newRow("tab ends it") << QByteArray("Corvane\tx") << QStringLiteral("Corvane");
    QTest::newRow("line break ends it") << QByteArray("A!B!C\nnext") << QStringLiteral("A B C");
    QTest::newRow("empty") << QByteArray("") << QString();
    QTest::newRow("leading blank: no word") << QByteArray(" Corvane") << QString();
    // 300 x's come back as 259 x's, showing the name is cut rather than rejected.
    QTest::newRow("cut at 259") << QByteArray(300, 'x') << QString(259, QLatin1Char('x'));
}

void TestUninstallerCore::productName()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, name);
    QCOMPARE(ProductNameFromSetupInfo(text), name);
}

void TestUninstallerCore::productNameFromMissingFile()
{
    QTemporaryDir dir;
    QString name, error;
    // ReadProductName reports failure by its return value and fills error. A missing file gives an
    // error naming the file, a file of only a line break gives "does not name a product", and a
    // valid file gives the converted name.
    QVERIFY(!ReadProductName(dir.filePath(QStringLiteral("SetupInfo.txt")), &name, &error));
    QVERIFY(error.contains(QStringLiteral("SetupInfo.txt")));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("SetupInfo.txt")), "\n"));
    QVERIFY(!ReadProductName(dir.filePath(QStringLiteral("SetupInfo.txt")), &name, &error));
    QVERIFY(error.contains(QStringLiteral("does not name a product")));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("SetupInfo.txt")), "My!Product\n"));
    QVERIFY(ReadProductName(dir.filePath(QStringLiteral("SetupInfo.txt")), &name, &error));
    QCOMPARE(name, QStringLiteral("My Product"));
}

void TestUninstallerCore::usableProductNames()
{
    // Empty names, lone dots and names that climb with ".." are refused. The name becomes part of
    // paths such as the settings file and the desktop shortcut, as later tests show.
    QVERIFY(IsUsableProductName(QStringLiteral("My Product")));
    QVERIFY(!IsUsableProductName(QString()));
    QVERIFY(!IsUsableProductName(QStringLiteral(".")));
    QVERIFY(!IsUsableProductName(QStringLiteral("..")));
    QVERIFY(!IsUsableProductName(QStringLiteral("../../etc")));
}

void TestUninstallerCore::iniValues_data()
{
    // Section and key names match ignoring case and surrounding blanks, and CRLF endings are
    // accepted. One pair of surrounding quotes is stripped, lines starting with ; are comments,
    // and the first matching key wins. A value that is too long yields an empty string rather than
    // a cut one.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // The key constants are UTF-16 arrays, so they are converted before being used as QString
    // columns.
    const QString main = QString::fromUtf16(kMainExeFileKey);
    const QString menu = QString::fromUtf16(kStartMenuProgramsKey);
    QTest::newRow("plain") << QByteArray("[File Location]\nMain Exe File=/opt/My Product\n") << main
                           << QStringLiteral("/opt/My Product");
    QTest::newRow("crlf, blanks, case") << QByteArray("[ file location ]\r\n  main exe file =  /opt/x  \r\n") << main
                                        << QStringLiteral("/opt/x");
    QTest::newRow("quoted") << QByteArray("[File Location]\nMain Exe File=\"/opt/a b\"\n") << main
                            << QStringLiteral("/opt/a b");
    QTest::newRow("other section") << QByteArray("[Other]\nMain Exe File=/opt/x\n") << main << QString();
    // The text holds only Main Exe File, so the start menu key finds nothing.
    QTest::newRow("missing key") << QByteArray("[File Location]\nMain Exe File=/opt/x\n") << menu << QString();
    QTest::newRow("comment") << QByteArray("[File Location]\n;Main Exe File=/opt/x\n") << main << QString();
    QTest::newRow("first wins") << QByteArray("[File Location]\nMain Exe File=/a\nMain Exe File=/b\n") << main
                                << QStringLiteral("/a");
    QTest::newRow("too long is no value, never cut")
        << (QByteArray("[File Location]\nMain Exe File=/") + QByteArray(5000, 'a') + "\n") << main << QString();
}

void TestUninstallerCore::iniValues()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QCOMPARE(IniValue(text, QString::fromUtf16(kFileLocationSection), key), value);
}

void TestUninstallerCore::settingsFileIsFoundInTheFirstFolderHoldingIt()
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a")), b = dir.filePath(QStringLiteral("b"));
    // Neither a nor b exists yet, so the first folder's path is returned. Once My Product.ini is
    // written into b, b's path wins, because a folder is chosen by holding the file, not by order
    // alone.
    QCOMPARE(InstallerSettingsFile({ a, b }, QStringLiteral("My Product")), a + QStringLiteral("/My Product.ini"));
    QVERIFY(writeFile(b + QStringLiteral("/My Product.ini"), "x"));
    QCOMPARE(InstallerSettingsFile({ a, b }, QStringLiteral("My Product")), b + QStringLiteral("/My Product.ini"));
}

void TestUninstallerCore::deletesTheInstallation()
{
    InstallationFixture f;
    // Only the installation folder goes: its parent opt under the temporary root and every canary
    // must stay.
    const DeletionResult r = DeleteFolderTree(f.installation, f.rules());
    QCOMPARE(r.status, DeletionResult::Deleted);
    QVERIFY(!exists(f.installation));
    QVERIFY(exists(f.root() + QStringLiteral("/opt")));
    QVERIFY(f.canariesAlive());
}

void TestUninstallerCore::deletesReadOnlyFilesAndFolders()
{
    InstallationFixture f;
    const QString file = f.installation + QStringLiteral("/docs/ReadOnly.pdf");
    QVERIFY(writeFile(file, "pdf"));
    // The tree is set up with a read-only file, a folder with mode 0 that cannot be listed, and a
    // parent with mode 0555 whose entries cannot normally be unlinked. Deleted shows these
    // permissions do not stop the deletion.
    QVERIFY(::chmod(QFile::encodeName(file).constData(), 0444) == 0);
    const QString locked = f.installation + QStringLiteral("/locked");
    QVERIFY(writeFile(locked + QStringLiteral("/inside.txt"), "x"));
    QVERIFY(::chmod(QFile::encodeName(locked).constData(), 0) == 0);
    QVERIFY(::chmod(QFile::encodeName(f.installation + QStringLiteral("/docs")).constData(), 0555) == 0);

    QCOMPARE(DeleteFolderTree(f.installation, f.rules()).status, DeletionResult::Deleted);
    QVERIFY(!exists(f.installation));
}

void TestUninstallerCore::missingFolderIsNoFailure()
{
    InstallationFixture f;
    // An absent folder, even one whose parents are absent, gives Missing rather than a failure. An
    // empty path gives NotNamed.
    QCOMPARE(DeleteFolderTree(f.root() + QStringLiteral("/opt/None"), f.rules()).status, DeletionResult::Missing);
    QCOMPARE(DeleteFolderTree(f.root() + QStringLiteral("/no/such/parent"), f.rules()).status, DeletionResult::Missing);
    QCOMPARE(DeleteFolderTree(QString(), f.rules()).status, DeletionResult::NotNamed);
}

void TestUninstallerCore::hostileSettingsDeleteNothingOutside_data()
{
    // What the settings file names (with ROOT for the temporary root), whether
    // a marker is planted there first, and the words the refusal must hold.
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("plantMarker");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");
    // Most rows expect Refused. The last two expect NotNamed with an empty reason, which any
    // message contains.
    const int refused = DeletionResult::Refused;
    QTest::newRow("relative") << QStringLiteral("outside") << true << refused << QStringLiteral("not a full path");
    QTest::newRow("root") << QStringLiteral("/") << false << refused << QStringLiteral("root of the file system");
    QTest::newRow("double slash root") << QStringLiteral("//") << false << refused
                                       << QStringLiteral("root of the file system");
    QTest::newRow("home") << QStringLiteral("ROOT/home/user") << true << refused << QStringLiteral("home folder");
    QTest::newRow("home with slash") << QStringLiteral("ROOT/home/user/") << true << refused
                                     << QStringLiteral("home folder");
    QTest::newRow("parent of home") << QStringLiteral("ROOT/home") << true << refused << QStringLiteral("home folder");
    // ROOT holds the home folder, so deleting it would take home with it; any ancestor of home is
    // refused, not only home itself.
    QTest::newRow("grandparent of home") << QStringLiteral("ROOT") << true << refused << QStringLiteral("home folder");
    // homelink is planted by the test as a link to home, so the named path is itself a symbolic
    // link.
    QTest::newRow("link to home") << QStringLiteral("ROOT/outside/homelink") << true << refused
                                  << QStringLiteral("symbolic link");
    // rootlink points at the temporary root, so this path lands on the parent of home. Refusal as
    // "home folder" shows links in parent components are resolved before the home check.
    QTest::newRow("through a linked parent")
        << QStringLiteral("ROOT/outside/rootlink/home") << true << refused << QStringLiteral("home folder");
    QTest::newRow("dot dot") << QStringLiteral("ROOT/opt/My Product/../../outside") << true << refused
                             << QStringLiteral("\"..\"");
    // A lone dot component is refused with the same quoted ".." wording.
    QTest::newRow("dot") << QStringLiteral("ROOT/outside/.") << true << refused << QStringLiteral("\"..\"");
    QTest::newRow("no marker") << QStringLiteral("ROOT/outside") << false << refused
                               << QStringLiteral("installation marker");
    QTest::newRow("a file") << QStringLiteral("ROOT/outside/canary.txt") << false << refused
                            << QStringLiteral("not a folder");
    // /proc is a real mount point outside the temporary root and gets no marker.
    QTest::newRow("mount point") << QStringLiteral("/proc") << false << refused << QStringLiteral("mount point");
    // A 5000-character path is treated like no path at all, NotNamed rather than Refused.
    QTest::newRow("too long") << (QStringLiteral("ROOT/outside/") + QString(5000, QLatin1Char('a'))) << false
                              << int(DeletionResult::NotNamed) << QString();
    QTest::newRow("empty") << QString() << false << int(DeletionResult::NotNamed) << QString();
}

void TestUninstallerCore::hostileSettingsDeleteNothingOutside()
{
    QFETCH(QString, value);
    QFETCH(bool, plantMarker);
    QFETCH(int, status);
    QFETCH(QString, reason);
    InstallationFixture f;
    // These links serve the link rows, but they are planted in every row so that the final check
    // on homelink always applies.
    QVERIFY(symlinkTo(f.home, f.outside + QStringLiteral("/homelink")));
    QVERIFY(symlinkTo(f.root(), f.outside + QStringLiteral("/rootlink")));
    value.replace(QStringLiteral("ROOT"), f.root());
    // A marker is planted only into an existing absolute folder; relative, missing or file paths
    // get none.
    if (plantMarker && value.startsWith(QLatin1Char('/')) && QFileInfo(value).isDir())
        QVERIFY(InstallationFixture::mark(value));
    // Both keys get the same value, so the installation folder and the start menu folder both meet
    // it.
    QVERIFY(f.writeSettings(
        QStringLiteral("[File Location]\nMain Exe File=%1\nStart Menu Programs=%1\n").arg(value).toUtf8()));

    // Both settings, every step and the clean-up program given the value.
    Uninstallation u(f.locations(), QStringLiteral("My Product"));
    const DeletionResult r = u.removeInstallationFolder();
    QCOMPARE(int(r.status), status);
    QVERIFY2(r.message.contains(reason), qPrintable(r.message));
    const QList<DeletionResult> menus = u.removeMenuFolders();
    // The first menu result belongs to the start menu folder named in the settings, so it must
    // carry the same status as the installation folder.
    QCOMPARE(int(menus.first().status), status);
    // The results of the remaining steps, the repeat folder removal and the clean-up run are
    // ignored; only what survives is checked.
    u.removeDesktopShortcut();
    u.removeInstalledProgramEntries();
    u.removeInstallationFolder();
    u.removeSettingsFileIfDone();
    QString error;
    RunCleanup(
        MakeCleanupCommand(QString(), u.installationFolder()).arguments, QProcessEnvironment(), f.rules(), &error);

    // Orvik stays because no row names the real installation, and homelink stays, so links named
    // by the settings are not deleted either.
    QVERIFY(f.canariesAlive());
    QVERIFY(exists(f.installation + QStringLiteral("/Orvik")));
    QVERIFY(exists(f.outside + QStringLiteral("/homelink")));
}

void TestUninstallerCore::plantedLinksAreRemovedNeverFollowed_data()
{
    QTest::addColumn<QString>("linkName");
    QTest::addColumn<QString>("target");
    // Targets with ROOT are rewritten to the temporary root, relative ones stay relative, and loop
    // points at its own name.
    QTest::newRow("to a folder outside") << QStringLiteral("data") << QStringLiteral("ROOT/outside");
    QTest::newRow("to home") << QStringLiteral("docs/home") << QStringLiteral("ROOT/home/user");
    QTest::newRow("to a file outside") << QStringLiteral("docs/canary.txt")
                                       << QStringLiteral("ROOT/outside/canary.txt");
    QTest::newRow("to the root") << QStringLiteral("docs/sub/root") << QStringLiteral("/");
    QTest::newRow("relative upwards") << QStringLiteral("docs/up") << QStringLiteral("../../..");
    QTest::newRow("dangling") << QStringLiteral("gone") << QStringLiteral("ROOT/nothing/here");
    QTest::newRow("to itself") << QStringLiteral("loop") << QStringLiteral("loop");
}

void TestUninstallerCore::plantedLinksAreRemovedNeverFollowed()
{
    QFETCH(QString, linkName);
    QFETCH(QString, target);
    InstallationFixture f;
    target.replace(QStringLiteral("ROOT"), f.root());
    const QString link = f.installation + QLatin1Char('/') + linkName;
    // Parent folders such as docs/sub are created first, because symlink does not create them.
    QDir().mkpath(QFileInfo(link).path());
    QVERIFY(symlinkTo(target, link));
    // A hard link to a canary: removing it must leave the canary whole.
    QVERIFY(::link(QFile::encodeName(f.outside + QStringLiteral("/canary.txt")).constData(),
                QFile::encodeName(f.installation + QStringLiteral("/hard")).constData())
        == 0);

    // Canaries, outside and home all remain after Deleted, so each link was removed as an entry
    // without being followed. Removing the hard link only drops the canary's link count.
    QCOMPARE(DeleteFolderTree(f.installation, f.rules()).status, DeletionResult::Deleted);
    QVERIFY(!exists(f.installation));
    QVERIFY(f.canariesAlive());
    QVERIFY(exists(f.outside));
    QVERIFY(exists(f.home));
}

void TestUninstallerCore::markerThatIsALinkIsRefused()
{
    InstallationFixture f;
    // The outside folder gets a real marker and sub gets only a symbolic link to it. The refusal
    // and the kept keep.txt show that a marker reached through a link does not count.
    const QString marker = f.outside + QLatin1Char('/') + QString::fromUtf16(kInstallationMarker);
    QVERIFY(writeFile(marker, "marker"));
    const QString sub = f.outside + QStringLiteral("/sub");
    QVERIFY(writeFile(sub + QStringLiteral("/keep.txt"), "keep"));
    QVERIFY(symlinkTo(marker, sub + QLatin1Char('/') + QString::fromUtf16(kInstallationMarker)));
    const DeletionResult r = DeleteFolderTree(sub, f.rules());
    QCOMPARE(r.status, DeletionResult::Refused);
    QVERIFY(r.message.contains(QStringLiteral("installation marker")));
    QVERIFY(exists(sub + QStringLiteral("/keep.txt")));
}

void TestUninstallerCore::stepsRemoveEverything()
{
    InstallationFixture f;
    // The accessors resolve every path from the fixture's settings and locations before any
    // removal takes place.
    Uninstallation u(f.locations(), QStringLiteral("My Product"));
    QCOMPARE(u.settingsFile(), f.settingsFile());
    QCOMPARE(u.installationFolder(), f.installation);
    QCOMPARE(u.desktopShortcut(), f.desktop + QStringLiteral("/My Product.desktop"));

    QCOMPARE(u.removeInstallationFolder().status, DeletionResult::Deleted);
    for (const DeletionResult &r : u.removeMenuFolders())
        QVERIFY2(r.status == DeletionResult::Deleted, qPrintable(r.message));
    QCOMPARE(u.removeDesktopShortcut().status, DeletionResult::Deleted);
    u.removeInstalledProgramEntries();
    // The second folder removal reports Missing because the folder is already gone. The settings
    // file is then removed, unlike in the later test where the folder still exists.
    QCOMPARE(u.removeInstallationFolder().status, DeletionResult::Missing);
    QCOMPARE(u.removeSettingsFileIfDone().status, DeletionResult::Deleted);

    QVERIFY(!exists(f.installation));
    QVERIFY(!exists(f.startMenu));
    QVERIFY(!exists(f.allUsersMenu));
    QVERIFY(!exists(f.desktop + QStringLiteral("/My Product.desktop")));
    QVERIFY(!exists(f.userApplications + QStringLiteral("/My Product.desktop")));
    QVERIFY(!exists(f.settingsFile()));
    // The desktop and applications folders themselves must remain; only the product's own entries
    // are removed.
    QVERIFY(exists(f.userApplications));
    QVERIFY(exists(f.desktop));
    QVERIFY(f.canariesAlive());
}

void TestUninstallerCore::missingStartMenuKeyStillRemovesAllUsersMenu()
{
    InstallationFixture f;
    QVERIFY(f.writeSettings(QStringLiteral("[File Location]\nMain Exe File=%1\n").arg(f.installation).toUtf8()));
    Uninstallation u(f.locations(), QStringLiteral("My Product"));
    // Without the Start Menu Programs key, startMenuFolder is empty. removeMenuFolders still
    // returns two results, NotNamed for it and Deleted for the all-users menu, and the unnamed
    // start menu is left in place.
    QCOMPARE(u.startMenuFolder(), QString());
    const QList<DeletionResult> results = u.removeMenuFolders();
    QCOMPARE(results.size(), 2);
    QCOMPARE(results.at(0).status, DeletionResult::NotNamed);
    QCOMPARE(results.at(1).status, DeletionResult::Deleted);
    QVERIFY(!exists(f.allUsersMenu));
    QVERIFY(exists(f.startMenu));
}

void TestUninstallerCore::hostileProductNameTouchesNothing()
{
    InstallationFixture f;
    // A system-wide .desktop file under etc/xdg is planted to show nothing there is touched.
    QVERIFY(writeFile(f.root() + QStringLiteral("/etc/xdg/x.desktop"), "x"));
    for (const QString &name : { QStringLiteral(".."), QStringLiteral("../x"), QString() }) {
        Uninstallation u(f.locations(), name);
        // For each unusable name, every name-derived path or list is empty, so the steps that
        // follow have nothing to act on.
        QCOMPARE(u.settingsFile(), QString());
        QCOMPARE(u.desktopShortcut(), QString());
        QVERIFY(u.installedProgramEntries().isEmpty());
        QVERIFY(u.allUsersMenuFolders().isEmpty());
        u.removeInstallationFolder();
        u.removeMenuFolders();
        u.removeDesktopShortcut();
        u.removeInstalledProgramEntries();
    }
    QVERIFY(exists(f.installation + QStringLiteral("/Orvik")));
    QVERIFY(exists(f.root() + QStringLiteral("/etc/xdg/x.desktop")));
    QVERIFY(exists(f.allUsersApplications));
    QVERIFY(f.canariesAlive());
}

void TestUninstallerCore::settingsFileStaysWhileTheInstallationRemains()
{
    InstallationFixture f;
    Uninstallation u(f.locations(), QStringLiteral("My Product"));
    // While the installation folder still exists, removeSettingsFileIfDone reports Missing and
    // leaves the file in place.
    QCOMPARE(u.removeSettingsFileIfDone().status, DeletionResult::Missing);
    QVERIFY(exists(f.settingsFile()));
}

void TestUninstallerCore::cleanupArgumentsAreSeveralWords_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("no blanks") << QStringLiteral("/opt/Corvane") << QStringList { QStringLiteral("/opt/Corvane") };
    QTest::newRow("blanks") << QStringLiteral("/opt/My Product Files")
                            << QStringList { QStringLiteral("/opt/My"), QStringLiteral("Product"),
                                   QStringLiteral("Files") };
    // The folder is split on every single blank, so two blanks in a row give an empty word.
    // InstallationFolderFromArguments joins the words with one blank, so "/opt/a", "" and "b" give
    // back "/opt/a  b".
    QTest::newRow("two blanks") << QStringLiteral("/opt/a  b")
                                << QStringList { QStringLiteral("/opt/a"), QString(), QStringLiteral("b") };
}

void TestUninstallerCore::cleanupArgumentsAreSeveralWords()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, words);
    const CleanupCommand c = MakeCleanupCommand(QStringLiteral("/tmp/x/tamberlow-cleanup"), folder);
    QCOMPARE(c.arguments, words);
    QCOMPARE(InstallationFolderFromArguments(c.arguments), folder);
}

void TestUninstallerCore::cleanupRemovesWhatIsLeft()
{
    // An installation path holding two blanks in a row, passed as split words, must be rebuilt
    // exactly or the folder would not be found.
    InstallationFixture f(QStringLiteral("My Product"), QStringLiteral("My Apps  With Blanks"));
    // The program path is not used, because RunCleanup works on the arguments directly.
    const CleanupCommand c = MakeCleanupCommand(QStringLiteral("unused"), f.installation);
    QVERIFY(c.arguments.size() > 1);
    QString error;
    QCOMPARE(RunCleanup(c.arguments, QProcessEnvironment(), f.rules(), &error), 0);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!exists(f.installation));
    QVERIFY(f.canariesAlive());
    // Nothing left: still fine.
    QCOMPARE(RunCleanup(c.arguments, QProcessEnvironment(), f.rules(), &error), 0);
}

void TestUninstallerCore::cleanupRefusesAFolderWithoutMarker()
{
    InstallationFixture f;
    QString error;
    QCOMPARE(
        RunCleanup(MakeCleanupCommand(QString(), f.outside).arguments, QProcessEnvironment(), f.rules(), &error), 1);
    QVERIFY(error.contains(QStringLiteral("installation marker")));
    QCOMPARE(RunCleanup(MakeCleanupCommand(QString(), f.home).arguments, QProcessEnvironment(), f.rules(), &error), 1);
    QVERIFY(f.canariesAlive());
}

void TestUninstallerCore::recordFilesAreKeptUnlessAgreed()
{
    // Records written by an Orvik that ran in its installation folder, one
    // of them only in the backup folder: the folder stays whole, named with
    // what it holds, through the steps and the clean-up program alike.
    InstallationFixture f;
    QVERIFY(writeFile(f.installation + QStringLiteral("/SavedPatientRecords.db"), "BEGIN\n"));
    QVERIFY(writeFile(f.installation + QStringLiteral("/Backup/BillingRecords.txt"), "BEGIN\n"));
    QVERIFY(writeFile(f.installation + QStringLiteral("/SavedAppointments.txt.damaged-20261214-101500"), "x"));
    Uninstallation u(f.locations(), QStringLiteral("My Product"));
    const QStringList records { QStringLiteral("Backup/BillingRecords.txt"),
        QStringLiteral("SavedAppointments.txt.damaged-20261214-101500"), QStringLiteral("SavedPatientRecords.db") };
    // The expected list holds paths relative to the installation, in alphabetical rather than
    // creation order, and includes a file nested in Backup.
    QCOMPARE(u.recordFilesInInstallation(), records);

    const DeletionResult kept = u.removeInstallationFolder();
    QCOMPARE(kept.status, DeletionResult::Refused);
    // The message names the folder and joins the records with a comma and a blank. RunCleanup
    // returns that same text as its error.
    QCOMPARE(kept.message,
        QStringLiteral("The folder \"%1\" was not removed: it holds record files (%2).")
            .arg(f.installation, records.join(QStringLiteral(", "))));
    QString error;
    const QStringList arguments = MakeCleanupCommand(QString(), f.installation).arguments;
    QCOMPARE(RunCleanup(arguments, QProcessEnvironment(), f.rules(), &error), 1);
    QCOMPARE(error, kept.message);
    QProcessEnvironment notAgreed;
    notAgreed.insert(QString::fromUtf16(kDeleteRecordFilesVariable), QStringLiteral("yes"));
    // Only the value 1 counts as agreement: "yes" is refused, and all record files are still
    // present after both refused runs.
    QCOMPARE(RunCleanup(arguments, notAgreed, f.rules(), &error), 1);
    for (const QString &name : records)
        QVERIFY2(exists(f.installation + QLatin1Char('/') + name), qPrintable(name));

    // Agreed in the clean-up program's environment, or in the steps.
    QProcessEnvironment agreed;
    agreed.insert(QString::fromUtf16(kDeleteRecordFilesVariable), QStringLiteral("1"));
    // With the variable set to 1, the whole folder, records included, goes and RunCleanup returns
    // 0.
    QCOMPARE(RunCleanup(arguments, agreed, f.rules(), &error), 0);
    QVERIFY(!exists(f.installation));
    InstallationFixture g;
    QVERIFY(writeFile(g.installation + QStringLiteral("/SavedPrescriptions.txt"), "BEGIN\n"));
    Uninstallation v(g.locations(), QStringLiteral("My Product"));
    // The same agreement can be given through Uninstallation: after agreeToDeleteRecordFiles, a
    // folder holding a record is deleted.
    v.agreeToDeleteRecordFiles();
    QCOMPARE(v.removeInstallationFolder().status, DeletionResult::Deleted);
    QVERIFY(f.canariesAlive() && g.canariesAlive());
}

void TestUninstallerCore::cleanupProgramRunsAndRemovesItsCopy()
{
    // The real clean-up program, copied the way the uninstaller copies it,
    // started with an installation path holding blanks as several words.
    InstallationFixture f(QStringLiteral("My Product"), QStringLiteral("My Product Files"));
    const QString program = corvane::test::BinDir() + QStringLiteral("/tamberlow-cleanup");
    // Needs the built tamberlow-cleanup in the test binary folder. CopyCleanupProgram returns an
    // empty path and fills error on failure.
    QVERIFY2(QFileInfo::exists(program), qPrintable(program));
    QString error;
    const QString copy = CopyCleanupProgram(program, f.root() + QStringLiteral("/tmp"), &error);
    QVERIFY2(!copy.isEmpty(), qPrintable(error));
    QVERIFY(QFileInfo(copy).isExecutable());

    QProcessEnvironment env;
    // HOME is set to the fixture's home so the child's home checks see the temporary one. The copy
    // variable names the copy, which the checks below expect gone together with its folder.
    env.insert(QStringLiteral("HOME"), f.home);
    env.insert(QString::fromUtf16(kCleanupCopyVariable), copy);
    QProcess process;
    process.setProcessEnvironment(env);
    const CleanupCommand c = MakeCleanupCommand(copy, f.installation);
    // "My Product Files" splits into three words, so three arguments reach the process.
    QCOMPARE(c.arguments.size(), 3);
    process.start(c.program, c.arguments);
    // Waits up to 60000 ms. Exit code 0, with the installation, the copy and the copy's folder all
    // gone, shows the program removed itself after its work.
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(!exists(f.installation));
    QVERIFY(!exists(copy));
    QVERIFY(!exists(QFileInfo(copy).path()));
    QVERIFY(f.canariesAlive());
}

void TestUninstallerCore::waitsForTheUninstallerToEnd()
{
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), { QStringLiteral("600") });
    QVERIFY(sleeper.waitForStarted());
    // A sleep of 600 seconds is still running, so a wait with a limit of 20 ends with false.
    QVERIFY(!WaitForProcessEnd(sleeper.processId(), 20));
    sleeper.kill();
    QVERIFY(sleeper.waitForFinished());
    // Once killed and reaped through waitForFinished, the id no longer names a live process, so
    // the wait returns true.
    QVERIFY(WaitForProcessEnd(sleeper.processId(), 60000));
}

// QTEST_GUILESS_MAIN runs every slot without a GUI application. The moc include supplies the
// Q_OBJECT code for a class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestUninstallerCore)
#include "test_uninstaller_core.moc"
