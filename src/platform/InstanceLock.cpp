#include "platform/InstanceLock.h"

#include "platform/DataFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/statvfs.h>
#include <unistd.h>

namespace corvane {

namespace {
// Process-wide on purpose: a test seam, empty in the running program.
InstanceLock::CreateFault &createFault()
{
    static InstanceLock::CreateFault fault;
    return fault;
}

// Why the lock file could not be made, as an error number. QLockFile says only
// "permission" for both a read-only disk and a folder the user may not write,
// so the folder is asked.
int permissionErrorOf(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct statvfs vfs;
    if (::statvfs(path.constData(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY))
        return EROFS;
    if (::access(path.constData(), W_OK) != 0 && errno == EROFS)
        return EROFS;
    return EACCES;
}
} // namespace

InstanceLock::InstanceLock(const QString &dataFolder)
    : folder_(dataFolder)
    , lock_(std::make_unique<QLockFile>(QDir(dataFolder).filePath(lockFileName())))
{
    // Never treat a lock as stale by age: only a dead owner frees it.
    lock_->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

void InstanceLock::setCreateFault(CreateFault fault)
{
    createFault() = std::move(fault);
}

bool InstanceLock::acquire()
{
    const QString path = QDir(folder_).filePath(lockFileName());
    systemError_ = createFault() ? createFault()(path) : 0;
    if (systemError_ == 0 && lock_->tryLock(0)) {
        MakeOwnerOnly(path);
        outcome_ = Outcome::Acquired;
        return true;
    }
    if (systemError_ == 0) {
        switch (lock_->error()) {
        case QLockFile::LockFailedError: {
            // A lock file on a disk nobody may write here (a copy of a data
            // folder taken while Orvik ran) names a process that may not even
            // be of this machine; with no way to write, reading is safe.
            if (::access(QFile::encodeName(folder_).constData(), W_OK) != 0
                && (errno == EROFS || errno == EACCES || errno == EPERM)) {
                systemError_ = errno;
                break;
            }
            QString host, app;
            ownerPid_ = 0;
            lock_->getLockInfo(&ownerPid_, &host, &app);
            outcome_ = Outcome::HeldByAnother;
            return false;
        }
        case QLockFile::PermissionError:
            systemError_ = permissionErrorOf(folder_);
            break;
        default:
            systemError_ = errno != 0 ? errno : EIO;
            break;
        }
    }
    const bool readOnly = systemError_ == EROFS || systemError_ == EACCES || systemError_ == EPERM;
    outcome_ = readOnly ? Outcome::ReadOnly : Outcome::Failed;
    return false;
}

QString InstanceLock::refusalText() const
{
    const QString folder = QDir::toNativeSeparators(folder_);
    switch (outcome_) {
    case Outcome::Acquired:
        return QString();
    case Outcome::HeldByAnother:
        if (ownerPid_ > 0)
            return QStringLiteral("Corvane is already running on the data folder %1 (process %2).\n"
                                  "Use the window that is open; a second copy would overwrite "
                                  "its records.")
                .arg(folder)
                .arg(ownerPid_);
        return QStringLiteral("Corvane is already running on the data folder %1.\n"
                              "Use the window that is open; a second copy would overwrite its records.")
            .arg(folder);
    case Outcome::ReadOnly:
        if (systemError_ == EROFS)
            return QStringLiteral("The data folder %1 is on a read-only disk.").arg(folder);
        return QStringLiteral("You have no permission to change the data folder %1.").arg(folder);
    case Outcome::Failed:
        break;
    }
    return QStringLiteral("Corvane cannot use the data folder %1: its lock file cannot be made (%2).")
        .arg(folder, QString::fromLocal8Bit(std::strerror(systemError_)));
}

} // namespace corvane
