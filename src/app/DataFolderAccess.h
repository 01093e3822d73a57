#pragma once

#include "platform/InstanceLock.h"
#include "storage/SystemCalls.h"

#include <QString>
#include <memory>

namespace corvane {

// The calls of a save, refused: every call that would create, change,
// rename, link or remove a file fails with the given error number; reading
// goes on. Installed while the program runs on a data folder it may not write,
// so no save writes without the folder's lock, even should the folder become
// writable meanwhile.
class RefusingSystemCalls : public SystemCalls {
public:
    explicit RefusingSystemCalls(int errorNumber)
        : error_(errorNumber)
    {
    }
    int open(const char *path, int flags, mode_t mode) override;
    ssize_t write(int fd, const void *bytes, size_t count) override;
    int fchmod(int fd, mode_t mode) override;
    int link(const char *from, const char *to) override;
    int rename(const char *from, const char *to) override;
    int unlink(const char *path) override;

private:
    int refuse() const;
    int error_;
};

// How this process may use its data folder.
class DataFolderAccess {
public:
    enum class Mode {
        ReadWrite, // the lock is ours
        ReadOnly, // the files can be read; every save is refused
        Refused, // the program ends
    };

    // Takes the folder's lock. When the folder cannot be written but its
    // files can be read, it is opened for reading only: the refusing calls
    // stay installed for this object's lifetime.
    explicit DataFolderAccess(const QString &folder);
    ~DataFolderAccess();
    DataFolderAccess(const DataFolderAccess &) = delete;
    DataFolderAccess &operator=(const DataFolderAccess &) = delete;

    Mode mode() const { return mode_; }
    // ReadOnly: the notice shown at start; Refused: why the program ends.
    const QString &message() const { return message_; }

private:
    InstanceLock lock_;
    Mode mode_ = Mode::Refused;
    QString message_;
    std::unique_ptr<RefusingSystemCalls> refusing_;
};

} // namespace corvane
