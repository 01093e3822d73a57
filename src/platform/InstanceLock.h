#pragma once

#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>

namespace corvane {

// One program per data folder: two processes rewriting the same record files
// would lose each other's changes. The lock lives in the data folder; a lock
// left by a process that no longer runs is taken over.
class InstanceLock {
public:
    enum class Outcome {
        Acquired, // this process owns the folder
        HeldByAnother, // a running program owns it
        ReadOnly, // the folder cannot be written: the lock file cannot be made
        Failed, // the lock file cannot be made for another reason
    };

    explicit InstanceLock(const QString &dataFolder);
    ~InstanceLock();

    // True when this process now owns the folder.
    bool acquire();
    Outcome outcome() const { return outcome_; }
    // For ReadOnly and Failed: the system's error number (EROFS for a
    // read-only disk, EACCES or EPERM when writing is not permitted).
    int systemError() const { return systemError_; }
    // Why acquire() failed, as the user is told: another program running on
    // the folder, or the reason the lock file cannot be made.
    QString refusalText() const;

    static QString lockFileName() { return QStringLiteral(".orvik.lock"); }

    // A fault layer for tests: while set, making the lock file first asks it
    // and fails with the error number it gives (0 lets the attempt go on).
    // Permissions do not stop root, which the tests run as, so a read-only
    // folder is made this way.
    using CreateFault = std::function<int(const QString &lockPath)>;
    static void setCreateFault(CreateFault fault);

private:
    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    Outcome outcome_ = Outcome::Failed;
    qint64 ownerPid_ = 0;
    int systemError_ = 0;
};

} // namespace corvane
