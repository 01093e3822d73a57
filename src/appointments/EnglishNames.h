#pragma once

#include <QString>

namespace corvane {

// The names the program writes into date texts it builds itself, whatever
// the user's language: index 0 is Sunday, and January.
QString EnglishWeekdayName(int index);
QString EnglishMonthName(int index);

// The month (1 to 12) of an English month name, case ignored; 0 when the
// text names none.
int EnglishMonthNumber(QStringView name);

} // namespace corvane
