/*
 * Reads and writes the appointment date and time texts by hand, in fixed English forms.
 * ReadAppointmentDate expects a weekday and comma before "Month day, year". ReadAppointmentTime
 * takes h:mm with optional seconds and an optional AM or PM. ParseWhenTexts combines the two into
 * an AppointmentWhen with a half-hour slot, filling each part only when its text reads. The
 * writers produce the stored calendar forms, the screen forms through a fixed US English locale,
 * and comment texts with CRLF line ends.
 */
#include "appointments/AppointmentWhen.h"

#include "appointments/EnglishNames.h"

namespace corvane {

namespace {
// A small cursor over a text for the hand-written readers below; the texts
// are fixed English forms, so no locale machinery is involved.
struct Cursor {
    // The text being read; pos moves forward only and is never reset.
    QStringView text;
    qsizetype pos = 0;

    void skipBlanks()
    {
        while (pos < text.size() && text[pos].isSpace())
            ++pos;
    }
    bool atEnd() const { return pos >= text.size(); }
    bool take(QChar c)
    {
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    // Up to maxDigits ASCII digits; -1 when there is none.
    int number(int maxDigits)
    {
        int value = 0;
        int digits = 0;
        // Only ASCII digits count, and at most maxDigits of them, so "123" read with 2 digits
        // leaves the 3 unread.
        while (pos < text.size() && digits < maxDigits && text[pos] >= u'0' && text[pos] <= u'9') {
            value = value * 10 + (text[pos].unicode() - u'0');
            ++pos;
            ++digits;
        }
        // -1 tells "no digits" apart from a read 0.
        return digits == 0 ? -1 : value;
    }
    QStringView letters()
    {
        const qsizetype start = pos;
        while (pos < text.size() && text[pos].isLetter())
            ++pos;
        return text.mid(start, pos - start);
    }
};
} // namespace

QDate ReadAppointmentDate(const QString &text)
{
    // Everything up to the first comma is skipped, so the month name must come after a comma, as
    // in the form CalendarDateText writes.
    const qsizetype comma = text.indexOf(u',');
    Cursor c { comma < 0 ? QStringView(text) : QStringView(text).mid(comma + 1) };
    c.skipBlanks();
    // Only letters are read for the month; an unknown name gives 0, which fails the check below.
    const int month = EnglishMonthNumber(c.letters());
    c.skipBlanks();
    const int day = c.number(2);
    c.skipBlanks();
    c.take(u',');
    c.skipBlanks();
    const int year = c.number(4);
    c.skipBlanks();
    // Any text left after the year, or a missing part, makes the date invalid.
    if (month == 0 || day < 0 || year <= 0 || !c.atEnd())
        return QDate();
    return QDate(year, month, day); // invalid for 31 February and the like
}

bool ReadAppointmentTime(const QString &text, int *hour, int *minute, int *second)
{
    Cursor c { text };
    c.skipBlanks();
    int h = c.number(2);
    // The hour has one or two digits and must be followed by a colon.
    if (h < 0 || !c.take(u':'))
        return false;
    const qsizetype minuteStart = c.pos;
    const int m = c.number(2);
    // Minutes must be exactly two digits from 00 to 59, so "9:5" fails.
    if (m < 0 || c.pos - minuteStart != 2 || m > 59)
        return false;
    int s = 0;
    // Seconds are optional but, when present, follow the same two-digit rule.
    if (c.take(u':')) {
        const qsizetype secondStart = c.pos;
        s = c.number(2);
        if (s < 0 || c.pos - secondStart != 2 || s > 59)
            return false;
    }
    c.skipBlanks();
    const QStringView suffix = c.letters();
    c.skipBlanks();
    if (!c.atEnd())
        return false;
    if (suffix.isEmpty()) {
        // Without a suffix the time is read as 24-hour, 0 to 23.
        if (h > 23)
            return false;
    } else {
        const bool am = suffix.compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0;
        const bool pm = suffix.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0;
        if ((!am && !pm) || h < 1 || h > 12)
            return false;
        // 12 AM becomes 0, 12 PM stays 12, and 1 PM becomes 13.
        h = h % 12 + (pm ? 12 : 0);
    }
    *hour = h;
    *minute = m;
    if (second)
        *second = s;
    return true;
}

AppointmentWhen ParseWhenTexts(const QString &dateText, const QString &timeText)
{
    AppointmentWhen when;
    const QDate date = ReadAppointmentDate(dateText);
    if (date.isValid()) {
        when.year = date.year();
        when.month = date.month();
        when.day = date.day();
        // This gives Sunday 1 through Saturday 7: a Monday, 1, becomes 1 % 7 + 1 = 2.
        when.weekday = date.dayOfWeek() % 7 + 1; // Qt counts Monday = 1 ... Sunday = 7
    }
    int hour = 0;
    int minute = 0;
    if (ReadAppointmentTime(timeText, &hour, &minute)) {
        when.hour = hour;
        when.minute = minute;
        // The slot is set only when the time reads.
        when.slot = HalfHourSlot(hour, minute);
    }
    return when;
}

int HalfHourSlot(int hour, int minute)
{
    // 9:45 gives 2 × 9 + 1 = 19; 9:29 gives 18.
    return 2 * hour + (minute >= 30 ? 1 : 0);
}

QString SlotLabel(int slot)
{
    if (slot < 0 || slot >= kSlotCount)
        return QString();
    const int h = slot / 2;
    // Hour 0 is shown as 12 and hours after noon drop 12: slot 27 is hour 13, shown as "1:30 PM".
    const int shown = h == 0 ? 12 : (h > 12 ? h - 12 : h);
    return QStringLiteral("%1:%2 %3")
        .arg(shown)
        .arg(slot % 2 == 0 ? QLatin1String("00") : QLatin1String("30"))
        .arg(h < 12 ? QLatin1String("AM") : QLatin1String("PM"));
}

QString CalendarDateText(const QDate &date)
{
    // The year is padded with zeros to four digits.
    return QStringLiteral("%1, %2 %3, %4")
        .arg(EnglishWeekdayName(date.dayOfWeek() % 7), EnglishMonthName(date.month() - 1))
        .arg(date.day())
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString CalendarTimeText(int hour, int minute)
{
    const QString mm = QStringLiteral("%1").arg(minute, 2, 10, QLatin1Char('0'));
    if (hour == 0)
        return QStringLiteral("12:%1:00 AM").arg(mm);
    if (hour < 12)
        return QStringLiteral("%1:%2:00 AM").arg(hour, 2, 10, QLatin1Char('0')).arg(mm);
    if (hour == 12)
        return QStringLiteral("12:%1:00 PM").arg(mm);
    return QStringLiteral("%1:%2:00 PM").arg(hour - 12, 2, 10, QLatin1Char(' ')).arg(mm);
}

QLocale AppointmentLocale()
{
    // A fixed US English locale keeps the screen texts the same whatever the system's locale is.
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

QString ScreenDateText(const QDate &date)
{
    return AppointmentLocale().toString(date, QLatin1String(kScreenDateFormat));
}

QString ScreenTimeText(const QTime &time)
{
    return AppointmentLocale().toString(time, QLatin1String(kScreenTimeFormat));
}

QString CommentToStored(const QString &fieldText)
{
    QString text = fieldText;
    // Existing CRLF pairs are first folded to LF, so the next step does not turn them into CR CR
    // LF.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\n', QLatin1String("\r\n"));
    return text;
}

QString CommentForField(const QString &stored)
{
    QString text = stored;
    // The field gets bare LF line ends; CommentToStored turns them back into CRLF.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

} // namespace corvane
