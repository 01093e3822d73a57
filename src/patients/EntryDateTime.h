#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace corvane {

// A chart entry's date and time texts taken apart. The date text has the
// long form "Tuesday, March 04, 2014", the time text "2:05:33 PM".
struct EntryDateTime {
    QString weekdayText;
    QString monthText;
    QString dayText;
    QString yearText;
    int year = 0;
    int month = 0; // 1 to 12, 0 for a month name that is not known
    int day = 0;
    int hour = 0; // 0 to 23
    int minute = 0;
    int second = 0;

    // Orders chart entries: year, month, day, hour, minute, second.
    bool operator<(const EntryDateTime &o) const;
};

EntryDateTime ParseEntryDateTime(const QString &date, const QString &time);

// Strict readers of the entry texts: true only for a text in exactly the
// form the pickers write ("Tuesday, March 04, 2014" with the right weekday;
// "2:05:33 PM"), so a stored text always sorts and lists as it reads.
bool ReadEntryDate(const QString &text, QDate *date = nullptr);
bool ReadEntryTime(const QString &text, QTime *time = nullptr);

// The entry texts of a date and a time, with English day and month names.
QString FormatEntryDate(const QDate &date);
QString FormatEntryTime(const QTime &time);

} // namespace corvane
