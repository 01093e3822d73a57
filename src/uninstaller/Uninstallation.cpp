/*
 * Turns the environment into the set of places an uninstallation touches, and carries out each
 * removal step. DefaultLocations builds UninstallLocations from XDG variables and the account
 * data. Uninstallation then derives every path from those locations, the product name and the
 * installer's settings file, which each call reads again. Removals go through DeleteFolderTree and
 * DeleteOneFile, with rules carrying the home folders and the user's record-file choice. The
 * settings file is removed only once the installation folder it names is gone.
 */
#include "uninstaller/Uninstallation.h"

#include "platform/DataFolderChoice.h"
#include "uninstaller/InstallerSettings.h"
#include "uninstaller/SetupInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace corvane::uninstaller {

namespace {

QString envOr(const QProcessEnvironment &env, const QString &name, const QString &fallback)
{
    const QString value = env.value(name);
    // Only an absolute value counts; an unset, empty or relative value gives the fallback.
    return value.startsWith(QLatin1Char('/')) ? value : fallback;
}

QStringList envList(const QProcessEnvironment &env, const QString &name, const QString &fallback)
{
    QStringList out;
    const QString value = env.value(name);
    // An empty variable means the fallback list is used. For "a::/b" only "/b" is kept, since
    // empty and relative parts are dropped.
    for (const QString &part : (value.isEmpty() ? fallback : value).split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (part.startsWith(QLatin1Char('/')))
            out.append(part);
    }
    return out;
}

QString withoutTrailingSlash(QString path)
{
    // "/usr/share//" becomes "/usr/share", while a lone "/" stays as it is.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool exists(const QString &path)
{
    struct stat st;
    // lstat does not follow links, so a dangling link left where the folder was still counts as
    // existing.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

UninstallLocations DefaultLocations(const QString &programFolder, const QProcessEnvironment &env)
{
    UninstallLocations l;
    l.programFolder = programFolder;
    QString home = env.value(QStringLiteral("HOME"));
    if (!home.startsWith(QLatin1Char('/')))
        home = QDir::homePath();
    l.homeFolders.append(home);
    // The account's home from the password database is added as well when it differs from $HOME,
    // so both are kept out of any removal.
    if (const struct passwd *pw = ::getpwuid(::getuid())) {
        const QString accountHome = QFile::decodeName(pw->pw_dir);
        if (!accountHome.isEmpty() && accountHome != home)
            l.homeFolders.append(accountHome);
    }

    l.settingsFolders.append(envOr(env, QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config")));
    l.settingsFolders += envList(env, QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral("/etc/xdg"));

    const QString dataHome = envOr(env, QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    l.userApplicationsFolder = dataHome + QStringLiteral("/applications");
    for (const QString &dir :
        envList(env, QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/usr/local/share:/usr/share")))
        l.allUsersApplicationsFolders.append(withoutTrailingSlash(dir) + QStringLiteral("/applications"));

    l.desktopFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    l.temporaryFolder = envOr(env, QStringLiteral("XDG_RUNTIME_DIR"), QDir::tempPath());
    return l;
}

// KeepEmptyParts makes the split exact. "/opt/a  b" gives "/opt/a", "", "b", and joining these
// with one blank gives the path back; an empty folder becomes one empty argument.
CleanupCommand MakeCleanupCommand(const QString &program, const QString &installationFolder)
{
    // "%s %s": the folder goes after one blank, unquoted; every blank of it
    // separates two words.
    return CleanupCommand { program, installationFolder.split(QLatin1Char(' '), Qt::KeepEmptyParts) };
}

QString InstallationFolderFromArguments(const QStringList &arguments)
{
    // Undoes MakeCleanupCommand's split, one blank between each pair of words.
    return arguments.join(QLatin1Char(' '));
}

Uninstallation::Uninstallation(UninstallLocations locations, QString productName)
    : locations_(std::move(locations))
    , product_(std::move(productName))
{
}

DeletionRules Uninstallation::rules() const
{
    DeletionRules r;
    r.homeFolders = locations_.homeFolders;
    // The marker name keeps its default; only the home folders and the record-file choice come
    // from this object.
    r.keepRecordFiles = !deleteRecordFiles_;
    return r;
}

QString Uninstallation::productFile(const QString &folder, const QString &suffix) const
{
    // An unusable name or an empty folder gives empty, which the removals report as NotNamed. For
    // example, "/usr/share/applications/" with ".desktop" gives
    // "/usr/share/applications/<product>.desktop".
    if (!IsUsableProductName(product_) || folder.isEmpty())
        return QString();
    return withoutTrailingSlash(folder) + QLatin1Char('/') + product_ + suffix;
}

QString Uninstallation::settingsFile() const
{
    if (!IsUsableProductName(product_))
        return QString();
    return InstallerSettingsFile(locations_.settingsFolders, product_);
}

QString Uninstallation::installationFolder() const
{
    // With an empty settings path the file cannot be opened, so the folder comes back empty.
    return ReadIniValue(settingsFile(), QString::fromUtf16(kFileLocationSection), QString::fromUtf16(kMainExeFileKey));
}

QStringList Uninstallation::recordFilesInInstallation() const
{
    const QString folder = installationFolder();
    // A relative or empty path is never searched.
    return folder.startsWith(QLatin1Char('/')) ? FindRecordFiles(folder) : QStringList();
}

QString Uninstallation::startMenuFolder() const
{
    return ReadIniValue(
        settingsFile(), QString::fromUtf16(kFileLocationSection), QString::fromUtf16(kStartMenuProgramsKey));
}

QStringList Uninstallation::allUsersMenuFolders() const
{
    QStringList out;
    for (const QString &apps : locations_.allUsersApplicationsFolders) {
        const QString folder = productFile(apps, QString());
        if (!folder.isEmpty() && !out.contains(folder))
            out.append(folder);
    }
    return out;
}

QString Uninstallation::desktopShortcut() const
{
    return productFile(locations_.desktopFolder, QStringLiteral(".desktop"));
}

QStringList Uninstallation::installedProgramEntries() const
{
    QStringList folders;
    const QString menu = withoutTrailingSlash(startMenuFolder());
    // The desktop entry lies in the menu folder's parent: "/x/applications/P" gives
    // "/x/applications". The lastIndexOf > 0 test skips a menu folder directly under "/", whose
    // parent would be the root.
    if (menu.startsWith(QLatin1Char('/')) && menu.lastIndexOf(QLatin1Char('/')) > 0)
        folders.append(menu.left(menu.lastIndexOf(QLatin1Char('/'))));
    folders.append(locations_.userApplicationsFolder);
    folders += locations_.allUsersApplicationsFolders;
    QStringList out;
    for (const QString &folder : folders) {
        const QString entry = productFile(folder, QStringLiteral(".desktop"));
        // Duplicates are dropped, because the menu folder's parent may also be one of the
        // applications folders.
        if (!entry.isEmpty() && !out.contains(entry))
            out.append(entry);
    }
    return out;
}

DeletionResult Uninstallation::removeInstallationFolder() const
{
    return DeleteFolderTree(installationFolder(), rules());
}

QList<DeletionResult> Uninstallation::removeMenuFolders() const
{
    QList<DeletionResult> results;
    // The start menu folder named in the settings comes first. It is tried even when empty, and it
    // gets its own result.
    results.append(DeleteFolderTree(startMenuFolder(), rules()));
    for (const QString &folder : allUsersMenuFolders())
        results.append(DeleteFolderTree(folder, rules()));
    return results;
}

DeletionResult Uninstallation::removeDesktopShortcut() const
{
    return DeleteOneFile(desktopShortcut());
}

QList<DeletionResult> Uninstallation::removeInstalledProgramEntries() const
{
    QList<DeletionResult> results;
    for (const QString &entry : installedProgramEntries())
        results.append(DeleteOneFile(entry));
    return results;
}

DeletionResult Uninstallation::removeSettingsFileIfDone() const
{
    const QString folder = installationFolder();
    // Missing is reported while the folder still exists (or a link stands in its place), and also
    // when the setting is empty or relative. In every such case the settings file is kept.
    if (folder.isEmpty() || !folder.startsWith(QLatin1Char('/')) || exists(folder))
        return DeletionResult { DeletionResult::Missing, QString() };
    return DeleteOneFile(settingsFile());
}

} // namespace corvane::uninstaller
