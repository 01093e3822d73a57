// The invoice text: its lines in order, the column of every value, the
// formats, the charges and the additional information lines.
#include "billing/Invoice.h"

#include <QtTest>

using namespace corvane;

namespace {
// Builds an invoice with the sample billing header and fixed patient details. Charge i gets code
// 9080i, service "Service i" and fee $(10+i).00, so charge 2 is 90802, Service 2, $12.00. The
// totals are fixed strings that do not depend on the charges.
Invoice sample(int charges)
{
    Invoice inv;
    inv.billingDate = QStringLiteral("Monday, March 05, 2012");
    inv.header = BillingHeader::Sample();
    inv.patientName = QStringLiteral("Ana Abbott");
    inv.address = QStringLiteral("12 Elm Street");
    inv.dateOfBirth = QStringLiteral("04/12/1970");
    inv.insuranceId = QStringLiteral("XK-7");
    inv.dateServicesRendered = QStringLiteral("03/04/2012");
    inv.primaryDiagnosis = QStringLiteral("296.32");
    for (int i = 0; i < charges; ++i)
        inv.charges.append({ QStringLiteral("9080%1").arg(i), QStringLiteral("Service %1").arg(i),
            QStringLiteral("$%1.00").arg(10 + i) });
    inv.totalBilled = QStringLiteral("$   243.40");
    inv.amountPaid = QStringLiteral("$   100.00");
    inv.amountDue = QStringLiteral("$   143.40");
    return inv;
}

// Pads the label with spaces so the value starts at the given zero-based column. For example,
// at(40, "DOB:", x) is "DOB:", then 36 spaces, then x.
QString at(int column, const QString &label, const QString &value)
{
    return label + QString(column - label.size(), QLatin1Char(' ')) + value;
}
} // namespace

class TestInvoice : public QObject {
    Q_OBJECT

private slots:
    // Compares the whole plain text, line by line, for one charge and one information line.
    // Section titles put their values at column 40 and their detail lines at column 41. Separator
    // lines are 40 spaces, while the lines around the charges are empty, and information lines
    // start at column 100. The empty first and last entries show that the text starts and ends
    // with a newline.
    void linesAndColumns()
    {
        const QList<InvoiceRun> runs = BuildInvoiceRuns(sample(1), { QStringLiteral("Thank you.") });
        const QStringList lines = InvoicePlainText(runs).split(QLatin1Char('\n'));
        const QString blank40(40, QLatin1Char(' '));
        const QStringList expected {
            QString(),
            blank40,
            // The placeholder header says so.
            QStringLiteral("SAMPLE HEADER - not this practice's; enter your own billing header"),
            at(40, QStringLiteral("Billing Date:"), QStringLiteral("Monday, March 05, 2012")),
            blank40,
            at(40, QStringLiteral("Physician Name:"), QStringLiteral("Jordan A. Ellery, MD, PhD")),
            at(41, QStringLiteral("Organization:"), QStringLiteral("Riverside Mental Health Services")),
            at(41, QStringLiteral("Address:"), QStringLiteral("1200 Harbor Avenue, Suite 300")),
            at(41, QStringLiteral("City, State, Zip:"), QStringLiteral("Springfield, IL 62701")),
            at(41, QStringLiteral("Telephone:."), QStringLiteral("(217) 555-0142")),
            at(41, QStringLiteral("State License #:"), QStringLiteral("PS4821")),
            at(41, QStringLiteral("Tax ID #:"), QStringLiteral("123-45-6789")),
            at(41, QStringLiteral("NPI #:"), QStringLiteral("1234567893")),
            blank40,
            at(40, QStringLiteral("Patient Name:"), QStringLiteral("Ana Abbott")),
            at(41, QStringLiteral("Address:"), QStringLiteral("12 Elm Street")),
            at(41, QStringLiteral("DOB:"), QStringLiteral("04/12/1970")),
            at(41, QStringLiteral("Date Service Rendered:"), QStringLiteral("03/04/2012")),
            at(41, QStringLiteral("Insurance ID #:"), QStringLiteral("XK-7")),
            blank40,
            at(40, QStringLiteral("Primary DSM-IV Diagnosis:"), QStringLiteral("296.32")),
            blank40,
            at(40, QStringLiteral("Codes, Services, & Fees:"), QString()),
            QString(),
            // A charge is one row of three cells (tabs between them here).
            QStringLiteral("CPT Code:  90800\tService:  Service 0\tFee:  $10.00"),
            QString(),
            at(40, QStringLiteral("Current Invoice:"), QStringLiteral("$   243.40")),
            blank40,
            at(40, QStringLiteral("Amount Paid:"), QStringLiteral("$   100.00")),
            blank40,
            at(40, QStringLiteral("Balance Due:"), QStringLiteral("$   143.40")),
            blank40,
            at(40, QStringLiteral("Additional Information:"), QString()),
            QString(),
            at(100, QString(), QStringLiteral("Thank you.")),
            QString(),
        };
        // Comparing the sizes first gives a clear failure for a line too many or too few; the loop
        // then reports the first line that differs.
        QCOMPARE(lines.size(), expected.size());
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(lines.at(i), expected.at(i));
    }

    void ownHeaderIsNotMarkedAsSample()
    {
        Invoice inv = sample(1);
        inv.header.lines[BillingHeader::Name] = QStringLiteral("Dr. Ana Ruiz");
        const QStringList lines = InvoicePlainText(BuildInvoiceRuns(inv, {})).split(QLatin1Char('\n'));
        QVERIFY(lines.at(2).startsWith(QStringLiteral("Billing Date:")));
        QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("SAMPLE HEADER")));
        QVERIFY(!inv.header.isSample());
        // The sample's name with the rest changed is still the sample.
        inv.header = BillingHeader::Sample();
        inv.header.lines[BillingHeader::Npi] = QStringLiteral("9999999999");
        QVERIFY(inv.header.isSample());
    }

    // Values past the line, or with line breaks, go on at their own column.
    void longValuesWrapAtTheirColumn()
    {
        // A 60-character name splits after 49 characters, so its first line ends at character 89
        // from column 40. The address wraps between words and at its CRLF, and each continuation
        // starts at column 41 with no label. Every line that is not blank stays within
        // kInvoiceLineChars.
        Invoice inv = sample(0);
        inv.address
            = QStringLiteral("Apartment 1204, 10250 Northwest Lakeview Boulevard East\r\nSpringfield, IL 62701");
        inv.patientName = QString(60, QLatin1Char('N'));
        const QStringList lines = InvoicePlainText(BuildInvoiceRuns(inv, {})).split(QLatin1Char('\n'));
        // The first name line is found by its exact text, so the lines after it can be checked in
        // place.
        const qsizetype name = lines.indexOf(at(40, QStringLiteral("Patient Name:"), QString(49, QLatin1Char('N'))));
        QVERIFY(name > 0);
        const QStringList expected {
            at(40, QString(), QString(11, QLatin1Char('N'))),
            at(41, QStringLiteral("Address:"), QStringLiteral("Apartment 1204, 10250 Northwest Lakeview")),
            at(41, QString(), QStringLiteral("Boulevard East")),
            at(41, QString(), QStringLiteral("Springfield, IL 62701")),
            at(41, QStringLiteral("DOB:"), QStringLiteral("04/12/1970")),
        };
        QCOMPARE(lines.mid(name + 1, expected.size()), expected);
        for (const QString &line : lines)
            QVERIFY2(line.trimmed().isEmpty() || line.size() <= kInvoiceLineChars, qPrintable(line));
    }

    // Wraps at width 5. A value that fits stays on one line, and words break at the space before
    // the width is passed. A word longer than the width is cut into 5-character pieces. CRLF and
    // LF both end a line, and an empty value still gives one empty line.
    void wrapping_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("fits") << QStringLiteral("ab cd") << QStringList { QStringLiteral("ab cd") };
        QTest::newRow("between words") << QStringLiteral("ab cd ef")
                                       << QStringList { QStringLiteral("ab cd"), QStringLiteral("ef") };
        QTest::newRow("long word") << QStringLiteral(
            "abcdefghijkl") << QStringList { QStringLiteral("abcde"), QStringLiteral("fghij"), QStringLiteral("kl") };
        QTest::newRow("line breaks") << QStringLiteral(
            "ab\r\ncd\nef") << QStringList { QStringLiteral("ab"), QStringLiteral("cd"), QStringLiteral("ef") };
        QTest::newRow("empty") << QString() << QStringList { QString() };
    }
    void wrapping()
    {
        QFETCH(QString, value);
        QFETCH(QStringList, lines);
        QCOMPARE(WrapInvoiceValue(value, 5), lines);
    }

    // formatOf returns the bold and italic flags of the first run holding the text, or both false
    // when no run does. The checks show section titles bold, detail labels plain, the charge code
    // cell italic and the service cell plain.
    void formats()
    {
        const QList<InvoiceRun> runs = BuildInvoiceRuns(sample(1), {});
        auto formatOf = [&runs](const QString &text) {
            for (const InvoiceRun &r : runs)
                if (r.text.contains(text))
                    return QPair<bool, bool>(r.bold, r.italic);
            return QPair<bool, bool>(false, false);
        };
        QCOMPARE(formatOf(QStringLiteral("Billing Date:")), qMakePair(true, false));
        QCOMPARE(formatOf(QStringLiteral("Organization:")), qMakePair(false, false));
        QCOMPARE(formatOf(QStringLiteral("CPT Code:")), qMakePair(false, true));
        QCOMPARE(formatOf(QStringLiteral("Service:  ")), qMakePair(false, false));
        QCOMPARE(formatOf(QStringLiteral("Balance Due:")), qMakePair(true, false));
    }

    // With no charges, the section title is followed by two empty lines and then the Current
    // Invoice line, with no charge row between them.
    void noChargesGoStraightToTotals()
    {
        const QStringList lines = InvoicePlainText(BuildInvoiceRuns(sample(0), {})).split(QLatin1Char('\n'));
        // indexOf with a regular expression needs the whole line to match, hence the trailing .*
        // after the title.
        const int codes = int(lines.indexOf(QRegularExpression(QStringLiteral("Codes, Services, & Fees:.*"))));
        QVERIFY(codes > 0);
        QVERIFY(lines.at(codes + 1).isEmpty());
        QVERIFY(lines.at(codes + 2).isEmpty());
        QVERIFY(lines.at(codes + 3).startsWith(QStringLiteral("Current Invoice:")));
    }

    // Information lines start at column 100 and are cut to 85 characters, and an empty information
    // line still becomes 100 spaces. info+1 is the empty line after the title, so info+2 is the
    // first information line.
    void informationLinesAreCutAt85()
    {
        const QString hundred = QString(100, QLatin1Char('x'));
        const QStringList lines
            = InvoicePlainText(BuildInvoiceRuns(sample(0), { hundred, QString(), QStringLiteral("end") }))
                  .split(QLatin1Char('\n'));
        const int info = int(lines.indexOf(QRegularExpression(QStringLiteral("Additional Information:.*"))));
        QCOMPARE(lines.at(info + 2), QString(100, QLatin1Char(' ')) + QString(85, QLatin1Char('x')));
        QCOMPARE(lines.at(info + 3), QString(100, QLatin1Char(' ')));
        QCOMPARE(lines.at(info + 4), QString(100, QLatin1Char(' ')) + QStringLiteral("end"));
    }

    // Only charge runs carry a cell index. For two charges the runs go code, service, fee for each
    // charge in turn, numbered 0 to 2, and no run outside a row holds a CPT Code label.
    void chargesAreRowsOfThreeCells()
    {
        const QList<InvoiceRun> runs = BuildInvoiceRuns(sample(2), {});
        QStringList cells;
        for (const InvoiceRun &r : runs) {
            if (r.cell != InvoiceRun::NotInRow)
                cells << QStringLiteral("%1:%2").arg(int(r.cell)).arg(r.text);
            else
                QVERIFY(!r.text.contains(QStringLiteral("CPT Code:")));
        }
        QCOMPARE(cells,
            QStringList({ QStringLiteral("0:CPT Code:  90800"), QStringLiteral("1:Service:  Service 0"),
                QStringLiteral("2:Fee:  $10.00"), QStringLiteral("0:CPT Code:  90801"),
                QStringLiteral("1:Service:  Service 1"), QStringLiteral("2:Fee:  $11.00") }));
    }

    // Each code must be found after the one before it, so ten charges keep their order. Because
    // last starts at -1, the first code must also be found.
    void tenChargesInOrder()
    {
        const QString text = InvoicePlainText(BuildInvoiceRuns(sample(10), {}));
        qsizetype last = -1;
        for (int i = 0; i < 10; ++i) {
            const qsizetype pos = text.indexOf(QStringLiteral("CPT Code:  9080%1").arg(i));
            QVERIFY(pos > last);
            last = pos;
        }
    }

    // Builds the subject from the physician, patient and date. The second check passes %1 and %2
    // as values, which must come out exactly as typed rather than be replaced as placeholders.
    void subject()
    {
        QCOMPARE(InvoiceEmailSubject(
                     QStringLiteral("Dr. A"), QStringLiteral("Ana Abbott"), QStringLiteral("Monday, March 05, 2012")),
            QStringLiteral("Invoice from Dr. A for Ana Abbott attached. Date = Monday, March 05, 2012"));
        // Percent signs in names stay as typed.
        QCOMPARE(InvoiceEmailSubject(QStringLiteral("%2"), QStringLiteral("%1"), QStringLiteral("x")),
            QStringLiteral("Invoice from %2 for %1 attached. Date = x"));
    }
};

// QTEST_MAIN provides main and runs each private slot as a test function.
QTEST_MAIN(TestInvoice)
#include "test_invoice.moc"
