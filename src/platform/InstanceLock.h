#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace corvane {

// One program per data folder: two processes rewriting the same record files
// would lose each other's changes. The lock lives in the data folder; a lock
// left by a process that no longer runs is taken over.
class InstanceLock {
public:
    explicit InstanceLock(const QString &dataFolder);
    ~InstanceLock();

    // True when this process now owns the folder.
    bool acquire();
    // The text shown to the user when acquire() failed.
    QString refusalText() const;

    static QString lockFileName() { return QStringLiteral(".orvik.lock"); }

private:
    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    qint64 ownerPid_ = 0;
};

} // namespace corvane
