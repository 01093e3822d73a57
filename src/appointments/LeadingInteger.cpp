/*
 * Scans the text as blanks (space, or tab through carriage return), an optional sign, then digits,
 * building the value in 64 bits so it can be clamped to the int range.
 */
#include "appointments/LeadingInteger.h"

#include <limits>

namespace corvane {

int ReadLeadingInteger(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    constexpr qint64 kMax = std::numeric_limits<int>::max();
    constexpr qint64 kMin = std::numeric_limits<int>::min();
    qint64 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Past the limit the value is clamped anyway; stop growing there.
        value = qMin(value * 10 + (text[i].unicode() - u'0'), kMax + 1);
    }
    return int(negative ? qMax(kMin, -value) : qMin(kMax, value));
}

} // namespace corvane
