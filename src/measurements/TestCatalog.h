#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace corvane {

// One psychological test of the catalogue, as read from its line.
struct TestRow {
    QString name;
    QString type;
    QString minimum; // as written, e.g. "1.5"
    QString maximum; // its leading digits, e.g. "100"
    int minimumAge = 0; // leading digits of minimum ("1.5" counts as 1)
    int maximumAge = 0;

    QString ageRangeText() const { return minimum + QStringLiteral(" through ") + maximum; }
    bool qualifies(int clientAge) const { return minimumAge <= clientAge && clientAge <= maximumAge; }
};

// A row of the test list as shown: the test and whether its box is ticked.
struct ListedTest {
    TestRow test;
    bool checked = false;
};

inline constexpr int kMaxListedTests = 1000;
// The client's age until one is confirmed: the age the page first shows.
inline constexpr int kStartingClientAge = 24;

// The type that lists every test.
QString AllTestTypes();

// Reads one catalogue line: the name starts at the line's first letter or
// digit and runs to the next TAB; type and minimum start at the first letter
// or digit after their TAB; maximum is the run of digits there.
TestRow ParseTestLine(const QString &line);

// The integer value of a text's leading decimal digits (0 when none).
int LeadingDigitsValue(const QString &text);

// The test type list (first entry "ALL Types", then an empty entry, then
// the types) and the whole catalogue, both compiled in.
QStringList TestTypeNames();
const QList<TestRow> &TestCatalog();

// The tests of a type, in catalogue order, with their boxes ticked by the
// age rule: "ALL Types" lists every test, any other type every test whose
// type contains it (case-sensitive), so the empty entry lists them all.
QList<ListedTest> FillTestList(const QString &type, int clientAge);

// What Enter in one of the two age fields does. From the birth year: the
// age is the current year minus the year's leading digits; from the age:
// the age is its leading digits. The other field shows the derived value
// followed by " (?) ".
struct AgeEntry {
    int clientAge = 0;
    QString otherFieldText;
};
AgeEntry AgeFromBirthYear(const QString &birthYearText, int currentYear);
AgeEntry AgeFromAgeField(const QString &ageText, int currentYear);

} // namespace corvane
