#pragma once

// A failure double for tests of the record files: while it lives, every file
// a save tries to create fails to open, as on a full or read-only disk.
// Include it only in tests that link the storage library.

#include "storage/SystemCalls.h"

#include <cerrno>

namespace corvane::test {

class FailingOpen : public SystemCalls {
public:
    FailingOpen() { SystemCalls::setInstance(this); }
    ~FailingOpen() override { SystemCalls::setInstance(nullptr); }
    int open(const char *, int, mode_t) override
    {
        errno = EACCES;
        return -1;
    }
};

} // namespace corvane::test
