// Installs the built programs into a temporary root with `cmake --install`
// and removes the installation again with the uninstaller's steps, the way
// the installed Tamberlow finds them (from its own folder and a sandboxed
// environment).

#include "uninstaller/FolderTree.h"
#include "uninstaller/InstallerSettings.h"
#include "uninstaller/SetupInfo.h"
#include "uninstaller/Uninstallation.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace corvane::uninstaller;

class TestInstall : public QObject {
    Q_OBJECT

private slots:
    void installThenUninstall();
    void installInTheHomeFolderKeepsItsSettingsThere();
};

namespace {

// Runs `cmake --install` on the build tree into prefix with the given environment. stderr is
// merged into stdout, so output carries every message for the failure report. It succeeds only if
// the process finished within 300000 ms, exited normally and returned 0; a timeout leaves finished
// false.
bool runInstall(const QString &prefix, const QProcessEnvironment &env, QByteArray *output)
{
    QProcess install;
    install.setProcessEnvironment(env);
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(CORVANE_CMAKE_COMMAND),
        { QStringLiteral("--install"), QStringLiteral(CORVANE_BUILD_DIR), QStringLiteral("--prefix"), prefix });
    const bool finished = install.waitForFinished(300000);
    *output = install.readAll();
    return finished && install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0;
}

} // namespace

void TestInstall::installThenUninstall()
{
    QTemporaryDir dir;
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    // The blank in "my prefix" checks that installed paths and the desktop entry's Exec line
    // survive a space.
    const QString prefix = root + QStringLiteral("/my prefix");
    const QString settings = root + QStringLiteral("/etc/xdg");
    const QString desktop = root + QStringLiteral("/home/user/Desktop");
    const QString home = root + QStringLiteral("/home/user");
    QVERIFY(QDir().mkpath(desktop));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The two CORVANE_ variables choose where the test expects the settings file and desktop
    // shortcut. HOME moves into the temporary root, and an inherited DESTDIR is dropped so that
    // files land directly under prefix.
    env.insert(QStringLiteral("CORVANE_INSTALL_SETTINGS_DIR"), settings);
    env.insert(QStringLiteral("CORVANE_DESKTOP_SHORTCUT_DIR"), desktop);
    env.insert(QStringLiteral("HOME"), home);
    env.remove(QStringLiteral("DESTDIR"));
    QByteArray output;
    QVERIFY2(runInstall(prefix, env, &output), output.constData());

    const QString folder = prefix + QStringLiteral("/lib/Corvane");
    // Every program, the setup info, the marker and the help page must land in lib/Corvane.
    for (const QString &name : { QStringLiteral("Orvik"), QStringLiteral("Tamberlow"),
             QStringLiteral("tamberlow-cleanup"), QStringLiteral("corvane-start"), QStringLiteral("SetupInfo.txt"),
             QString::fromUtf16(kInstallationMarker), QStringLiteral("Dictation.htm") })
        QVERIFY2(QFileInfo::exists(folder + QLatin1Char('/') + name), qPrintable(name));
    QVERIFY(QFileInfo(folder + QStringLiteral("/corvane-start")).isExecutable());
    QString product, error;
    // The product name read here is reused below to build the Uninstallation, as the installed
    // uninstaller would.
    QVERIFY(ReadProductName(folder + QStringLiteral("/SetupInfo.txt"), &product, &error));
    QCOMPARE(product, QStringLiteral("Corvane"));

    // The install records its folder and its menu folder in Corvane.ini; u.settingsFile() below
    // must find this same file.
    const QString ini = settings + QStringLiteral("/Corvane.ini");
    const QString section = QString::fromUtf16(kFileLocationSection);
    QCOMPARE(ReadIniValue(ini, section, QString::fromUtf16(kMainExeFileKey)), folder);
    const QString menu = prefix + QStringLiteral("/share/applications/Corvane");
    QCOMPARE(ReadIniValue(ini, section, QString::fromUtf16(kStartMenuProgramsKey)), menu);
    QVERIFY(QFileInfo::exists(menu + QStringLiteral("/Tamberlow.desktop")));
    const QString entry = prefix + QStringLiteral("/share/applications/Corvane.desktop");
    QFile entryFile(entry);
    QVERIFY(entryFile.open(QIODevice::ReadOnly));
    const QByteArray entryText = entryFile.readAll();
    // The prefix holds a blank: the program is one quoted argument.
    QVERIFY2(entryText.contains(QByteArray("Exec=\"" + QFile::encodeName(folder) + "/corvane-start\"\n")),
        entryText.constData());
    QVERIFY(QFileInfo::exists(desktop + QStringLiteral("/Corvane.desktop")));

    // The installed uninstaller's view of it, from a sandboxed environment.
    QProcessEnvironment sandbox;
    sandbox.insert(QStringLiteral("HOME"), home);
    sandbox.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    sandbox.insert(QStringLiteral("XDG_CONFIG_DIRS"), settings);
    sandbox.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    sandbox.insert(QStringLiteral("XDG_DATA_DIRS"), prefix + QStringLiteral("/share"));
    sandbox.insert(QStringLiteral("XDG_RUNTIME_DIR"), root);
    UninstallLocations locations = DefaultLocations(folder, sandbox);
    QCOMPARE(locations.settingsFolders.last(), settings);
    // The shortcut was placed through CORVANE_DESKTOP_SHORTCUT_DIR, which the sandbox does not
    // carry, so the folder is set directly.
    locations.desktopFolder = desktop;
    Uninstallation u(locations, product);
    QCOMPARE(u.settingsFile(), ini);

    QCOMPARE(u.removeInstallationFolder().status, DeletionResult::Deleted);
    // A menu folder may report Missing as well as Deleted; the other steps must report Deleted.
    // The result of removeInstalledProgramEntries is left to the leftover scan below.
    for (const DeletionResult &r : u.removeMenuFolders())
        QVERIFY(r.status == DeletionResult::Deleted || r.status == DeletionResult::Missing);
    QCOMPARE(u.removeDesktopShortcut().status, DeletionResult::Deleted);
    u.removeInstalledProgramEntries();
    QCOMPARE(u.removeSettingsFileIfDone().status, DeletionResult::Deleted);

    // Nothing but empty folders is left of the installation.
    QDirIterator it(prefix, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    QStringList left;
    while (it.hasNext())
        left.append(it.next());
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('\n'))));
    QVERIFY(!QFileInfo::exists(ini));
    QVERIFY(!QFileInfo::exists(desktop + QStringLiteral("/Corvane.desktop")));
}

void TestInstall::installInTheHomeFolderKeepsItsSettingsThere()
{
    QTemporaryDir dir;
    const QString home = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/home/user");
    QVERIFY(QDir().mkpath(home));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    // With no CORVANE_ overrides, the install has to choose its own locations from HOME and
    // XDG_CONFIG_HOME, and the prefix is ~/.local.
    env.remove(QStringLiteral("CORVANE_INSTALL_SETTINGS_DIR"));
    env.remove(QStringLiteral("CORVANE_DESKTOP_SHORTCUT_DIR"));
    env.remove(QStringLiteral("DESTDIR"));
    QByteArray output;
    QVERIFY2(runInstall(home + QStringLiteral("/.local"), env, &output), output.constData());

    // With the prefix inside home, the settings file is expected under XDG_CONFIG_HOME, and the
    // install output must not mention the system-wide /etc/xdg at all.
    const QString ini = home + QStringLiteral("/.config/Corvane.ini");
    QCOMPARE(ReadIniValue(ini, QString::fromUtf16(kFileLocationSection), QString::fromUtf16(kMainExeFileKey)),
        home + QStringLiteral("/.local/lib/Corvane"));
    QVERIFY(QFileInfo::exists(home + QStringLiteral("/.local/share/applications/Corvane.desktop")));
    QVERIFY(!output.contains("/etc/xdg"));
}

QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
