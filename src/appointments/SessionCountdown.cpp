/*
 * Pure helpers for the session countdown: they turn elapsed milliseconds into minutes, seconds and
 * warning flags, measure time across counter wraps and read typed numbers.
 */
#include "appointments/SessionCountdown.h"

#include "appointments/LeadingInteger.h"

namespace corvane {

SessionTick ComputeSessionTick(qint64 lengthMs, qint64 elapsedMs, int firstThreshold, int secondThreshold)
{
    SessionTick tick;
    // Example: length 600000 and elapsed 125500 leave 474500 ms, which is 7 minutes and 54
    // seconds, displayed as "7:54".
    const qint64 remaining = lengthMs - elapsedMs;
    if (remaining <= 0) {
        tick.timeUp = true;
        return tick;
    }
    const qint64 minutes = remaining / 60000;
    tick.minutes = int(minutes);
    tick.seconds = int((remaining - minutes * 60000) / 1000);
    tick.display = QStringLiteral("%1:%2").arg(minutes).arg(tick.seconds, 2, 10, QLatin1Char('0'));
    tick.firstWarning = minutes < firstThreshold;
    tick.secondWarning = minutes < secondThreshold;
    return tick;
}

qint64 CounterElapsed(quint32 start, quint32 now)
{
    // The unsigned subtraction wraps, so a start of 0xFFFFFFF0 and a now of 0x10 give 32.
    return qint64(quint32(now - start));
}

int ReadTimerNumber(const QString &text)
{
    return ReadLeadingInteger(text);
}

QString MinutesLeftLabel(int threshold)
{
    return QStringLiteral("%1 minutes left").arg(threshold);
}

} // namespace corvane
