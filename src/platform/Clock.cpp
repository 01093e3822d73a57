#include "platform/Clock.h"

#include <ctime>

namespace corvane {

namespace {
// Process-wide on purpose: the clock is a test seam (a test installs its
// ManualClock for its own lifetime). Both clocks are stateless, so nothing
// here depends on the order of static teardown.
const Clock *&installed()
{
    static const Clock *clock = nullptr;
    return clock;
}
} // namespace

QDateTime Clock::now() const
{
    return QDateTime::currentDateTime();
}

quint32 Clock::millisecondCounter() const
{
    timespec ts {};
    ::clock_gettime(CLOCK_BOOTTIME, &ts);
    const quint64 ms = quint64(ts.tv_sec) * 1000u + quint64(ts.tv_nsec) / 1000000u;
    return quint32(ms & 0xffffffffu);
}

const Clock &Clock::instance()
{
    static const Clock systemClock;
    return installed() ? *installed() : systemClock;
}

void Clock::setInstance(const Clock *clock)
{
    installed() = clock;
}

} // namespace corvane
