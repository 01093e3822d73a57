#include "storage/NumberSource.h"

#include "platform/Clock.h"

#include <QSet>

namespace corvane {

namespace {
// Process-wide on purpose: a number is handed out once per program run,
// whichever store or screen asks. A plain set that nothing reads at static
// teardown.
QSet<quint32> &issued()
{
    static QSet<quint32> numbers;
    return numbers;
}
} // namespace

quint32 NumberSource::FromCounter(quint32 counter)
{
    return counter < 100000000u ? counter : counter - 99999999u;
}

quint32 NumberSource::NextNumber(const std::function<bool(quint32)> &inUse)
{
    quint32 number = FromCounter(Clock::instance().millisecondCounter());
    while (number == 0 || issued().contains(number) || (inUse && inUse(number)))
        ++number;
    issued().insert(number);
    return number;
}

void NumberSource::ForgetIssued()
{
    issued().clear();
}

} // namespace corvane
