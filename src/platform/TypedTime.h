#pragma once

#include <QString>
#include <QTime>

namespace corvane {

// Reads a time of day as a person types it, in hours and minutes:
// "10:30", "1030", "10:30a", "10:30 p.m.", "3p", "15:00", "0815".
// With "a"/"am" or "p"/"pm" the hour is 1 to 12 ("12a" is midnight, "12p"
// noon). Without, an hour written with a leading zero or from 13 to 23 is on
// the 24-hour clock; 1 to 12 is read as the office day reads it: 7 to 11 in
// the morning, 12 noon, 1 to 6 in the afternoon ("3" is 3:00 PM, "8:15" is
// 8:15 AM). A minute written with a colon has two digits. Seconds are never
// taken: a time with seconds, or anything else, is refused, never guessed.
// Returns false and the message to show when the text is not such a time.
bool ParseTypedTime(const QString &text, QTime *time, QString *error);

// How a typed time is shown: "10:30 AM".
QString TypedTimeText(const QTime &time);

} // namespace corvane
