#pragma once

#include <sys/types.h>

namespace corvane {

// The system calls a safe save makes, behind one replaceable table so that a
// test can make any of them fail and check that no data is lost.
class SystemCalls {
public:
    virtual ~SystemCalls() = default;
    virtual int open(const char *path, int flags, mode_t mode);
    virtual ssize_t write(int fd, const void *bytes, size_t count);
    virtual int fchmod(int fd, mode_t mode);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int link(const char *from, const char *to);
    virtual int rename(const char *from, const char *to);
    virtual int unlink(const char *path);

    static SystemCalls &instance();
    // Installs a table (not owned); nullptr restores the real calls.
    static void setInstance(SystemCalls *calls);
};

} // namespace corvane
