/*
 * Decides at start how this process may use its data folder. It first tries the folder's instance
 * lock. Only when the lock reports a read-only outcome does it check that the folder can still be
 * listed, and then falls back to reading only. In that mode it installs a RefusingSystemCalls as
 * the process-wide SystemCalls instance, so writing opens, writes, mode changes, links, renames
 * and removals through that instance fail, while reads pass through.
 */
#include "app/DataFolderAccess.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>

namespace corvane {

namespace {
// Why the folder's files cannot be read; empty when they can.
QString readProblem(const QString &folder)
{
    // Readability is judged by whether the directory opens for listing; the handle is closed at
    // once.
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::closedir(dir);
    // An empty string is the "readable" answer; the constructor tests it with isEmpty().
    return QString();
}
} // namespace

int RefusingSystemCalls::refuse() const
{
    // The failure looks like a real system call's: -1 returned and errno set, so callers need no
    // special case.
    errno = error_;
    return -1;
}

int RefusingSystemCalls::open(const char *path, int flags, mode_t mode)
{
    // Any flag that could create, truncate or write refuses the open. For example,
    // O_RDONLY|O_CLOEXEC reaches the real call, but O_WRONLY|O_APPEND is refused.
    if ((flags & (O_CREAT | O_TRUNC | O_WRONLY | O_RDWR)) != 0)
        return refuse();
    return SystemCalls::open(path, flags, mode);
}

ssize_t RefusingSystemCalls::write(int, const void *, size_t)
{
    return refuse();
}

int RefusingSystemCalls::fchmod(int, mode_t)
{
    return refuse();
}

int RefusingSystemCalls::link(const char *, const char *)
{
    return refuse();
}

int RefusingSystemCalls::rename(const char *, const char *)
{
    return refuse();
}

int RefusingSystemCalls::unlink(const char *)
{
    return refuse();
}

DataFolderAccess::DataFolderAccess(const QString &folder)
    : lock_(folder)
{
    if (lock_.acquire()) {
        mode_ = Mode::ReadWrite;
        return;
    }
    message_ = lock_.refusalText();
    // Any refusal other than ReadOnly leaves the mode at Refused, with the lock's text as the
    // reason.
    if (lock_.outcome() != InstanceLock::Outcome::ReadOnly)
        return;
    const QString problem = readProblem(folder);
    if (!problem.isEmpty()) {
        message_ += QStringLiteral("\nIts files cannot be read either (%1): Corvane cannot start.").arg(problem);
        return;
    }
    mode_ = Mode::ReadOnly;
    message_ += QStringLiteral("\nCorvane shows its records for reading only: changes cannot be saved.");
    // The lock's own system error becomes the error of every refused save, so a save reports the
    // same cause the lock met.
    refusing_ = std::make_unique<RefusingSystemCalls>(lock_.systemError());
    SystemCalls::setInstance(refusing_.get());
}

DataFolderAccess::~DataFolderAccess()
{
    // The instance is cleared only while it is still this object's, so an instance installed later
    // by other code stays.
    if (refusing_ && &SystemCalls::instance() == refusing_.get())
        SystemCalls::setInstance(nullptr);
}

} // namespace corvane
