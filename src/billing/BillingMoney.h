#pragma once

#include <QString>

namespace corvane {

// The money text of an amount: "0.00" for 0; the "%e" form above
// 999,999,999 or for amounts between 0 and 0.00099999; otherwise the digits
// with a comma before every group of three and two decimals, cut (not
// rounded) after rounding to ten decimal places, a minus sign first for
// negative amounts.
QString FormatMoney(double amount);

// The displayed form of an amount: "$", padding, the money text. The padding
// is 5 - t spaces, t the decimal logarithm truncated to a whole number, for
// amounts above 0; five spaces for 0 and below; none when 5 - t is 0 or less.
QString DisplayMoney(double amount);

// Reads a money text back: blanks and one leading "$" are skipped and the
// thousands commas left out, then the number at the start is read; no digits
// give 0. So a displayed amount reads back as the same amount.
double ParseAmount(const QString &text);

} // namespace corvane
