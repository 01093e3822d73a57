/*
 * Checks how note headers and outputs are built, read and written: physician and custom header
 * files and their required fields, the segments a note becomes for output, the patient block, the
 * shipped templates, header pictures, web search addresses and bottom margin choices. File tests
 * run inside a temporary data folder. Messages go to a scripted presenter, and FailingOpen makes
 * file opens fail while it is alive.
 */
#include "FailingOpen.h"
#include "TestSupport.h"

#include "patients/CustomHeader.h"
#include "patients/LoadTemplate.h"
#include "patients/NoteOutput.h"
#include "patients/NoteType.h"
#include "patients/PatientScreenLinks.h"
#include "patients/PhysicianHeader.h"
#include "storage/SystemCalls.h"

#include <QtTest>

#include <cerrno>

using namespace corvane;
using corvane::test::ReadAll;
using corvane::test::WriteAll;

namespace {
// Fixed header values in which only organization and fax vary, the two fields the physician header
// may leave empty.
PhysicianHeader header(const QString &org, const QString &fax)
{
    PhysicianHeader h;
    h.name = QStringLiteral("Dr. Ana Ruiz");
    h.organization = org;
    h.address1 = QStringLiteral("12 Elm St");
    h.address2 = QStringLiteral("Salem, OR 97301");
    h.telephone = QStringLiteral("555-0101");
    h.fax = fax;
    return h;
}

// Each match adds a bool, which counts as 1.
int count(const QList<NoteSegment> &segments, NoteSegment::Kind kind)
{
    int n = 0;
    for (const NoteSegment &s : segments)
        n += s.kind == kind;
    return n;
}
} // namespace

class TestNoteHeaders : public QObject {
    Q_OBJECT

private slots:
    void composePhysicianHeader_data();
    void composePhysicianHeader();
    void physicianHeaderFile_data();
    void physicianHeaderFile();
    void physicianHeaderWriteAndProblems();
    void failedHeaderWriteKeepsOldFile();
    void customHeaderFileAndProblems_data();
    void customHeaderFileAndProblems();
    void customReportHasNoPatientBlock_data();
    void customReportHasNoPatientBlock();
    void patientBlockText();
    void templates();
    void headerPictures();
    void webAddresses();
    void bottomMargins();
};

// The composed header starts with a newline, labels telephone and fax, and drops empty
// organization and fax lines entirely.
void TestNoteHeaders::composePhysicianHeader_data()
{
    QTest::addColumn<QString>("organization");
    QTest::addColumn<QString>("fax");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all values") << "Salem Clinic"
                                << "555-0102"
                                << "\nDr. Ana Ruiz\nSalem Clinic\n12 Elm St\nSalem, OR 97301\n"
                                   "Telephone: 555-0101\nFax: 555-0102\n";
    QTest::newRow("no organization, no fax") << ""
                                             << ""
                                             << "\nDr. Ana Ruiz\n12 Elm St\nSalem, OR 97301\nTelephone: 555-0101\n";
    QTest::newRow("no organization") << ""
                                     << "555-0102"
                                     << "\nDr. Ana Ruiz\n12 Elm St\nSalem, OR 97301\n"
                                        "Telephone: 555-0101\nFax: 555-0102\n";
    QTest::newRow("no fax") << "Salem Clinic"
                            << ""
                            << "\nDr. Ana Ruiz\nSalem Clinic\n12 Elm St\nSalem, OR 97301\n"
                               "Telephone: 555-0101\n";
}

void TestNoteHeaders::composePhysicianHeader()
{
    QFETCH(QString, organization);
    QFETCH(QString, fax);
    QFETCH(QString, expected);
    QCOMPARE(ComposePhysicianHeader(header(organization, fax)), expected);
}

void TestNoteHeaders::physicianHeaderFile_data()
{
    // Each row gets its own folder, so "-" really means no header file exists.
    QTest::addColumn<QByteArray>("file"); // "-" for no file
    QTest::addColumn<QString>("expected");
    const PhysicianHeader sample = SamplePhysicianHeader();
    // Until the practice names its own physician the page says it is a sample.
    const QString mark = QStringLiteral("\n") + QLatin1String(kSampleHeaderMark);
    // With no file, the built-in sample is used and the sample mark line is put before it.
    QTest::newRow("no file: the built-in sample, marked") << QByteArray("-") << mark + ComposePhysicianHeader(sample);
    PhysicianHeader ownAddress = sample;
    ownAddress.address1 = QStringLiteral("12 Elm St");
    // The file keeps the sample's name but changes the address, and the page is still marked.
    // Windows line ends are read as well.
    QTest::newRow("sample name kept, own address: still marked")
        << QByteArray("Margaret A. Linden, M.D., Ph.D.\r\nRiverside Behavioral Health Hospital\r\n12 Elm St\r\n")
        << mark + ComposePhysicianHeader(ownAddress);
    // Lines are read in the order name, organization, street, city, telephone, fax.
    QTest::newRow("six lines") << QByteArray("Dr. Ana Ruiz\nSalem Clinic\n12 Elm St\nSalem, OR 97301\n"
                                             "555-0101\n555-0102\n")
                               << ComposePhysicianHeader(
                                      header(QStringLiteral("Salem Clinic"), QStringLiteral("555-0102")));
    QTest::newRow("Windows line ends, empty organization and fax")
        << QByteArray("Dr. Ana Ruiz\r\n\r\n12 Elm St\r\nSalem, OR 97301\r\n555-0101\r\n\r\n")
        << QStringLiteral("\nDr. Ana Ruiz\n12 Elm St\nSalem, OR 97301\nTelephone: 555-0101\n");
    PhysicianHeader partial = sample;
    partial.name = QStringLiteral("Dr. Ana Ruiz");
    partial.organization = QStringLiteral("Salem Clinic");
    // A file with fewer lines replaces only the first fields; the rest come from the sample.
    QTest::newRow("two lines overlay the sample")
        << QByteArray("Dr. Ana Ruiz\nSalem Clinic\n") << ComposePhysicianHeader(partial);
    PhysicianHeader accented = sample;
    accented.name = QStringLiteral("Dr. Jos\u00e9 Pe\u00f1a");
    // The literal is split so "\xf1" is not read together with the following "a" as one longer hex
    // escape. Its bytes must be read as the accented name.
    QTest::newRow("Windows-1252 name") << QByteArray("Dr. Jos\xe9 Pe\xf1"
                                                     "a\n")
                                       << ComposePhysicianHeader(accented);
}

void TestNoteHeaders::physicianHeaderFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);
    test::TempDataFolder data;
    if (file != "-")
        QVERIFY(WriteAll(data.file(QLatin1String(kPhysicianHeaderFileName)), file));
    QCOMPARE(BuildPhysicianHeader(), expected);
}

void TestNoteHeaders::physicianHeaderWriteAndProblems()
{
    test::TempDataFolder data;
    ScriptedMessagePresenter messages;
    PhysicianHeader h = header(QString(), QString());
    QVERIFY(PhysicianHeaderProblem(h).isEmpty());
    QVERIFY(WritePhysicianHeaderFile(h, test::Presented()));
    // Empty organization and fax are written as empty lines, so the six line positions stay fixed.
    QCOMPARE(ReadAll(data.file(QLatin1String(kPhysicianHeaderFileName))),
        QByteArray("Dr. Ana Ruiz\n\n12 Elm St\nSalem, OR 97301\n555-0101\n\n"));
    PhysicianHeader read;
    QVERIFY(ReadPhysicianHeaderFile(&read));
    QCOMPARE(read.address2, h.address2);

    // A line break typed into a value must not shift the lines after it.
    h.organization = QStringLiteral("Salem\nClinic");
    QVERIFY(WritePhysicianHeaderFile(h, test::Presented()));
    QVERIFY(ReadPhysicianHeaderFile(&read));
    // The typed line break becomes a space, so the telephone still reads back from its own line.
    QCOMPARE(read.organization, QStringLiteral("Salem Clinic"));
    QCOMPARE(read.telephone, h.telephone);

    // Field indexes into value(). Organization (1) and fax (5) are absent here because the
    // physician header does not require them.
    const struct {
        int field;
        const char *message;
    } required[] = { { 0, "Please enter the physician's name." }, { 2, "Please enter the physician's street address." },
        { 3, "Please enter the physician's city, state, and zip code." },
        { 4, "Please enter the physician's telephone number." } };
    for (const auto &r : required) {
        PhysicianHeader missing = header(QStringLiteral("Org"), QStringLiteral("Fax"));
        missing.value(r.field).clear();
        QCOMPARE(PhysicianHeaderProblem(missing), QString::fromLatin1(r.message));
    }
    // Checking problems and writing the file show no message.
    QVERIFY(messages.messages.isEmpty());
}

void TestNoteHeaders::failedHeaderWriteKeepsOldFile()
{
    test::TempDataFolder data;
    ScriptedMessagePresenter messages;
    const QString path = data.file(QLatin1String(kCustomHeaderFileName));
    QVERIFY(WriteAll(path, "Old\nOrg\nStreet\nCity\nPhone\n"));
    CustomHeader h;
    for (int i = 0; i < CustomHeader::kValueCount; ++i)
        h.value(i) = QStringLiteral("New %1").arg(i);
    {
        // Opens fail only within this scope; the old file must survive the failed write.
        test::FailingOpen failing;
        QVERIFY(!WriteCustomHeaderFile(h, test::Presented()));
    }
    QCOMPARE(ReadAll(path), QByteArray("Old\nOrg\nStreet\nCity\nPhone\n"));
    // A failed write shows exactly one message.
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY(messages.messageTexts().first().startsWith(QStringLiteral("Cannot open file")));

    // A character the code page cannot hold is refused, not dropped.
    messages.clear();
    h.name = QStringLiteral("Dr. \u4e2d");
    // The write fails with one message and leaves the old file unchanged.
    QVERIFY(!WriteCustomHeaderFile(h, test::Presented()));
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(ReadAll(path), QByteArray("Old\nOrg\nStreet\nCity\nPhone\n"));
}

// Unlike the physician header, the custom header also requires an organization. The -1 row leaves
// every field filled.
void TestNoteHeaders::customHeaderFileAndProblems_data()
{
    QTest::addColumn<int>("emptyField");
    QTest::addColumn<QString>("message");
    QTest::newRow("name") << 0 << "Please enter the physician's name.";
    QTest::newRow("organization") << 1 << "Please enter the physician's organization.";
    QTest::newRow("street") << 2 << "Please enter the physician's street address.";
    QTest::newRow("city") << 3 << "Please enter the physician's city, state, and zip code.";
    QTest::newRow("telephone") << 4 << "Please enter the physician's telephone number.";
    QTest::newRow("none") << -1 << "";
}

void TestNoteHeaders::customHeaderFileAndProblems()
{
    QFETCH(int, emptyField);
    QFETCH(QString, message);
    test::TempDataFolder data;
    QVERIFY(ReadCustomHeaderFile().name.isEmpty()); // no file: empty values
    CustomHeader h;
    for (int i = 0; i < CustomHeader::kValueCount; ++i)
        h.value(i) = QStringLiteral("v%1").arg(i);
    if (emptyField >= 0) {
        // Later empty fields do not hide the first one.
        for (int i = emptyField; i < CustomHeader::kValueCount; i += 2)
            h.value(i).clear();
    }
    QCOMPARE(CustomHeaderProblem(h), message);
    // The file is written even when fields are empty, and every value, empty or not, reads back
    // unchanged.
    QVERIFY(WriteCustomHeaderFile(h, test::Presented()));
    const CustomHeader read = ReadCustomHeaderFile();
    for (int i = 0; i < CustomHeader::kValueCount; ++i)
        QCOMPARE(read.value(i), h.value(i));
}

// One row per known note type: every type gets a patient block except the custom report. An extra
// row with type value 8 also expects one.
void TestNoteHeaders::customReportHasNoPatientBlock_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("patientBlock");
    int n = 0;
    const NoteTypeInfo *types = NoteTypes(&n);
    for (int i = 0; i < n; ++i)
        QTest::newRow(types[i].caption) << int(types[i].type) << (types[i].type != NoteType::CustomReport);
    QTest::newRow("type 8") << 8 << true;
}

// Layout checked below: a bold centred header, a bold underlined rule of 79 underscores with two
// newlines, and then the patient block with a second rule. A custom report has four bold
// underlined newlines in place of the block. A " \n" segment comes just before the note text.
void TestNoteHeaders::customReportHasNoPatientBlock()
{
    QFETCH(int, type);
    QFETCH(bool, patientBlock);
    PatientBlockValues p;
    p.firstName = QStringLiteral("Ada");
    p.lastName = QStringLiteral("Okafor");
    const QList<NoteSegment> s = ComposeNoteForOutput(type, QStringLiteral("\nDr\n"), p, QStringLiteral("note text"));
    QCOMPARE(s.first().kind, NoteSegment::Header);
    QVERIFY(s.first().bold && s.first().centred);
    QCOMPARE(s.at(1).text, QString(79, u'_') + QStringLiteral("\n\n"));
    QVERIFY(s.at(1).bold && s.at(1).underline && !s.at(1).centred);
    QCOMPARE(count(s, NoteSegment::PatientBlock), patientBlock ? 1 : 0);
    QCOMPARE(count(s, NoteSegment::Rule), patientBlock ? 2 : 1);
    if (!patientBlock) {
        QCOMPARE(s.at(2).text, QStringLiteral("\n\n\n\n"));
        QVERIFY(s.at(2).bold && s.at(2).underline);
    }
    QCOMPARE(s.at(s.size() - 2).text, QStringLiteral(" \n"));
    QCOMPARE(s.last().kind, NoteSegment::Note);
    QCOMPARE(s.last().text, QStringLiteral("note text"));
}

void TestNoteHeaders::patientBlockText()
{
    const PatientBlockValues v { QStringLiteral("Ada"), QStringLiteral("Okafor"),
        QStringLiteral("Tuesday, March 04, 2014"), QStringLiteral("2:05:33 PM"), QStringLiteral("1 Main St"),
        QStringLiteral("Teacher"), QStringLiteral("01/02/1970"), QStringLiteral("555-0100") };
    // Labels are followed by tabs, the number depending on label length, so the values line up.
    QCOMPARE(PatientBlockText(v),
        QStringLiteral("Patient's Name:\tAda Okafor\nDate:\t\t\tTuesday, March 04, 2014\n"
                       "Time:\t\t\t2:05:33 PM\nAddress:\t\t1 Main St\nOccupation:\t\tTeacher\n"
                       "DOB:\t\t\t01/02/1970\nTelephone:\t\t555-0100\n"));
}

void TestNoteHeaders::templates()
{
    test::TempDataFolder data;
    // A template file that is missing loads as empty text.
    QVERIFY(LoadTemplate(QStringLiteral("DefaultSoapNote.txt")).isEmpty()); // missing: empty
    int n = 0;
    const NoteTypeInfo *types = NoteTypes(&n);
    int shipped = 0;
    for (int i = 0; i < n; ++i) {
        if (!types[i].templateName)
            continue;
        const QString name = QString::fromLatin1(types[i].templateName);
        QVERIFY2(data.seedFromDefaults(name), qPrintable(name));
        const QString text = LoadTemplate(name);
        // Each of the nine shipped templates is longer than 200 characters.
        QVERIFY2(text.size() > 200, qPrintable(name));
        // The text ends where the file ends.
        QCOMPARE(text.size(), ReadAll(data.file(name)).size());
        ++shipped;
    }
    QCOMPARE(shipped, 9);
    // The SOAP template is RTF while the progress note template is plain text.
    QVERIFY(LoadTemplate(QStringLiteral("DefaultSoapNote.txt")).startsWith(QStringLiteral("{\\rtf1")));
    QVERIFY(LoadTemplate(QStringLiteral("DefaultProgressNote.txt")).startsWith(QStringLiteral("PSYCHIATRIC")));
}

void TestNoteHeaders::headerPictures()
{
    QSet<QString> names;
    int n = 0;
    const NoteTypeInfo *types = NoteTypes(&n);
    for (int i = 0; i < n; ++i) {
        const QString name = HeaderPictureName(types[i].type);
        // Only lab reports and allergies have no header picture.
        const bool none = types[i].type == NoteType::LabReports || types[i].type == NoteType::Allergies;
        QCOMPARE(name.isEmpty(), none);
        if (none)
            continue;
        names.insert(name);
        QImage picture(test::SourceDir() + QStringLiteral("/data/") + name);
        QVERIFY2(!picture.isNull(), qPrintable(name));
        // Each picture loads from the source data folder and is wider than it is tall.
        QVERIFY(picture.width() > picture.height());
    }
    // Seven distinct pictures, shared among the remaining types; scratchpad and referral share
    // one.
    QCOMPARE(names.size(), 7);
    QCOMPARE(HeaderPictureName(NoteType::Scratchpad), HeaderPictureName(NoteType::WriteReferral));
}

void TestNoteHeaders::webAddresses()
{
    QCOMPARE(DrugWarningsAddress(QStringLiteral("lithium")),
        QStringLiteral("https://search.yahoo.com/search?p=drug+warninglithium&ei=UTF-8&fr=moz35"));
    QVERIFY(PatientEducationAddress(QStringLiteral("lithium carbonate"))
                .endsWith(QStringLiteral("query=lithium+carbonate")));
    QVERIFY(PatientEducationAddress(QStringLiteral("x")).contains(QStringLiteral("medlineplus")));
    // A name cannot add parameters of its own.
    QVERIFY(DrugWarningsAddress(QStringLiteral("a&fr=evil#x")).contains(QStringLiteral("a%26fr%3Devil%23x&ei")));
    QVERIFY(!DrugInteractionsAddress().isEmpty());
    QVERIFY(Icd9CodesAddress().contains(QStringLiteral("icd9")));
    QVERIFY(Icd10CodesAddress().contains(QStringLiteral("icd10")));
}

void TestNoteHeaders::bottomMargins()
{
    const QStringList choices = BottomMarginChoices();
    QCOMPARE(choices.size(), 10);
    // Ten choices from 0.75 to 3.00; the entry at index 5 being 2.0 matches even steps of 0.25.
    QCOMPARE(choices.first(), QStringLiteral("0.75"));
    QCOMPARE(choices.at(kDefaultBottomMarginPosition), QStringLiteral("1.25"));
    QCOMPARE(choices.last(), QStringLiteral("3.00"));
    QCOMPARE(BottomMarginAt(5), 2.0);
}

QTEST_GUILESS_MAIN(TestNoteHeaders)
#include "test_note_headers.moc"
