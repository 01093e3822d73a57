#pragma once

#include <QString>

namespace corvane {

// What the session timer shows at one tick.
struct SessionTick {
    bool timeUp = false; // the session is over: stop and say so
    int minutes = 0; // whole minutes left
    int seconds = 0; // seconds beyond them, 0 to 59
    bool firstWarning = false; // fewer whole minutes left than the first threshold
    bool secondWarning = false; // ... than the second
    QString display; // "%d:%02d"
};

// The state of one countdown at a tick: `lengthMs` the session's length,
// `elapsedMs` the time since "Start" as measured by the clock (not by
// counting ticks), thresholds in whole minutes.
SessionTick ComputeSessionTick(qint64 lengthMs, qint64 elapsedMs, int firstThreshold, int secondThreshold);

// Milliseconds from one reading of the wrapping 32-bit millisecond counter
// to a later one.
qint64 CounterElapsed(quint32 start, quint32 now);

// A number typed into the timer's fields, read the way the C library reads
// one: leading blanks, a sign, digits up to the first other character; text
// without digits gives 0; values beyond the signed 32-bit range are clamped.
int ReadTimerNumber(const QString &text);

// "%d minutes left".
QString MinutesLeftLabel(int threshold);

} // namespace corvane
