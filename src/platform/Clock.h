#pragma once

#include <QDateTime>

namespace corvane {

// The source of time for the whole program, replaceable in tests so that
// timers of minutes and millisecond counters are tested without waiting.
class Clock {
public:
    virtual ~Clock() = default;
    // Local date and time.
    virtual QDateTime now() const;
    // Milliseconds since the system started, as an unsigned 32-bit counter
    // that wraps like the one record identifiers were always taken from.
    virtual quint32 millisecondCounter() const;

    static const Clock &instance();
    // Installs a clock (not owned); nullptr restores the system clock.
    static void setInstance(const Clock *clock);
};

} // namespace corvane
