#pragma once

#include <QtGlobal>

#include <functional>

namespace corvane {

// Record numbers (patient identifiers, appointment and billing numbers) are
// taken from the millisecond counter: the counter itself below 100,000,000,
// otherwise the counter minus 99,999,999. The counter starts again at every
// boot, so a plain reading repeats numbers already stored; NextNumber skips
// every number the caller says is in use and every number it gave out before
// in this run.
class NumberSource {
public:
    // The counter rule alone.
    static quint32 FromCounter(quint32 counter);

    // The counter rule applied to the clock's counter now, moved on past
    // numbers in use (and past zero).
    static quint32 NextNumber(const std::function<bool(quint32)> &inUse);

    // Forgets the numbers given out in this run (for tests).
    static void ForgetIssued();
};

} // namespace corvane
