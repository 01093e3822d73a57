#pragma once

#include "appointments/AppointmentRecord.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

namespace corvane {

// The colour of the appointments on the month calendar: salmon.
inline const QColor kMonthItemColour(255, 148, 132);
// The status the month calendar gives its appointment items.
inline constexpr int kMonthItemStatus = 1;
// Image 0 of the calendar's item images marks appointments from the store.
inline constexpr int kStoredAppointmentImage = 0;

// One appointment as the month calendar shows it.
struct MonthCalendarEntry {
    QDateTime start; // also its end
    QString text; // first name, a space, last name
    QString number; // the appointment number, the item's id text
    int position = -1;
};

// The appointments of a month and year, in store order: those whose date
// and time can be read and whose date lies in the month of `month`.
QList<MonthCalendarEntry> MonthCalendarEntries(const QList<AppointmentRecord> &records, const QDate &month);

// A day as "%m/%d/%Y": 03/14/2015.
QString SlashDateText(const QDate &date);

// The month calendar's caption for the range its sheet shows:
// "Add or Edit Appointments: Date Range: 02/23/2015 - 04/05/2015".
QString MonthCalendarCaption(const QDate &first, const QDate &last);

// The name typed in the calendar's dialog, split at the first space: the
// first name before it, the last name after it; without a space the whole
// text is the last name.
void SplitCalendarName(const QString &name, QString *firstName, QString *lastName);

// The first of the month before (-1) or after (+1) a date's month.
QDate MonthStep(const QDate &date, int direction);

} // namespace corvane
