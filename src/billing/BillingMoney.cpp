/*
 * Converts amounts between doubles and the money text shown on bills. FormatMoney builds grouped
 * two-decimal text, DisplayMoney puts it after a dollar sign and padding, and ParseAmount strips
 * those additions and reads the leading number.
 */
#include "billing/BillingMoney.h"

#include <cmath>

namespace corvane {

QString FormatMoney(double amount)
{
    if (amount == 0)
        return QStringLiteral("0.00");
    const double a = std::fabs(amount);
    if (a > 999999999.0 || (a > 0 && a < 0.00099999) || !std::isfinite(amount)) {
        return QString::number(amount, 'e', 6);
    }
    // Rounding to ten decimals first removes binary noise before the cents are cut: 2.999999999999
    // becomes "3.0000000000" and gives "3.00", while 2.349 gives "2.34".
    const QString digits = QString::number(a, 'f', 10);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString whole = digits.left(point);
    const QString cents = digits.mid(point + 1, 2);
    QString out;
    if (amount < 0)
        out += QLatin1Char('-');
    if (a >= 1) {
        for (qsizetype i = 0; i < whole.size(); ++i) {
            // A comma goes before each digit whose count of remaining digits is a multiple of
            // three: "1234567" gives "1,234,567".
            if (i > 0 && (whole.size() - i) % 3 == 0)
                out += QLatin1Char(',');
            out += whole.at(i);
        }
    } else {
        out += QLatin1Char('0');
    }
    return out + QLatin1Char('.') + cents;
}

QString DisplayMoney(double amount)
{
    int pad = 5;
    if (amount > 0)
        pad = 5 - int(std::trunc(std::log10(amount)));
    return QLatin1Char('$') + QString(qMax(0, pad), QLatin1Char(' ')) + FormatMoney(amount);
}

double ParseAmount(const QString &text)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('$')))
        t.remove(0, 1);
    t.remove(QLatin1Char(','));
    t = t.trimmed();
    // The longest plain decimal number at the start: sign, digits, point,
    // digits, exponent. Words such as "inf" or hexadecimal forms are not
    // amounts.
    QByteArray number;
    qsizetype i = 0;
    auto digitsAt = [&t](qsizetype at) {
        qsizetype n = 0;
        // Only ASCII digits count, because the Latin-1 conversion below could not carry digits
        // from other scripts.
        while (at + n < t.size() && t.at(at + n).isDigit() && t.at(at + n).unicode() < 128)
            ++n;
        return n;
    };
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        ++i;
    qsizetype whole = digitsAt(i);
    i += whole;
    qsizetype fraction = 0;
    if (i < t.size() && t.at(i) == QLatin1Char('.')) {
        fraction = digitsAt(i + 1);
        // A bare "." or "-." is not a number, while "5." keeps its point and ".5" reads as 0.5.
        if (whole > 0 || fraction > 0)
            i += 1 + fraction;
    }
    // Text such as "abc", or "$" alone, has no digits on either side of the point and gives 0.
    if (whole == 0 && fraction == 0)
        return 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < t.size() && (t.at(j) == QLatin1Char('-') || t.at(j) == QLatin1Char('+')))
            ++j;
        const qsizetype exponent = digitsAt(j);
        // An "e" without exponent digits is left out, so "12e" reads as 12.
        if (exponent > 0)
            i = j + exponent;
    }
    number = t.left(i).toLatin1();
    const double value = number.toDouble();
    return std::isfinite(value) ? value : 0;
}

} // namespace corvane
