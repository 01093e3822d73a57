#pragma once

#include <QDate>
#include <QString>

namespace corvane {

// A billing date as bills keep it: English weekday, a comma and a space, the
// English month name, the two-digit day, a comma and a space, the year
// ("Monday, March 05, 2012").
QString FormatBillingDate(const QDate &date);

// Reads a bill's billing date: the text after its first comma (the whole
// text when there is none) as a month name, day and year, in English or in
// the user's own language; an invalid date when it cannot be read.
QDate ParseBillingDate(const QString &text);

} // namespace corvane
