/*
 * Turns 0-based indexes into fixed English weekday and month names from two tables, and reads a
 * month name back into its 1-based number. Indexes outside the tables give fixed error texts
 * rather than failing.
 */
#include "appointments/EnglishNames.h"

namespace corvane {

namespace {
const char *const kWeekdays[7] = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };
const char *const kMonths[12] = { "January", "February", "March", "April", "May", "June", "July", "August", "September",
    "October", "November", "December" };
} // namespace

QString EnglishWeekdayName(int index)
{
    if (index < 0 || index > 6)
        return QStringLiteral("Illegal weekday");
    return QLatin1String(kWeekdays[index]);
}

QString EnglishMonthName(int index)
{
    if (index < 0 || index > 11)
        return QStringLiteral("Illegal month");
    return QLatin1String(kMonths[index]);
}

int EnglishMonthNumber(QStringView name)
{
    for (int m = 0; m < 12; ++m) {
        // The whole name must match: "JANUARY" gives 1, but "Jan" gives 0.
        if (name.compare(QLatin1String(kMonths[m]), Qt::CaseInsensitive) == 0)
            return m + 1;
    }
    return 0;
}

} // namespace corvane
