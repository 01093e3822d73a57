/*
 * Turns appointment records into month-calendar entries and builds the texts the calendar shows:
 * slash dates, the range caption, a typed name split in two, and month steps.
 */
#include "appointments/MonthCalendarFill.h"

#include "appointments/AppointmentStore.h"

namespace corvane {

QList<MonthCalendarEntry> MonthCalendarEntries(const QList<AppointmentRecord> &records, const QDate &month)
{
    QList<MonthCalendarEntry> entries;
    for (int i = 0; i < records.size(); ++i) {
        const AppointmentRecord &r = records.at(i);
        const AppointmentWhen when = AppointmentStore::ParseWhen(r);
        // A record is kept only if its date and time can both be read and its year and month match
        // those of `month`; the day of `month` does not matter.
        if (!when.hasDate() || !when.hasTime() || when.year != month.year() || when.month != month.month())
            continue;
        MonthCalendarEntry e;
        e.start = QDateTime(when.date(), QTime(when.hour, when.minute));
        e.text = r.firstName() + u' ' + r.lastName();
        e.number = r.number();
        // Position is the record's index in `records`, counting the skipped ones too.
        e.position = i;
        entries.append(e);
    }
    return entries;
}

QString SlashDateText(const QDate &date)
{
    return QStringLiteral("%1/%2/%3")
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString MonthCalendarCaption(const QDate &first, const QDate &last)
{
    return QStringLiteral("Add or Edit Appointments: Date Range: %1 - %2")
        .arg(SlashDateText(first), SlashDateText(last));
}

void SplitCalendarName(const QString &name, QString *firstName, QString *lastName)
{
    const qsizetype space = name.indexOf(u' ');
    if (space < 0) {
        *firstName = QString();
        *lastName = name;
        return;
    }
    *firstName = name.left(space);
    *lastName = name.mid(space + 1);
}

QDate MonthStep(const QDate &date, int direction)
{
    // Setting the day to 1 before the step avoids addMonths clamping a day: 31 January steps to 1
    // February rather than 28 February.
    return QDate(date.year(), date.month(), 1).addMonths(direction < 0 ? -1 : 1);
}

} // namespace corvane
