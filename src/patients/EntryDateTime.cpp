/*
 * Takes apart, checks and builds the long date texts and 12-hour time texts of chart entries.
 * ParseEntryDateTime splits the texts by position, and pieces it cannot find stay at zero or
 * empty. ReadEntryDate and ReadEntryTime accept a text only if formatting the value they read
 * gives back exactly that text. FormatEntryDate and FormatEntryTime write those forms with English
 * names, so reading and writing share one layout.
 */
#include "patients/EntryDateTime.h"

#include <QRegularExpression>

#include <tuple>

namespace corvane {

namespace {
const char *const kMonths[12] = { "January", "February", "March", "April", "May", "June", "July", "August", "September",
    "October", "November", "December" };
const char *const kWeekdays[7] = { "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday" };

// The numeric value of a text the way the C library reads it: leading
// blanks, a sign, digits up to the first other character.
int leadingNumber(QStringView text)
{
    int i = 0;
    // Examples: " 07abc" gives 7, "-3" gives -3, and "x" or an empty text gives 0.
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    long value = 0;
    // Once value reaches 100000000, no more digits are added, so value * 10 + 9 still fits an int.
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && value < 100000000)
        value = value * 10 + (text[i++].unicode() - u'0');
    return int(negative ? -value : value);
}
} // namespace

bool EntryDateTime::operator<(const EntryDateTime &o) const
{
    return std::tie(year, month, day, hour, minute, second)
        < std::tie(o.year, o.month, o.day, o.hour, o.minute, o.second);
}

EntryDateTime ParseEntryDateTime(const QString &date, const QString &time)
{
    EntryDateTime out;
    // Example: for "Tuesday, March 04, 2014" the weekday is "Tuesday", and rest skips the comma
    // and its blank to give "March 04, 2014".
    const qsizetype comma = date.indexOf(u',');
    if (comma < 0)
        return out;
    out.weekdayText = date.left(comma);
    const QString rest = date.mid(comma + 2);
    const qsizetype blank = rest.indexOf(u' ');
    out.monthText = blank < 0 ? rest : rest.left(blank);
    // A month name that is not in the table leaves month at 0.
    for (int m = 0; m < 12; ++m) {
        if (out.monthText == QLatin1String(kMonths[m]))
            out.month = m + 1;
    }
    if (blank >= 0) {
        // The day text lies between the blank and the next comma: "04" in the example.
        const qsizetype dayEnd = rest.indexOf(u',', blank + 1);
        out.dayText = dayEnd < 0 ? rest.mid(blank + 1) : rest.mid(blank + 1, dayEnd - blank - 1);
    }
    out.day = leadingNumber(out.dayText);
    // The year text follows the first comma of rest and its blank: "2014". Without that comma,
    // year stays 0.
    const qsizetype yearComma = rest.indexOf(u',');
    if (yearComma >= 0)
        out.yearText = rest.mid(yearComma + 2);
    out.year = leadingNumber(out.yearText);

    // The hour is the leading number of the whole time text: "2:05:33 PM" gives 2.
    out.hour = leadingNumber(time);
    const qsizetype colon = time.indexOf(u':');
    if (colon >= 0) {
        // At most two characters after each colon are read: "05" and "33" in the example.
        out.minute = leadingNumber(QStringView(time).mid(colon + 1, 2));
        const qsizetype colon2 = time.indexOf(u':', colon + 1);
        if (colon2 >= 0)
            out.second = leadingNumber(QStringView(time).mid(colon2 + 1, 2));
    }
    // Converts to 24-hour time: 2 PM becomes 14, 12 PM stays 12, and 12 AM becomes 0. Any text
    // without "PM" counts as AM.
    if (time.contains(QLatin1String("PM"))) {
        if (out.hour >= 1 && out.hour <= 11)
            out.hour += 12;
    } else if (out.hour == 12) {
        out.hour = 0;
    }
    return out;
}

bool ReadEntryDate(const QString &text, QDate *date)
{
    const EntryDateTime parsed = ParseEntryDateTime(text, QString());
    const QDate d(parsed.year, parsed.month, parsed.day);
    // The round trip rejects a wrong weekday, an unpadded day such as "4" and any trailing text.
    // Years below 1000 are refused even when they round-trip.
    if (!d.isValid() || parsed.year < 1000 || FormatEntryDate(d) != text)
        return false;
    if (date)
        *date = d;
    return true;
}

bool ReadEntryTime(const QString &text, QTime *time)
{
    // The hour has one or two digits; minutes and seconds have exactly two.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):(\\d{2}):(\\d{2}) (AM|PM)$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    const int hour12 = m.captured(1).toInt();
    // Example: "12:30:00 AM" gives hour 0, "12:30:00 PM" gives 12, and "2:05:33 PM" gives 14.
    const QTime t(
        hour12 % 12 + (m.captured(4) == QLatin1String("PM") ? 12 : 0), m.captured(2).toInt(), m.captured(3).toInt());
    // The range check rejects hours 0 and 13 to 99. The round trip rejects "02:05:33 PM", because
    // formatting writes the hour without padding.
    if (hour12 < 1 || hour12 > 12 || !t.isValid() || FormatEntryTime(t) != text)
        return false;
    if (time)
        *time = t;
    return true;
}

QString FormatEntryDate(const QDate &date)
{
    // The day is padded to two digits and the year to four: 4 March 2014 gives "Tuesday, March 04,
    // 2014". dayOfWeek counts from 1 for Monday, which matches kWeekdays.
    return QStringLiteral("%1, %2 %3, %4")
        .arg(QLatin1String(kWeekdays[date.dayOfWeek() - 1]), QLatin1String(kMonths[date.month() - 1]))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString FormatEntryTime(const QTime &time)
{
    // Hours 0 and 12 both show as 12. Hours 0 to 11 are AM and 12 to 23 are PM.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2:%3 %4")
        .arg(hour12)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QLatin1String("AM") : QLatin1String("PM"));
}

} // namespace corvane
