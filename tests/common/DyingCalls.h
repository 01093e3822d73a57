#pragma once

// A crash double for tests of the record files: while it lives, the process
// ends (as a kill or a power cut would end it) just before a chosen system
// call of a save, either the n-th call of all or the n-th call of one name.
// Renames may also be made to fail, to drive a save through its way back:
// each entry "from|to" fails every rename whose source path contains
// `from` and whose target path contains `to` (an empty part matches any). Use it in a forked child process.
// Include it only in tests that link the storage library.

#include "storage/SystemCalls.h"

#include <QByteArray>
#include <QList>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace corvane::test {

class DyingCalls : public SystemCalls {
public:
    // The exit status of a process that ended at the chosen call.
    static constexpr int kDied = 77;

    // Ends the process just before call `dieAt` (0: never).
    explicit DyingCalls(int dieAt, QList<QByteArray> failingRenames = {})
        : dieAt_(dieAt)
        , failingRenames_(std::move(failingRenames))
    {
        SystemCalls::setInstance(this);
    }
    // Ends the process just before the `ordinal`-th call named `name`.
    DyingCalls(const char *name, int ordinal)
        : dieAtName_(name)
        , dieAtOrdinal_(ordinal)
    {
        SystemCalls::setInstance(this);
    }
    ~DyingCalls() override { SystemCalls::setInstance(nullptr); }

    int calls() const { return calls_; }

    int open(const char *path, int flags, mode_t mode) override
    {
        step("open");
        return SystemCalls::open(path, flags, mode);
    }
    ssize_t write(int fd, const void *bytes, size_t count) override
    {
        // Half the bytes reach the file before the end.
        if (calls_ + 1 == dieAt_)
            SystemCalls::write(fd, bytes, count / 2);
        step("write");
        return SystemCalls::write(fd, bytes, count);
    }
    int fchmod(int fd, mode_t mode) override
    {
        step("fchmod");
        return SystemCalls::fchmod(fd, mode);
    }
    int fsync(int fd) override
    {
        step("fsync");
        return SystemCalls::fsync(fd);
    }
    int close(int fd) override
    {
        step("close");
        return SystemCalls::close(fd);
    }
    int link(const char *from, const char *to) override
    {
        step("link");
        return SystemCalls::link(from, to);
    }
    int rename(const char *from, const char *to) override
    {
        step("rename");
        for (const QByteArray &pattern : failingRenames_) {
            const qsizetype bar = pattern.indexOf('|');
            if (QByteArray(from).contains(pattern.left(bar)) && QByteArray(to).contains(pattern.mid(bar + 1))) {
                errno = EIO;
                return -1;
            }
        }
        return SystemCalls::rename(from, to);
    }
    int unlink(const char *path) override
    {
        step("unlink");
        return SystemCalls::unlink(path);
    }

private:
    void step(const char *name)
    {
        ++calls_;
        if (calls_ == dieAt_)
            ::_exit(kDied);
        if (dieAtName_ && std::strcmp(name, dieAtName_) == 0 && ++named_ == dieAtOrdinal_)
            ::_exit(kDied);
    }

    int dieAt_ = 0;
    QList<QByteArray> failingRenames_;
    const char *dieAtName_ = nullptr;
    int dieAtOrdinal_ = 0;
    int calls_ = 0;
    int named_ = 0;
};

} // namespace corvane::test
