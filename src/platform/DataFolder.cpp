#include "platform/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace corvane {

namespace {
// Process-wide on purpose: the one data folder of the running program (set
// once from the command line in main) and a test seam for tests' temporary
// folders. A plain string that nothing reads at static teardown.
QString &overrideFolder()
{
    static QString folder;
    return folder;
}

QString asciiLower(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return out;
}

// The folder part of the Windows rule, without a trailing separator.
QString windowsFolder(const QString &programPath)
{
    const QString lowered = asciiLower(programPath.left(260));
    int exe = lowered.indexOf(QLatin1String(".exe"));
    if (exe < 0)
        exe = lowered.size();
    const int slash = lowered.lastIndexOf(QLatin1Char('\\'), exe - 1);
    return slash < 0 ? QString() : lowered.left(slash);
}
} // namespace

QString WindowsDataFilePath(const QString &programPath, const QString &bareName)
{
    return windowsFolder(programPath) + QLatin1Char('\\') + bareName;
}

QString DataFolderForProgram(const QString &programPath)
{
    if (programPath.contains(QLatin1Char('\\')))
        return windowsFolder(programPath);
    return QFileInfo(programPath).absolutePath();
}

QString DataFilePathFor(const QString &programPath, const QString &bareName)
{
    if (programPath.contains(QLatin1Char('\\')))
        return WindowsDataFilePath(programPath, bareName);
    return DataFolderForProgram(programPath) + QLatin1Char('/') + bareName;
}

void SetDataFolderOverride(const QString &folder)
{
    overrideFolder() = folder.isEmpty() ? QString() : QDir(folder).absolutePath();
}

QString DataFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    return DataFolderForProgram(QCoreApplication::applicationFilePath());
}

QString GetDataFilePath(const QString &bareName)
{
    if (!overrideFolder().isEmpty())
        return overrideFolder() + QLatin1Char('/') + bareName;
    return DataFilePathFor(QCoreApplication::applicationFilePath(), bareName);
}

bool MakeOwnerOnlyFolders(const QString &folder)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    if (QFileInfo(clean).isDir())
        return true;
    // The missing folders from the outermost in, each readable by its owner
    // only whatever the umask: a data folder's parents hold its name.
    QStringList missing;
    for (QString at = clean; !QFileInfo::exists(at); at = QFileInfo(at).absolutePath()) {
        missing.prepend(at);
        if (QFileInfo(at).absolutePath() == at)
            break;
    }
    for (const QString &dir : std::as_const(missing)) {
        const QByteArray native = QFile::encodeName(dir);
        if (::mkdir(native.constData(), 0700) != 0 && !QFileInfo(dir).isDir())
            return false;
        if (::chmod(native.constData(), 0700) != 0)
            return false;
    }
    return QFileInfo(clean).isDir();
}

bool EnsureDataFolder(QString *error)
{
    const QString folder = DataFolder();
    if (QFileInfo(folder).isDir())
        return true;
    errno = 0;
    if (!MakeOwnerOnlyFolders(folder)) {
        const int reason = errno != 0 ? errno : ENOTDIR;
        if (error)
            *error = QStringLiteral("Cannot create the data folder %1 (%2).")
                         .arg(folder, QString::fromLocal8Bit(std::strerror(reason)));
        return false;
    }
    return true;
}

bool MakeOwnerOnly(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::stat(native.constData(), &st) != 0)
        return false;
    const mode_t mode = S_ISDIR(st.st_mode) ? 0700 : 0600;
    return ::chmod(native.constData(), mode) == 0;
}

} // namespace corvane
