/*
 * Removes an installation folder tree, or one file, through calls relative to open descriptors, so
 * a name swapped for a link or another folder between the look and the removal is caught by device
 * and inode checks. DeleteFolderTree checks the path's text, opens the parent and then the folder,
 * and refuses the root, home folders, mount points, folders without the marker file and, when
 * rules say so, folders with record files. It then empties the folder through removeContents,
 * keeping the marker until last, and removes it. TreeState carries the tree's device and the first
 * problem for the message.
 */
#include "uninstaller/FolderTree.h"

#include "platform/DataFolderChoice.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace corvane::uninstaller {

namespace {

// Closes a descriptor when it goes out of scope.
class Fd {
public:
    // -1 stands for no descriptor; copying is deleted so each descriptor is closed once.
    explicit Fd(int fd = -1)
        : fd_(fd)
    {
    }
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

DeletionResult result(DeletionResult::Status status, const QString &message = QString())
{
    DeletionResult r;
    r.status = status;
    r.message = message;
    return r;
}

QString refusal(const QString &path, const QString &reason)
{
    return QStringLiteral("The folder \"%1\" was not removed: %2.").arg(path, reason);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The path an open descriptor stands for, all links resolved.
QByteArray pathOfDescriptor(int fd)
{
    // readlink adds no terminator, so only the n bytes it gives are used; failure gives an empty
    // result.
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    char buffer[PATH_MAX + 1];
    const ssize_t n = ::readlink(link.c_str(), buffer, PATH_MAX);
    if (n <= 0)
        return QByteArray();
    return QByteArray(buffer, int(n));
}

QByteArray canonical(const QString &path)
{
    // An empty or unresolvable path, such as a home folder that does not exist, gives an empty
    // result.
    if (path.isEmpty())
        return QByteArray();
    char buffer[PATH_MAX + 1];
    const QByteArray encoded = QFile::encodeName(path);
    if (!::realpath(encoded.constData(), buffer))
        return QByteArray();
    return QByteArray(buffer);
}

// True when the open folder is the root of a mounted file system.
bool isMountPoint(int fd)
{
#ifdef STATX_ATTR_MOUNT_ROOT
    struct statx sx;
    // The statx attribute is trusted only when the kernel reports that it knows it.
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS, &sx) == 0 && (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT))
        return (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
#endif
    struct stat self, parent;
    if (::fstat(fd, &self) != 0 || ::fstatat(fd, "..", &parent, 0) != 0)
        return true; // cannot tell: treat as one
    // A different device from the parent, or the parent being the folder itself as with "/", marks
    // a mount point.
    return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}

// Gives the owner of an open folder the right to list and change it.
bool openUpFolder(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    // Gives false when nothing changes, so callers retry only after a real change; other mode bits
    // are kept.
    if ((st.st_mode & S_IRWXU) == S_IRWXU)
        return false; // nothing to open up
    return ::fchmod(fd, (st.st_mode & 07777) | S_IRWXU) == 0;
}

// Opens the folder "name" of the open folder parent without following a link;
// a folder that denies its owner listing is opened up first.
int openSubfolder(int parent, const char *name, const struct stat &expected)
{
    int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
        // An O_PATH handle needs no read right; its mode is changed through the /proc path, and
        // only when it is the folder expected by device and inode.
        const int pathFd = ::openat(parent, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (pathFd >= 0) {
            struct stat st;
            if (::fstat(pathFd, &st) == 0 && st.st_dev == expected.st_dev && st.st_ino == expected.st_ino) {
                const std::string viaProc = "/proc/self/fd/" + std::to_string(pathFd);
                ::chmod(viaProc.c_str(), (st.st_mode & 07777) | S_IRWXU);
            }
            ::close(pathFd);
            fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
    }
    if (fd < 0)
        return -1;
    struct stat st;
    // The final check: the opened folder must be the one looked at before.
    if (::fstat(fd, &st) != 0 || st.st_dev != expected.st_dev || st.st_ino != expected.st_ino) {
        ::close(fd); // replaced between the look and the opening
        return -1;
    }
    return fd;
}

bool removeEntry(int parent, const char *name, int flags)
{
    // On EACCES or EPERM the parent is given owner rights and the removal tried once more; errno
    // is restored so the caller reports the first error.
    if (::unlinkat(parent, name, flags) == 0)
        return true;
    const int error = errno;
    if ((error == EACCES || error == EPERM) && openUpFolder(parent))
        return ::unlinkat(parent, name, flags) == 0;
    errno = error;
    return false;
}

struct TreeState {
    dev_t device;
    QString firstProblem;
    void note(const QString &problem)
    {
        if (firstProblem.isEmpty())
            firstProblem = problem;
    }
};

QString shown(const QByteArray &folder, const char *name)
{
    return QFile::decodeName(folder) + QLatin1Char('/') + QFile::decodeName(name);
}

// Removes everything in the open folder except the entry named keep.
bool removeContents(int folder, const QByteArray &folderPath, const char *keep, TreeState &state)
{
    std::vector<std::string> names;
    {
        // A duplicate descriptor is listed because closedir closes the descriptor it wraps;
        // rewinddir starts at the beginning, since the duplicate shares the original's read
        // position.
        int listFd = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
        if (listFd < 0)
            return false;
        DIR *dir = ::fdopendir(listFd);
        if (!dir) {
            ::close(listFd);
            return false;
        }
        ::rewinddir(dir);
        // All names are gathered before any removal, so the listing is not changed while it is
        // read.
        while (struct dirent *entry = ::readdir(dir)) {
            const char *n = entry->d_name;
            if (std::strcmp(n, ".") == 0 || std::strcmp(n, "..") == 0)
                continue;
            if (keep && std::strcmp(n, keep) == 0)
                continue;
            names.emplace_back(n);
        }
        ::closedir(dir);
    }

    bool allGone = true;
    for (const std::string &name : names) {
        struct stat st;
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            const int error = errno;
            // An entry already gone counts as removed.
            if (error == ENOENT)
                continue;
            state.note(shown(folderPath, name.c_str()) + QStringLiteral(": ") + systemError(error));
            allGone = false;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            // A folder on another device is left with all it holds.
            if (st.st_dev != state.device) {
                state.note(QStringLiteral("\"%1\" holds another file system; it was left in place")
                               .arg(shown(folderPath, name.c_str())));
                allGone = false;
                continue;
            }
            const Fd sub(openSubfolder(folder, name.c_str(), st));
            if (!sub.valid() || isMountPoint(sub.get())) {
                state.note(QStringLiteral("\"%1\" cannot be opened").arg(shown(folderPath, name.c_str())));
                allGone = false;
                continue;
            }
            const QByteArray subPath = folderPath + '/' + QByteArray(name.c_str());
            // Whatever this leaves behind makes the removal below fail, and that failure is noted.
            removeContents(sub.get(), subPath, nullptr, state);
            if (!removeEntry(folder, name.c_str(), AT_REMOVEDIR)) {
                const int error = errno;
                state.note(shown(folderPath, name.c_str()) + QStringLiteral(": ") + systemError(error));
                allGone = false;
            }
        } else if (!removeEntry(folder, name.c_str(), 0)) {
            // A file that cannot be removed ends the listing of its folder.
            const int error = errno;
            state.note(shown(folderPath, name.c_str()) + QStringLiteral(": ") + systemError(error));
            // Names after this one are left untouched.
            return false;
        }
    }
    return allGone;
}

// Why a path may not be removed, judged by its name alone; empty when it
// may be.
QString pathNameRefusal(const QString &path)
{
    // "/opt/x/../y" is refused for its ".."; "/" or "//" has no parts and is refused as the root.
    if (!path.startsWith(QLatin1Char('/')))
        return QStringLiteral("it is not a full path");
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return QStringLiteral("its path holds \".\" or \"..\"");
    }
    if (parts.isEmpty())
        return QStringLiteral("it is the root of the file system");
    return QString();
}

// Why an opened folder may not be removed: the root, a home folder or one
// that holds one, a mount point, or a folder without the installer's
// marker. Empty when it may be.
QString folderRefusal(int folder, const DeletionRules &rules)
{
    // Judged by the path the descriptor stands for, not the path given.
    const QByteArray real = pathOfDescriptor(folder);
    if (real.isEmpty() || real == "/")
        return QStringLiteral("it is the root of the file system");
    for (const QString &home : rules.homeFolders) {
        const QByteArray realHome = canonical(home);
        const QByteArray lexicalHome = QFile::encodeName(home);
        for (const QByteArray &h : { realHome, lexicalHome }) {
            if (h.isEmpty())
                continue;
            // A home folder is compared resolved and as written; the folder is refused when it
            // equals one or lies above one, e.g. "/home" above "/home/user".
            if (h == real || h.startsWith(QByteArray(real + '/')))
                return QStringLiteral("it is a home folder or holds one");
        }
    }
    if (isMountPoint(folder))
        return QStringLiteral("it is a mount point");

    const QByteArray marker = QFile::encodeName(rules.markerName);
    struct stat markerSt;
    // The marker must be a plain name in this folder and a regular file, not a link.
    if (marker.isEmpty() || marker.contains('/')
        || ::fstatat(folder, marker.constData(), &markerSt, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(markerSt.st_mode))
        return QStringLiteral("it was not made by the installer (it holds no installation marker)");
    return QString();
}

} // namespace

DeletionResult DeleteFolderTree(const QString &path, const DeletionRules &rules)
{
    if (path.isEmpty())
        return result(DeletionResult::NotNamed, QStringLiteral("No folder is named for removal."));
    const QString nameProblem = pathNameRefusal(path);
    if (!nameProblem.isEmpty())
        return result(DeletionResult::Refused, refusal(path, nameProblem));
    QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);

    // "/opt/app" gives parent "/opt" and base "app"; "/app" gives parent "/".
    const QByteArray base = QFile::encodeName(parts.takeLast());
    const QByteArray parentPath = QFile::encodeName(QLatin1Char('/') + parts.join(QLatin1Char('/')));
    const Fd parent(::open(parentPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.valid()) {
        // A missing parent means there is nothing to remove.
        if (errno == ENOENT || errno == ENOTDIR)
            return result(DeletionResult::Missing);
        return result(DeletionResult::Failed,
            QStringLiteral("The folder \"%1\" cannot be reached: %2.").arg(path, systemError(errno)));
    }
    struct stat st;
    if (::fstatat(parent.get(), base.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return result(DeletionResult::Missing);
        return result(DeletionResult::Failed,
            QStringLiteral("The folder \"%1\" cannot be reached: %2.").arg(path, systemError(errno)));
    }
    // The link itself is looked at, so a link to a folder is refused rather than followed.
    if (S_ISLNK(st.st_mode))
        return result(DeletionResult::Refused, refusal(path, QStringLiteral("it is a symbolic link")));
    if (!S_ISDIR(st.st_mode))
        return result(DeletionResult::Refused, refusal(path, QStringLiteral("it is not a folder")));

    const Fd folder(openSubfolder(parent.get(), base.constData(), st));
    if (!folder.valid())
        return result(DeletionResult::Failed,
            QStringLiteral("The folder \"%1\" cannot be opened: %2.").arg(path, systemError(errno)));

    const QString folderProblem = folderRefusal(folder.get(), rules);
    if (!folderProblem.isEmpty())
        return result(DeletionResult::Refused, refusal(path, folderProblem));
    if (rules.keepRecordFiles) {
        const QStringList records = FindRecordFiles(path);
        if (!records.isEmpty())
            return result(DeletionResult::Refused,
                refusal(path, QStringLiteral("it holds record files (%1)").arg(records.join(QStringLiteral(", ")))));
    }
    const QByteArray marker = QFile::encodeName(rules.markerName);

    // Only folders on the device of the installation folder itself are entered.
    TreeState state { st.st_dev, QString() };
    const QByteArray shownPath = QFile::encodeName(path);
    // The folder that holds the installation is not ours: its rights are
    // never changed, so the last removal is a plain one.
    if (removeContents(folder.get(), shownPath, marker.constData(), state)
        && removeEntry(folder.get(), marker.constData(), 0)
        && ::unlinkat(parent.get(), base.constData(), AT_REMOVEDIR) == 0)
        return result(DeletionResult::Deleted);

    // errno comes from the step that failed; the first problem in the tree is preferred over it.
    const int error = errno;
    if (state.firstProblem.isEmpty())
        state.firstProblem = QFile::decodeName(shownPath) + QStringLiteral(": ") + systemError(error);
    return result(DeletionResult::Failed,
        QStringLiteral("The folder \"%1\" could not be removed completely (%2).").arg(path, state.firstProblem));
}

DeletionResult DeleteOneFile(const QString &path)
{
    if (path.isEmpty())
        return result(DeletionResult::NotNamed, QStringLiteral("No file is named for removal."));
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // "/dir/" has no file name after its last slash and is refused, as is a relative path.
    if (!path.startsWith(QLatin1Char('/')) || slash == path.size() - 1)
        return result(DeletionResult::Refused,
            QStringLiteral("The file \"%1\" was not removed: it is not a full path.").arg(path));
    const QByteArray parentPath = QFile::encodeName(slash == 0 ? QStringLiteral("/") : path.left(slash));
    const QByteArray name = QFile::encodeName(path.mid(slash + 1));
    const Fd parent(::open(parentPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st;
    // A parent or name that cannot be reached counts as missing.
    if (!parent.valid() || ::fstatat(parent.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return result(DeletionResult::Missing);
    if (S_ISDIR(st.st_mode))
        return result(
            DeletionResult::Refused, QStringLiteral("The file \"%1\" was not removed: it is a folder.").arg(path));
    // A symbolic link is removed itself, not its target.
    if (::unlinkat(parent.get(), name.constData(), 0) != 0) {
        const int error = errno;
        return result(DeletionResult::Failed,
            QStringLiteral("The file \"%1\" could not be removed: %2.").arg(path, systemError(error)));
    }
    return result(DeletionResult::Deleted);
}

} // namespace corvane::uninstaller
