/*
 * Tests the readers of the medication data. The condition file parser skips a nine-line header,
 * reads five-line entries, and obeys && heading lines and $$ control lines. The tests also cover
 * the treatment-considerations reader with its 400-line cap, form and name look-ups in the drug
 * CSV, the picker's name filter, and loading from a data folder with and without its files. The
 * last three tests run the same readers over the files shipped in the source tree's data folder,
 * checking that they parse and agree with each other.
 */
#include "TestSupport.h"

#include "prescriptions/drugs/DrugFiles.h"

#include <QDir>
#include <QtTest>

using namespace corvane;
using corvane::test::ReadAll;
using corvane::test::TempDataFolder;
using corvane::test::WriteAll;

namespace {

// Nine lines the condition parser skips before it reads any cells; a later row shows that control
// lines among them are skipped too.
const QByteArray kHeader = "line 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline 8\nline 9\n";

QByteArray Medication(const QByteArray &trade)
{
    return trade + "\n" + trade.toLower() + " (common)\n50 mg daily\nInformation on " + trade + "\nhttps://example.org/"
        + trade + "\n";
}

// Unset cells stay empty, which is how heading rows and the empty row look once parsed.
MedicationRow Row(const QString &a, const QString &b = QString(), const QString &c = QString(),
    const QString &d = QString(), const QString &e = QString())
{
    return MedicationRow { a, b, c, d, e };
}

// The row the parser must yield from Medication(trade), so the two build matching expectations.
MedicationRow MedicationRowOf(const QString &trade)
{
    return Row(trade, trade.toLower() + QStringLiteral(" (common)"), QStringLiteral("50 mg daily"),
        QStringLiteral("Information on ") + trade, QStringLiteral("https://example.org/") + trade);
}

// The conditions of the composer's list that have a medication file.
const QStringList kMedicationConditions = { QStringLiteral("ADHD"), QStringLiteral("Anxiety"), QStringLiteral("Autism"),
    QStringLiteral("Bipolar Disorder"), QStringLiteral("Bulemia nervosa"), QStringLiteral("Chronic Pain"),
    QStringLiteral("Cognitive"), QStringLiteral("Depression"), QStringLiteral("Psychosis"), QStringLiteral("PTSD"),
    QStringLiteral("Restless Leg Syndrome"), QStringLiteral("Sleep - 2"), QStringLiteral("Stabilizers"),
    QStringLiteral("Stimulants"), QStringLiteral("Substance-Abuse") };

// Resolves a name inside the source tree's data folder, so the shipped-file tests read the files
// themselves rather than a temporary copy.
QString ShippedFile(const QString &name)
{
    return QDir(corvane::test::SourceDir()).filePath(QStringLiteral("data/") + name);
}

} // namespace

// Lets QList<MedicationRow> serve as a QTest data column.
Q_DECLARE_METATYPE(QList<MedicationRow>)

class TestDrugFiles : public QObject {
    Q_OBJECT
private slots:
    void conditionFile_data();
    void conditionFile();
    void treatmentConsiderationsStopAt400Lines();
    void lastMatchingDrugLineWins();
    void formsOfShortLinesAndMisses();
    void pickerNamesSortedWithDuplicates();
    void filterIgnoresLetterCase();
    void missingConditionFileIsTold();
    void missingOtherFilesAreQuiet();
    void shippedConditionFilesParse();
    void shippedDrugFileCoversEveryTradeName();
    void shippedTreatmentConsiderations();
};

void TestDrugFiles::conditionFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<MedicationRow>>("rows");

    QTest::newRow("two medications") << kHeader + Medication("Alpha") + Medication("Beta")
                                     << QList<MedicationRow> { MedicationRowOf(QStringLiteral("Alpha")),
                                            MedicationRowOf(QStringLiteral("Beta")) };
    // A line starting with && becomes a row with only its first cell set, holding the text after
    // the marker.
    QTest::newRow("heading") << kHeader + "&&Antidepressants\n" + Medication("Alpha")
                             << QList<MedicationRow> { Row(QStringLiteral("Antidepressants")),
                                    MedicationRowOf(QStringLiteral("Alpha")) };
    // $$S puts an all-empty row at that place between entries.
    QTest::newRow("empty row") << kHeader + Medication("Alpha") + "$$S\n" + Medication("Beta")
                               << QList<MedicationRow> { MedicationRowOf(QStringLiteral("Alpha")), Row(QString()),
                                      MedicationRowOf(QStringLiteral("Beta")) };
    // $$E stops reading, so Beta after it is dropped.
    QTest::newRow("end with lines after") << kHeader + Medication("Alpha") + "$$E\n" + Medication("Beta")
                                          << QList<MedicationRow> { MedicationRowOf(QStringLiteral("Alpha")) };
    // A $$ line with any other letter is skipped and adds no row.
    QTest::newRow("other control line adds nothing")
        << kHeader + "$$X\n" + Medication("Alpha") << QList<MedicationRow> { MedicationRowOf(QStringLiteral("Alpha")) };
    // The && and $$E here sit inside the nine header lines, so they neither add a heading nor end
    // reading.
    QTest::newRow("header lines are never read") << QByteArray("&&A\n$$E\n3\n4\n5\n6\n7\n8\n9\n") + Medication("Alpha")
                                                 << QList<MedicationRow> { MedicationRowOf(QStringLiteral("Alpha")) };
    // Seven lines follow the header, which do not make whole fives; the two stray lines at the
    // front are dropped and the last five become the entry.
    QTest::newRow("first cells of a short file are left over") << kHeader + "stray\nstray\n"
            + Medication("Alpha") << QList<MedicationRow> { MedicationRowOf(QStringLiteral("Alpha")) };
    // CR LF endings are stripped, and a final line without a line end still counts as the fifth
    // cell.
    QTest::newRow("CR LF and a last line without its line end")
        << QByteArray(kHeader).replace("\n", "\r\n") + "A\r\nb\r\nc\r\nd\r\ne"
        << QList<MedicationRow> { Row(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c"),
               QStringLiteral("d"), QStringLiteral("e")) };
    // A file holding only the header, or nothing at all, yields no rows rather than failing.
    QTest::newRow("header only") << kHeader << QList<MedicationRow> {};
    QTest::newRow("empty file") << QByteArray() << QList<MedicationRow> {};
}

void TestDrugFiles::conditionFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<MedicationRow>, rows);
    QCOMPARE(ParseConditionMedications(bytes), rows);
}

// 450 CR LF lines go in; only the first 400 come back, each without its line end.
void TestDrugFiles::treatmentConsiderationsStopAt400Lines()
{
    QByteArray bytes;
    for (int i = 1; i <= 450; ++i)
        bytes += "consideration " + QByteArray::number(i) + "\r\n";
    const QStringList rows = ParseTreatmentConsiderations(bytes);
    QCOMPARE(rows.size(), 400);
    QCOMPARE(rows.first(), QStringLiteral("consideration 1"));
    QCOMPARE(rows.last(), QStringLiteral("consideration 400"));
}

void TestDrugFiles::lastMatchingDrugLineWins()
{
    // The last Tee line has a fifth field that contains a comma; the expected result keeps "C-IV,
    // bottle" whole, so everything after the fourth comma is one field.
    const QByteArray csv = "Alpha,5 mg,tablet,alphamine,Rx only\n"
                           "Tee,25 mg,tablet,teemine,Rx only\n"
                           "Tee,50 mg,capsule,teemine,Rx only\n"
                           "Tee,100 mg,oral solution,teemine,C-IV, bottle\n"
                           "Zulu,1 mg,patch,zulamine,Rx only\n";
    // Three lines match Tee, and the last one gives the forms: 100 mg, oral solution.
    const DrugForms forms = FormsFromDrugFile(csv, QStringLiteral("Tee"));
    QCOMPARE(forms,
        (DrugForms { QStringLiteral("100 mg"), QStringLiteral("oral solution"), QStringLiteral("teemine"),
            QStringLiteral("C-IV, bottle") }));
    // Anywhere in the line, letter case kept.
    QCOMPARE(FormsFromDrugFile(csv, QStringLiteral("zulamine"))[0], QStringLiteral("1 mg"));
    QCOMPARE(FormsFromDrugFile(csv, QStringLiteral("TEE"))[0], QString());
}

void TestDrugFiles::formsOfShortLinesAndMisses()
{
    // A line with fewer fields fills the missing forms with empty strings, and the CR LF is
    // stripped from the last field.
    QCOMPARE(FormsFromDrugFile("Tee,50 mg\n", QStringLiteral("Tee")),
        (DrugForms { QStringLiteral("50 mg"), QString(), QString(), QString() }));
    QCOMPARE(FormsFromDrugFile("Tee,50 mg,tablet,teemine\r\n", QStringLiteral("Tee")),
        (DrugForms { QStringLiteral("50 mg"), QStringLiteral("tablet"), QStringLiteral("teemine"), QString() }));
    // A name with no comma after it gives all-empty forms, the same as a miss.
    QCOMPARE(FormsFromDrugFile("Tee\n", QStringLiteral("Tee")), DrugForms());
    QCOMPARE(FormsFromDrugFile("Tee,50 mg\n", QStringLiteral("Other")), DrugForms());
    // No drug chosen yet: nothing is offered rather than the file's last line.
    QCOMPARE(FormsFromDrugFile("Tee,50 mg\n", QString()), DrugForms());
}

void TestDrugFiles::pickerNamesSortedWithDuplicates()
{
    // The blank line and the line without a comma give no name, repeated names are kept, the order
    // is sorted, and the trailing CR LF is stripped.
    const QByteArray csv
        = "Zulu,1 mg,patch\n\nTee,50 mg,tablet\nno comma here\nAlpha,5 mg,tablet\nTee,25 mg,tablet\r\n";
    QCOMPARE(DrugNamesFromDrugFile(csv),
        (QStringList {
            QStringLiteral("Alpha"), QStringLiteral("Tee"), QStringLiteral("Tee"), QStringLiteral("Zulu") }));
}

void TestDrugFiles::filterIgnoresLetterCase()
{
    // The result holds indexes into names whose text contains the filter, ignoring letter case. An
    // empty filter keeps every index, and "o" matches both Lexapro entries and Zoloft but not
    // Abilify.
    const QStringList names { QStringLiteral("Abilify"), QStringLiteral("Lexapro"), QStringLiteral("Lexapro"),
        QStringLiteral("Zoloft") };
    QCOMPARE(FilterDrugNames(names, QStringLiteral("LEX")), (QList<int> { 1, 2 }));
    QCOMPARE(FilterDrugNames(names, QStringLiteral("o")), (QList<int> { 1, 2, 3 }));
    QCOMPARE(FilterDrugNames(names, QString()), (QList<int> { 0, 1, 2, 3 }));
    QCOMPARE(FilterDrugNames(names, QStringLiteral("xyz")), QList<int> {});
}

void TestDrugFiles::missingConditionFileIsTold()
{
    // The folder is empty, so the error names the full path of the condition's
    // <condition>_Prescriptions.txt.
    TempDataFolder folder;
    const ConditionList list = LoadConditionList(folder.path(), QStringLiteral("Depression"));
    QVERIFY(list.rows.isEmpty());
    QCOMPARE(list.error,
        QStringLiteral("Error in opening prescription file '%1'.")
            .arg(folder.file(QStringLiteral("Depression_Prescriptions.txt"))));

    // Once the file exists, the same call gives its row and no error.
    QVERIFY(WriteAll(folder.file(QStringLiteral("Depression_Prescriptions.txt")), kHeader + Medication("Alpha")));
    const ConditionList read = LoadConditionList(folder.path(), QStringLiteral("Depression"));
    QVERIFY(read.error.isEmpty());
    QCOMPARE(read.rows.size(), 1);
}

void TestDrugFiles::missingOtherFilesAreQuiet()
{
    TempDataFolder folder;
    // For these two conditions the list is of treatment considerations, and a missing file gives
    // an empty list with no error, unlike a missing medication file. A missing drug file likewise
    // gives empty forms and no names.
    for (const QString &condition : { QStringLiteral("OCD"), QStringLiteral("Sleep - 1") }) {
        const ConditionList list = LoadConditionList(folder.path(), condition);
        QVERIFY(list.treatmentConsiderations);
        QVERIFY(list.considerations.isEmpty());
        QVERIFY(list.error.isEmpty());
    }
    QCOMPARE(LookUpForms(folder.path(), QStringLiteral("Zoloft")), DrugForms());
    QVERIFY(LoadDrugNames(folder.path()).isEmpty());
}

void TestDrugFiles::shippedConditionFilesParse()
{
    for (const QString &condition : kMedicationConditions) {
        const QString path = ShippedFile(ConditionMedicationFileName(condition));
        const QByteArray bytes = ReadAll(path);
        QVERIFY2(!bytes.isEmpty(), qPrintable(path));
        // Every byte of a shipped file must be 7-bit ASCII and not zero.
        for (char c : bytes)
            QVERIFY2(uchar(c) < 0x80 && c != 0, qPrintable(path));
        const QList<MedicationRow> rows = ParseConditionMedications(bytes);
        int medications = 0;
        for (const MedicationRow &row : rows) {
            // Heading and empty rows may set only the first cell, so they are left out of the
            // entry checks.
            const bool headingOrEmpty = row[1].isEmpty() && row[2].isEmpty() && row[3].isEmpty() && row[4].isEmpty();
            if (headingOrEmpty)
                continue;
            ++medications;
            for (const QString &cell : row)
                QVERIFY2(!cell.trimmed().isEmpty(), qPrintable(condition + u' ' + row[0]));
            QVERIFY2(row[4].startsWith(QStringLiteral("https://")), qPrintable(row[4]));
        }
        // Each listed condition must offer at least one medication, not just headings.
        QVERIFY2(medications > 0, qPrintable(condition));
    }
}

void TestDrugFiles::shippedDrugFileCoversEveryTradeName()
{
    const QByteArray csv = ReadAll(ShippedFile(QString::fromLatin1(kDrugFileName)));
    QVERIFY(!csv.isEmpty());
    const QStringList lines = TextFileLines(csv);
    QStringList names;
    for (const QString &line : lines) {
        // Every line needs at least four fields, that is, three commas.
        QVERIFY2(line.count(u',') >= 3, qPrintable(line));
        names.append(line.section(u',', 0, 0));
    }
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    // First fields must already be in sorted order, compared by QString's case-sensitive ordering.
    QCOMPARE(names, sorted);

    for (const QString &condition : kMedicationConditions) {
        const auto rows = ParseConditionMedications(ReadAll(ShippedFile(ConditionMedicationFileName(condition))));
        for (const MedicationRow &row : rows) {
            if (row[1].isEmpty())
                continue; // heading or empty row
            const DrugForms forms = FormsFromDrugFile(csv, row[0]);
            // Each trade name in a condition file must find at least a dose and a form in the drug
            // file.
            QVERIFY2(!forms[0].isEmpty() && !forms[1].isEmpty(), qPrintable(row[0]));
            // The trade name finds only its own lines, so the forms offered
            // are its own.
            for (const QString &line : lines) {
                // FormsFromDrugFile matches the name anywhere in a line and keeps the last match,
                // so any line containing the name must begin with it.
                if (line.contains(row[0]))
                    QCOMPARE(line.section(u',', 0, 0), row[0]);
            }
        }
    }
}

void TestDrugFiles::shippedTreatmentConsiderations()
{
    for (const QString &condition : { QStringLiteral("OCD"), QStringLiteral("Sleep - 1") }) {
        const QStringList rows
            = ParseTreatmentConsiderations(ReadAll(ShippedFile(TreatmentConsiderationFileName(condition))));
        QVERIFY2(rows.size() > 5, qPrintable(condition));
        // Staying under kMaxTreatmentLines shows that the cap did not cut a shipped file short.
        QVERIFY(rows.size() < kMaxTreatmentLines);
    }
}

QTEST_GUILESS_MAIN(TestDrugFiles)
#include "test_drug_files.moc"
