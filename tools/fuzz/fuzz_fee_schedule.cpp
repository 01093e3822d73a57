// The practice's fee schedule file: any bytes are read without a fault or
// refused with a reason, and a schedule that was read writes and reads back
// unchanged.

#include "billing/FeeSchedule.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const FeeSchedule builtIn = FeeSchedule::BuiltIn();
    FeeSchedule read = builtIn;
    QString error;
    if (!ParseFeeSchedule(bytes, &read, &error)) {
        if (error.isEmpty() || read.entries != builtIn.entries)
            std::abort(); // a refusal says why and changes nothing
        return 0;
    }
    if (read.entries.size() < builtIn.entries.size())
        std::abort(); // every built-in code stays in the schedule
    QByteArray written;
    if (!FeeScheduleBytes(read, &written, &error))
        return 0; // a text the file cannot hold (told, not written)
    FeeSchedule again;
    if (!ParseFeeSchedule(written, &again, &error) || again.entries != read.entries)
        std::abort();
    return 0;
}
