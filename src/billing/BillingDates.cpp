/*
 * Writes billing dates in one fixed US English form and reads them back leniently, trying several
 * patterns in US English and then in the system locale.
 */
#include "billing/BillingDates.h"

#include <QLocale>
#include <QStringList>

namespace corvane {

QString FormatBillingDate(const QDate &date)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QStringLiteral("dddd, MMMM dd, yyyy"));
}

QDate ParseBillingDate(const QString &text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    // Cutting at the first comma drops the weekday, so "Monday, March 05, 2012" becomes "March 05,
    // 2012" for the patterns below.
    const QString rest = (comma >= 0 ? text.mid(comma + 1) : text).simplified();
    const QStringList formats { QStringLiteral("MMMM d, yyyy"), QStringLiteral("MMM d, yyyy"),
        QStringLiteral("d MMMM yyyy"), QStringLiteral("d. MMMM yyyy"), QStringLiteral("M/d/yyyy") };
    for (const QLocale &locale : { QLocale(QLocale::English, QLocale::UnitedStates), QLocale() }) {
        for (const QString &format : formats) {
            const QDate d = locale.toDate(rest, format);
            if (d.isValid())
                return d;
        }
        // When no pattern fits, the locale's own long format is tried on the whole text, weekday
        // included.
        const QDate d = locale.toDate(text.simplified(), QLocale::LongFormat);
        if (d.isValid())
            return d;
    }
    return QDate();
}

} // namespace corvane
