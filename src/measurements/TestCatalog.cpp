/*
 * Reads the compiled-in test catalogue into rows, one TAB-separated line per test. FillTestList
 * filters those rows by type and ticks each test whose inclusive age range holds the client's age.
 * The age helpers turn the text of either age field into an age and the value shown in the other
 * field. TestCatalog parses on its first call, and every later call returns that same list.
 */
#include "measurements/TestCatalog.h"

#include "reference/ReferenceTexts.h"

namespace corvane {

namespace {

constexpr int kTestTypesText = 294;
constexpr int kTestCatalogueText = 295;

bool IsLetterOrDigit(QChar c)
{
    return c.isLetterOrNumber();
}

// The field that starts at the first letter or digit at or after `from` and
// ends before the next TAB; `from` moves past that TAB.
QString NextField(const QString &line, qsizetype &from)
{
    qsizetype start = from;
    while (start < line.size() && !IsLetterOrDigit(line.at(start)))
        ++start;
    qsizetype end = line.indexOf(QLatin1Char('\t'), start);
    if (end < 0)
        end = line.size();
    // With no TAB left, `from` stays at the line's end, so every later field on the line comes
    // back empty. Example: "Name\tType\t2\t18" gives "Name" with from at 5, then "Type" with from
    // at 10.
    from = end < line.size() ? end + 1 : end;
    return line.mid(start, end - start);
}

} // namespace

QString AllTestTypes()
{
    return QStringLiteral("ALL Types");
}

int LeadingDigitsValue(const QString &text)
{
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // Stopping above 100000000 keeps value*10+9 at most 1000000009, within int. Longer digit
        // runs are cut off rather than wrapped.
        if (value > 100000000)
            break; // a typing slip, not an age; keep the value in range
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

TestRow ParseTestLine(const QString &line)
{
    TestRow row;
    qsizetype at = 0;
    row.name = NextField(line, at);
    row.type = NextField(line, at);
    row.minimum = NextField(line, at);
    qsizetype start = at;
    while (start < line.size() && !IsLetterOrDigit(line.at(start)))
        ++start;
    qsizetype end = start;
    // The maximum is only the digits right after its first letter or digit, so "100 yrs" gives
    // "100". A maximum that starts with a letter gives "" and a maximum age of 0.
    while (end < line.size() && line.at(end) >= QLatin1Char('0') && line.at(end) <= QLatin1Char('9'))
        ++end;
    row.maximum = line.mid(start, end - start);
    row.minimumAge = LeadingDigitsValue(row.minimum);
    row.maximumAge = LeadingDigitsValue(row.maximum);
    return row;
}

QStringList TestTypeNames()
{
    return ReferenceTextLines(kTestTypesText);
}

const QList<TestRow> &TestCatalog()
{
    // The list is built on the first call and kept for the rest of the program, so the returned
    // reference stays valid and the text is never reread.
    static const QList<TestRow> catalogue = [] {
        QList<TestRow> rows;
        const QStringList lines = ReferenceTextLines(kTestCatalogueText);
        rows.reserve(lines.size());
        for (const QString &line : lines)
            rows.append(ParseTestLine(line));
        return rows;
    }();
    return catalogue;
}

QList<ListedTest> FillTestList(const QString &type, int clientAge)
{
    const bool all = type == AllTestTypes();
    QList<ListedTest> listed;
    for (const TestRow &row : TestCatalog()) {
        if (listed.size() >= kMaxListedTests)
            break;
        if (all || row.type.contains(type))
            listed.append({ row, row.qualifies(clientAge) });
    }
    return listed;
}

AgeEntry AgeFromBirthYear(const QString &birthYearText, int currentYear)
{
    AgeEntry entry;
    // Non-numeric text counts as year 0, so the age becomes currentYear itself; characters after
    // the year's digits are ignored.
    entry.clientAge = currentYear - LeadingDigitsValue(birthYearText);
    entry.otherFieldText = QString::number(entry.clientAge) + QStringLiteral(" (?) ");
    return entry;
}

AgeEntry AgeFromAgeField(const QString &ageText, int currentYear)
{
    AgeEntry entry;
    entry.clientAge = LeadingDigitsValue(ageText);
    entry.otherFieldText = QString::number(currentYear - entry.clientAge) + QStringLiteral(" (?) ");
    return entry;
}

} // namespace corvane
