#include "storage/SystemCalls.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {
// Process-wide on purpose: a test seam that lets a test fail a chosen call
// of the safe-save sequence. The real calls keep no state, so nothing here
// depends on the order of static teardown.
SystemCalls *&installed()
{
    static SystemCalls *calls = nullptr;
    return calls;
}
} // namespace

int SystemCalls::open(const char *path, int flags, mode_t mode)
{
    return ::open(path, flags, mode);
}

ssize_t SystemCalls::write(int fd, const void *bytes, size_t count)
{
    return ::write(fd, bytes, count);
}

int SystemCalls::fchmod(int fd, mode_t mode)
{
    return ::fchmod(fd, mode);
}

int SystemCalls::fsync(int fd)
{
    return ::fsync(fd);
}

int SystemCalls::close(int fd)
{
    return ::close(fd);
}

int SystemCalls::link(const char *from, const char *to)
{
    return ::link(from, to);
}

int SystemCalls::rename(const char *from, const char *to)
{
    return ::rename(from, to);
}

int SystemCalls::unlink(const char *path)
{
    return ::unlink(path);
}

SystemCalls &SystemCalls::instance()
{
    static SystemCalls real;
    return installed() ? *installed() : real;
}

void SystemCalls::setInstance(SystemCalls *calls)
{
    installed() = calls;
}

} // namespace corvane
