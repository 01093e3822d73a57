/*
 * Parses typed times of day with one regular expression and formats them as "h:mm AM". An error
 * message is written only when parsing fails, and the error pointer must not be null.
 */
#include "platform/TypedTime.h"

#include <QRegularExpression>

namespace corvane {

namespace {
QString unreadable(const QString &text)
{
    return QStringLiteral("\"%1\" cannot be read as a time. Type hours and minutes, such as 10:30, 1030, "
                          "10:30a or 3p.")
        .arg(text);
}
} // namespace

bool ParseTypedTime(const QString &text, QTime *time, QString *error)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        *error = QStringLiteral("Please type a time, such as 10:30, 1030, 10:30a or 3p.");
        return false;
    }
    // Hours and minutes with a colon, or 1 to 4 digits; then a half of the day.
    static const QRegularExpression form(
        QStringLiteral("^(?:([0-9]{1,2}):([0-9]{2})|([0-9]{1,4}))\\s*(?:([AaPp])\\.?\\s*(?:[Mm]\\.?)?)?$"));
    const QRegularExpressionMatch m = form.match(typed);
    if (!m.hasMatch()) {
        *error = unreadable(typed);
        return false;
    }
    QString hours = m.captured(1);
    QString minutes = m.captured(2);
    if (hours.isEmpty()) {
        const QString digits = m.captured(3);
        // "3" and "15" are hours; "930" and "1030" end in their minutes.
        hours = digits.size() <= 2 ? digits : digits.left(digits.size() - 2);
        minutes = digits.size() <= 2 ? QStringLiteral("00") : digits.right(2);
    }
    int hour = hours.toInt();
    const int minute = minutes.toInt();
    const QString half = m.captured(4).toLower();
    if (minute > 59) {
        *error = QStringLiteral("\"%1\" is not a time: the minutes go from 00 to 59.").arg(typed);
        return false;
    }
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12) {
            *error = QStringLiteral("\"%1\" is not a time: with a or p the hour goes from 1 to 12.").arg(typed);
            return false;
        }
        // 12 wraps to 0, so "12a" is hour 0 and "12p" is 12, while "3p" is 3 + 12 = 15.
        hour = hour % 12 + (half == QLatin1String("p") ? 12 : 0);
    } else if (hour > 23) {
        *error = QStringLiteral("\"%1\" is not a time: the hour goes from 0 to 23.").arg(typed);
        return false;
    } else if (hour >= 1 && hour <= 6 && !hours.startsWith(QLatin1Char('0'))) {
        hour += 12; // the afternoon of the office day
    }
    *time = QTime(hour, minute);
    return true;
}

QString TypedTimeText(const QTime &time)
{
    // Example: 15:05 shows as "3:05 PM". An invalid time gives an empty string.
    return time.isValid() ? time.toString(QStringLiteral("h:mm AP")) : QString();
}

} // namespace corvane
