// Typed times: any text is read as hours and minutes or refused with a
// reason, and a time read shows as a text that reads back as the same time.

#include "platform/TypedTime.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QTime time;
    QString error;
    if (!ParseTypedTime(text, &time, &error)) {
        if (error.isEmpty() || time.isValid())
            std::abort(); // a refusal says why and gives no time
        return 0;
    }
    if (!time.isValid() || time.second() != 0 || !error.isEmpty())
        std::abort();
    QTime again;
    if (!ParseTypedTime(TypedTimeText(time), &again, &error) || again != time)
        std::abort();
    return 0;
}
