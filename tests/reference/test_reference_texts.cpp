/*
 * Checks the reference texts compiled into the program and the helpers that read them: loading by
 * id, the byte rules every text keeps, splitting into lines, the paired visible and hidden lists,
 * name and link rows, and turning "$" document links into file addresses. It then checks the
 * DSM-IV code list against its own line shape, a fixed ICD-9-CM code set and the category texts,
 * and tests the letter filter, code lookup and search over that list. Tests that resolve document
 * links first create a TempDataFolder, whose folder the one-argument resolution uses.
 */
#include "TestSupport.h"

#include "reference/DsmCodes.h"
#include "reference/ReferenceLists.h"
#include "reference/ReferenceTexts.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace corvane;
using corvane::test::SourceDir;
using corvane::test::TempDataFolder;

namespace {
QString L(const char *text)
{
    return QString::fromUtf8(text);
}

// The documents a document link may name: files of data/ and the documents
// the build renders into the data folder.
QSet<QString> ShippedDocuments()
{
    // Names from data/ count directly; the manifest adds one name per line, skipping blank lines
    // and lines starting with #, and when it cannot be opened only data/ counts.
    QSet<QString> names;
    const QDir data(SourceDir() + QStringLiteral("/data"));
    for (const QString &name : data.entryList(QDir::Files))
        names.insert(name);
    QFile manifest(SourceDir() + QStringLiteral("/docs-src/documents.txt"));
    if (manifest.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : manifest.readAll().split('\n')) {
            const QString name = QString::fromUtf8(line).trimmed();
            if (!name.isEmpty() && !name.startsWith(QLatin1Char('#')))
                names.insert(name);
        }
    }
    return names;
}
} // namespace

// Slots are declared here and defined below; Qt Test runs them in the order declared.
class TestReferenceTexts : public QObject {
    Q_OBJECT

private slots:
    void everyTextIsCompiledIn();
    void textsKeepTheirEncoding();
    void documentLinksAreShipped();
    void lines_data();
    void lines();

    void pairedListsKeepRowsTogether();
    void pairedCaption_data();
    void pairedCaption();
    void pairedRowsWithoutLinkDoNothing();
    void nameLinkRows_data();
    void nameLinkRows();
    void nameLinkSelection();

    void resolveDocumentLink_data();
    void resolveDocumentLink();
    void resolveInDataFolder();

    void splitDsmCodeLine_data();
    void splitDsmCodeLine();

    void dsmCodesAscendAndHaveValidShape();
    void dsmCodesAreIcd9CmCodes();
    void categoryTextsAgreeWithCodeList();
    void letterV();
    void letterAOrderedByCode();
    void findLinkByCode();
    void categoryRowCode_data();
    void categoryRowCode();
    void searchIgnoresCase();
    void searchFindsAddresses();
    void searchMissMessage();
    void categoriesInListOrder();
};

// The id list must hold exactly 34 ids, each loading to non-empty bytes, while the five ids in the
// second loop load as empty.
void TestReferenceTexts::everyTextIsCompiledIn()
{
    const QList<int> ids = ReferenceTextIds();
    QCOMPARE(ids.size(), 34);
    for (int id : ids)
        QVERIFY2(!LoadReferenceText(id).isEmpty(), qPrintable(QString::number(id)));
    for (int id : { 260, 270, 280, 296, 298 })
        QVERIFY(LoadReferenceText(id).isEmpty());
}

// Every text is checked byte by byte: no UTF-8 byte order mark and no NUL byte.
void TestReferenceTexts::textsKeepTheirEncoding()
{
    for (int id : ReferenceTextIds()) {
        const QByteArray bytes = LoadReferenceText(id);
        const QByteArray name = QByteArray::number(id);
        QVERIFY2(!bytes.startsWith("\xEF\xBB\xBF"), name.constData());
        QVERIFY2(!bytes.contains('\0'), name.constData());
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto b = quint8(bytes.at(i));
            // Line breaks are CR LF; no lone CR or LF.
            if (b == '\n')
                QVERIFY2(i > 0 && bytes.at(i - 1) == '\r', name.constData());
            if (b == '\r')
                QVERIFY2(i + 1 < bytes.size() && bytes.at(i + 1) == '\n', name.constData());
            // Besides ASCII only the right single quote, the en dash and the
            // curly double quotes.
            if (b >= 0x80)
                QVERIFY2(b == 0x92 || b == 0x96 || b == 0x93 || b == 0x94, name.constData());
        }
        // Length is checked on the decoded lines, so each holds at most 257 characters.
        for (const QString &line : ReferenceTextLines(bytes))
            QVERIFY2(line.size() <= 257, qPrintable(line));
    }
}

// Only links starting with '$' name documents, and the rest after the '$' must be a name from
// ShippedDocuments; web links are skipped.
void TestReferenceTexts::documentLinksAreShipped()
{
    const QSet<QString> shipped = ShippedDocuments();
    int documents = 0;
    for (int id : ReferenceTextIds()) {
        for (const QString &line : ReferenceTextLines(id)) {
            const QString link = LinkOfLine(line);
            if (!link.startsWith(QLatin1Char('$')))
                continue;
            ++documents;
            QVERIFY2(shipped.contains(link.mid(1)), qPrintable(link));
        }
    }
    Q_UNUSED(documents);
}

// Rows show that a trailing CR LF adds no empty line, blank lines come back as empty strings,
// empty input gives no lines, and bytes are decoded as Windows-1252, so 0x92 becomes U+2019 and
// 0x96 U+2013.
void TestReferenceTexts::lines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("last line without break") << QByteArray("HEADING\r\nRitalin\t@https://example.org/r")
                                             << QStringList { L("HEADING"), L("Ritalin\t@https://example.org/r") };
    QTest::newRow("ends with CR LF") << QByteArray("A\r\nB\r\n") << QStringList { L("A"), L("B") };
    QTest::newRow("blank lines") << QByteArray("A\r\n\r\n\r\nB") << QStringList { L("A"), L(""), L(""), L("B") };
    QTest::newRow("empty") << QByteArray() << QStringList {};
    QTest::newRow("Windows-1252") << QByteArray("Don\x92t \x96 \x93quoted\x94\r\n")
                                  << QStringList { L("Don\u2019t \u2013 \u201cquoted\u201d") };
}

void TestReferenceTexts::lines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QCOMPARE(ReferenceTextLines(bytes), expected);
}

// The visible row drops the '@' and the link after it but keeps the TAB before it, while the
// hidden row is the whole line; for every text both lists have equal length and hidden equals the
// text's lines, so one index selects matching rows.
void TestReferenceTexts::pairedListsKeepRowsTogether()
{
    const QStringList text
        = ReferenceTextLines(QByteArray("Mild Tranquilizer\r\n\r\n    Hydroxyzine 25 mg\t@https://example.org/h\r\n"));
    const PairedRows rows = FillPairedLists(text);
    QCOMPARE(rows.visible, (QStringList { L("Mild Tranquilizer"), L(""), L("    Hydroxyzine 25 mg\t") }));
    QCOMPARE(rows.hidden, text);

    for (int id : ReferenceTextIds()) {
        const PairedRows all = FillPairedLists(id);
        QCOMPARE(all.visible.size(), all.hidden.size());
        QCOMPARE(all.hidden, ReferenceTextLines(id));
    }
}

// The caption is the text before the link with trailing blanks and TABs and a final closing
// parenthesis or full stop removed; the address is everything after '@', a leading space included,
// and a bare '@' still acts with an empty address.
void TestReferenceTexts::pairedCaption_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("address");
    QTest::newRow("Ritalin") << L("Ritalin (methylphenidate) 5-40mg daily divided\t \t\t@https://example.org/ritalin")
                             << L("Ritalin (methylphenidate) 5-40mg daily divided") << L("https://example.org/ritalin");
    QTest::newRow("closing parenthesis") << L("    Paroxetine (for panic disorder)\t@https://example.org/p")
                                         << L("    Paroxetine (for panic disorder") << L("https://example.org/p");
    QTest::newRow("full stop") << L("*See the package insert.\t@https://example.org/i") << L("*See the package insert")
                               << L("https://example.org/i");
    QTest::newRow("leading space in link")
        << L("Search\t@ https://example.org/s") << L("Search") << L(" https://example.org/s");
    QTest::newRow("empty link") << L("Heading with at\t@") << L("Heading with at") << QString();
}

// With false, "$" links are returned as written; these rows carry web links only.
void TestReferenceTexts::pairedCaption()
{
    QFETCH(QString, row);
    QFETCH(QString, caption);
    QFETCH(QString, address);
    const RowSelection s = OnPairedListSelect(row, false);
    QVERIFY(s.act);
    QCOMPARE(s.caption, caption);
    QCOMPARE(s.address, address);
}

// Headings, blank lines, notes and end marks carry no '@', so selecting them does nothing and
// gives an empty caption and address.
void TestReferenceTexts::pairedRowsWithoutLinkDoNothing()
{
    for (const QString &row : { L("ANTI-DEPRESSANTS"), L(""), L("*A note."), L("- End -") }) {
        const RowSelection s = OnPairedListSelect(row, true);
        QVERIFY(!s.act);
        QVERIFY(s.caption.isEmpty());
        QVERIFY(s.address.isEmpty());
    }
    // Document links are resolved only where the view asks for it.
    TempDataFolder folder;
    const QString row = L("PAIN MEDICATIONS\t@$Pharmacological Management of Pain.pdf");
    QCOMPARE(OnPairedListSelect(row, false).address, L("$Pharmacological Management of Pain.pdf"));
    QVERIFY(OnPairedListSelect(row, true).address.startsWith(L("file:///")));
}

// The name is the text before the TABs that precede the '@'; without an '@' the whole line is the
// name, TABs included, and the link is empty. An '@' with no TAB before it still starts the link
// but leaves the whole line as the name, and indentation is kept.
void TestReferenceTexts::nameLinkRows_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("link");
    QTest::newRow("link line") << L("Wellbutrin (bupropion)\t\t@https://example.org/w") << L("Wellbutrin (bupropion)")
                               << L("https://example.org/w");
    QTest::newRow("heading") << L("ANTI-DEPRESSANTS") << L("ANTI-DEPRESSANTS") << QString();
    QTest::newRow("heading with TAB") << L("A\tB") << L("A\tB") << QString();
    QTest::newRow("blank") << QString() << QString() << QString();
    QTest::newRow("no TAB before at") << L("Name @https://example.org") << L("Name @https://example.org")
                                      << L("https://example.org");
    QTest::newRow("indented entry") << L("        301.0 Paranoid Personality Disorder\t\t@https://example.org/p")
                                    << L("        301.0 Paranoid Personality Disorder") << L("https://example.org/p");
}

void TestReferenceTexts::nameLinkRows()
{
    QFETCH(QString, line);
    QFETCH(QString, name);
    QFETCH(QString, link);
    const NameLinkRow row = NameLinkRowOfLine(line);
    QCOMPARE(row.name, name);
    QCOMPARE(row.link, link);
}

// The name becomes the caption and a "$" link is resolved exactly as ResolveDocumentLink does, so
// the data folder must exist; a row without a link gives an empty address.
void TestReferenceTexts::nameLinkSelection()
{
    TempDataFolder folder;
    const RowSelection doc = OnNameLinkSelect({ L("Pain"), L("$Pharmacological Management of Pain.pdf") });
    QCOMPARE(doc.caption, L("Pain"));
    QCOMPARE(doc.address, ResolveDocumentLink(L("$Pharmacological Management of Pain.pdf")));
    const RowSelection heading = OnNameLinkSelect({ L("HEADING"), QString() });
    QCOMPARE(heading.caption, L("HEADING"));
    QVERIFY(heading.address.isEmpty());
}

void TestReferenceTexts::resolveDocumentLink_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("address");
    QTest::newRow("document") << L("$Pharmacological Management of Pain.pdf") << L("/opt/Corvane/Data")
                              << L("file:///opt/Corvane/Data/Pharmacological%20Management%20of%20Pain.pdf");
    QTest::newRow("folder with slash") << L("$Usual Dosage Wellbutrin for Adults.pdf") << L("/srv/rx/")
                                       << L("file:///srv/rx/Usual%20Dosage%20Wellbutrin%20for%20Adults.pdf");
    QTest::newRow("blank and hash in folder")
        << L("$A (b).pdf") << L("/home/dr x/#1") << L("file:///home/dr%20x/%231/A%20(b).pdf");
    QTest::newRow("web address") << L("https://medlineplus.gov/druginfo/meds/a695033.html") << L("/x")
                                 << L("https://medlineplus.gov/druginfo/meds/a695033.html");
    QTest::newRow("leading space kept") << L(" www.nimh.nih.gov") << L("/x") << L(" www.nimh.nih.gov");
    QTest::newRow("empty") << QString() << L("/x") << QString();
}

void TestReferenceTexts::resolveDocumentLink()
{
    QFETCH(QString, link);
    QFETCH(QString, folder);
    QFETCH(QString, address);
    QCOMPARE(ResolveDocumentLink(link, folder), address);
}

// Without a folder argument the data folder is used, and converting the URL back gives the exact
// local path of the file.
void TestReferenceTexts::resolveInDataFolder()
{
    TempDataFolder folder;
    const QString address = ResolveDocumentLink(L("$Pharmacological Management of Pain.pdf"));
    QVERIFY(address.startsWith(L("file:///")));
    QVERIFY(address.endsWith(L("/Pharmacological%20Management%20of%20Pain.pdf")));
    const QUrl url(address);
    QCOMPARE(url.toLocalFile(), folder.file(L("Pharmacological Management of Pain.pdf")));
}

// The code is the text before the first TAB with trailing spaces cut and at most ten characters;
// the condition runs to the last TAB before '@', so with eight TABs seven stay. Without a TAB the
// code ends at the first space and the condition is empty; the link is everything after '@', empty
// when there is none.
void TestReferenceTexts::splitDsmCodeLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("link");
    QTest::newRow("space after code") << L("292.0 \tOpioid Withdrawal\t@https://example.org/o") << L("292.0")
                                      << L("Opioid Withdrawal") << L("https://example.org/o");
    QTest::newRow("one TAB") << L("290.40\tVascular Dementia, Uncomplicated\t@https://example.org/v") << L("290.40")
                             << L("Vascular Dementia, Uncomplicated") << L("https://example.org/v");
    QTest::newRow("eight TABs") << L("296.32\tMajor Depressive Disorder\t\t\t\t\t\t\t\t@x") << L("296.32")
                                << L("Major Depressive Disorder\t\t\t\t\t\t\t") << L("x");
    QTest::newRow("V code") << L("V61.21\tSexual Abuse of Child\t@y") << L("V61.21") << L("Sexual Abuse of Child")
                            << L("y");
    QTest::newRow("placeholder digit") << L("292.0x\tSubstance Withdrawal\t@z") << L("292.0x")
                                       << L("Substance Withdrawal") << L("z");
    QTest::newRow("no link") << L("799.9 \tDiagnosis or Condition Deferred") << L("799.9")
                             << L("Diagnosis or Condition Deferred") << QString();
    QTest::newRow("code at most ten") << L("123456789012\tX\t@l") << L("1234567890") << L("X") << L("l");
    QTest::newRow("no TAB") << L("300.4 Dysthymic @l") << L("300.4") << QString() << L("l");
    QTest::newRow("at right after TAB") << L("300.4\t@l") << L("300.4") << QString() << L("l");
    QTest::newRow("empty") << QString() << QString() << QString() << QString();
}

void TestReferenceTexts::splitDsmCodeLine()
{
    QFETCH(QString, line);
    QFETCH(QString, code);
    QFETCH(QString, condition);
    QFETCH(QString, link);
    const DsmCodeLine split = SplitDsmCodeLine(line);
    QCOMPARE(split.code, code);
    QCOMPARE(split.condition, condition);
    QCOMPARE(split.link, link);
}

void TestReferenceTexts::dsmCodesAscendAndHaveValidShape()
{
    // ICD-9-CM diagnosis codes: three digits with up to two decimals, or a
    // V code of two digits with up to two decimals.
    static const QRegularExpression shape(QStringLiteral("^(\\d{3}(\\.\\d{1,2})?|V\\d{2}(\\.\\d{1,2})?)$"));
    // A whole line is code characters, optional spaces, one TAB, a condition starting with a
    // capital letter and free of TABs and '@', then optionally a TAB, '@' and an https address.
    static const QRegularExpression lineShape(QStringLiteral("^[0-9V.]+ *\\t[A-Z][^\\t@]+(\\t@https://[^\\s]+)?$"));
    const QStringList lines = ReferenceTextLines(kDsmCodeText);
    QVERIFY(lines.size() >= 400);
    QString previous;
    int withoutLink = 0;
    for (const QString &line : lines) {
        QVERIFY2(lineShape.match(line).hasMatch(), qPrintable(line));
        const DsmCodeLine split = SplitDsmCodeLine(line);
        QVERIFY2(shape.match(split.code).hasMatch(), qPrintable(line));
        // Ascending order is string order, so "296.7" comes before "296.80" and V codes after all
        // digit codes.
        QVERIFY2(previous <= split.code, qPrintable(line));
        previous = split.code;
        if (split.link.isEmpty())
            ++withoutLink;
    }
    // "Diagnosis or Condition Deferred" and "No Diagnosis or Condition", on
    // Axis I and on Axis II, have no page of their own.
    QCOMPARE(withoutLink, 4);
    // The list as the code views show it is the text's own order.
    const QList<DsmCodeLine> rows = FillDsmCodeList();
    // With no letter every line is returned, split, in the text's order.
    QCOMPARE(rows.size(), lines.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        QCOMPARE(rows.at(i), SplitDsmCodeLine(lines.at(i)));
}

void TestReferenceTexts::dsmCodesAreIcd9CmCodes()
{
    // The diagnosis codes of the list, each looked up in the final ICD-9-CM
    // diagnosis code list (version 32, the last before ICD-10-CM) as a valid
    // code. A code added to the list must be looked up and added here.
    static const QString checked = QStringLiteral(
        "290.40 290.41 290.42 290.43 291.0 291.1 291.2 291.3 291.5 291.81 291.89 291.9 292.0 292.11 292.12 "
        "292.81 292.82 292.83 292.84 292.89 292.9 293.0 293.81 293.82 293.83 293.84 293.89 293.9 294.0 294.10 "
        "294.11 294.8 294.9 295.10 295.20 295.30 295.40 295.60 295.70 295.90 296.00 296.01 296.02 296.03 "
        "296.04 296.05 296.06 296.20 296.21 296.22 296.23 296.24 296.25 296.26 296.30 296.31 296.32 296.33 "
        "296.34 296.35 296.36 296.40 296.41 296.42 296.43 296.44 296.45 296.46 296.50 296.51 296.52 296.53 "
        "296.54 296.55 296.56 296.60 296.61 296.62 296.63 296.64 296.65 296.66 296.7 296.80 296.89 296.90 "
        "297.1 297.3 298.8 298.9 299.00 299.10 299.80 300.00 300.01 300.02 300.11 300.12 300.13 300.14 300.15 "
        "300.16 300.19 300.21 300.22 300.23 300.29 300.3 300.4 300.6 300.7 300.81 300.82 300.9 301.0 301.13 "
        "301.20 301.22 301.4 301.50 301.6 301.7 301.81 301.82 301.83 301.9 302.2 302.3 302.4 302.6 302.70 "
        "302.71 302.72 302.73 302.74 302.75 302.76 302.79 302.81 302.82 302.83 302.84 302.85 302.89 302.9 "
        "303.00 303.90 304.00 304.10 304.20 304.30 304.40 304.50 304.60 304.80 304.90 305.00 305.1 305.20 "
        "305.30 305.40 305.50 305.60 305.70 305.90 306.51 307.0 307.1 307.20 307.21 307.22 307.23 307.3 "
        "307.42 307.44 307.45 307.46 307.47 307.50 307.51 307.52 307.53 307.59 307.6 307.7 307.80 307.89 "
        "307.9 308.3 309.0 309.21 309.24 309.28 309.3 309.4 309.81 309.9 310.1 311 312.30 312.31 312.32 "
        "312.33 312.34 312.39 312.81 312.82 312.89 312.9 313.23 313.81 313.82 313.89 313.9 314.00 314.01 "
        "314.9 315.00 315.1 315.2 315.31 315.32 315.39 315.4 315.9 316 317 318.0 318.1 318.2 319 332.1 333.1 "
        "333.72 333.85 333.90 333.92 333.99 347.00 347.01 607.84 608.89 625.0 625.8 780.09 780.52 780.54 "
        "780.59 780.93 787.60 799.9 995.20 995.52 995.53 995.54 995.81 995.83 V15.81 V61.10 V61.12 V61.20 "
        "V61.21 V61.8 V61.9 V62.29 V62.3 V62.4 V62.81 V62.82 V62.83 V62.89 V65.2 V71.01 V71.02 V71.09 ");
    // Splitting on single spaces with SkipEmptyParts also drops the empty part after the trailing
    // space.
    const QStringList list = checked.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QSet<QString> valid(list.begin(), list.end());
    QSet<QString> used;
    for (const QString &line : ReferenceTextLines(kDsmCodeText)) {
        const QString code = SplitDsmCodeLine(line).code;
        QVERIFY2(valid.contains(code), qPrintable(line));
        used.insert(code);
    }
    // Comparing the sets proves both ways: every code of the text is in the checked set, and every
    // checked code is still used by the text.
    QCOMPARE(used, valid);
}

void TestReferenceTexts::categoryTextsAgreeWithCodeList()
{
    // Every coded entry of a category text names a code of the code list.
    QSet<QString> codes;
    // Codes whose line has no link are collected so that their category entries may lack a link
    // too.
    QSet<QString> withoutLink;
    for (const QString &line : ReferenceTextLines(kDsmCodeText)) {
        const DsmCodeLine split = SplitDsmCodeLine(line);
        codes.insert(split.code);
        if (split.link.isEmpty())
            withoutLink.insert(split.code);
    }
    // A category entry is a name indented 4 to 8 spaces that starts with a code (a digit or V,
    // then digits and dots), a space and text; other lines are headings or notes.
    static const QRegularExpression entry(QStringLiteral("^ {4,8}([0-9V][0-9.]*) (\\S.*)$"));
    for (const DsmCategory &category : DsmIvCategories()) {
        const QStringList lines = ReferenceTextLines(category.text);
        QVERIFY(!lines.isEmpty());
        QVERIFY2(!lines.first().startsWith(QLatin1Char(' ')), qPrintable(lines.first()));
        int entries = 0;
        for (const QString &line : lines) {
            const QRegularExpressionMatch m = entry.match(NameLinkRowOfLine(line).name);
            if (!m.hasMatch())
                continue;
            ++entries;
            QVERIFY2(codes.contains(m.captured(1)), qPrintable(line));
            // Text 281 is exempt from the link rule and is checked afterwards to carry no '@' at
            // all.
            if (category.text != 281 && !withoutLink.contains(m.captured(1)))
                QVERIFY2(!LinkOfLine(line).isEmpty(), qPrintable(line));
        }
        // Each category must have at least one coded entry and a first line without indentation.
        QVERIFY2(entries > 0, category.name);
    }
    for (const QString &line : ReferenceTextLines(281))
        QVERIFY2(!line.contains(QLatin1Char('@')), qPrintable(line));
}

// The letter filters on the first letter of the condition, not of the code: every "V" row has a
// condition starting with V, none has a V code, and Vascular Dementia must be among them.
void TestReferenceTexts::letterV()
{
    const QList<DsmCodeLine> rows = FillDsmCodeList(QLatin1Char('V'));
    QVERIFY(!rows.isEmpty());
    bool vascular = false;
    for (const DsmCodeLine &row : rows) {
        QVERIFY2(!row.code.startsWith(QLatin1Char('V')), qPrintable(row.code));
        QVERIFY2(row.condition.startsWith(QLatin1Char('V')), qPrintable(row.condition));
        vascular = vascular || row.condition.startsWith(L("Vascular Dementia"));
    }
    QVERIFY(vascular);
}

// Rows for "A" keep ascending code order, and only conditions that begin with A are listed.
void TestReferenceTexts::letterAOrderedByCode()
{
    const QList<DsmCodeLine> rows = FillDsmCodeList(QLatin1Char('A'));
    QVERIFY(rows.size() > 20);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QVERIFY2(rows.at(i).condition.startsWith(QLatin1Char('A')), qPrintable(rows.at(i).condition));
        if (i > 0)
            QVERIFY(rows.at(i - 1).code <= rows.at(i).code);
    }
    // A condition with the letter later in its name is not listed.
    for (const DsmCodeLine &row : rows)
        QVERIFY(!row.condition.startsWith(L("Dementia of the Alzheimer")));
}

// The expected link is taken from the first line containing "305.00"; an unknown or empty code
// gives an empty link.
void TestReferenceTexts::findLinkByCode()
{
    const QStringList lines = ReferenceTextLines(kDsmCodeText);
    QString expected;
    for (const QString &line : lines) {
        if (line.contains(L("305.00"))) {
            expected = SplitDsmCodeLine(line).link;
            break;
        }
    }
    QVERIFY(!expected.isEmpty());
    QCOMPARE(FindDsmLinkByCode(L("305.00")), expected);
    QVERIFY(FindDsmLinkByCode(L("999.99")).isEmpty());
    QVERIFY(FindDsmLinkByCode(QString()).isEmpty());
}

// The code is read after leading spaces or a "- " bullet; headings and blank rows give none.
void TestReferenceTexts::categoryRowCode_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("code");
    QTest::newRow("abuse") << L("    305.00 Abuse") << L("305.00");
    QTest::newRow("heading") << L("Alcohol-Related Disorders") << QString();
    QTest::newRow("blank") << QString() << QString();
    QTest::newRow("bullet") << L("  - 292.89 Intoxication") << L("292.89");
}

void TestReferenceTexts::categoryRowCode()
{
    QFETCH(QString, row);
    QFETCH(QString, code);
    QCOMPARE(CodeOfCategoryRow(row), code);
}

// Search ignores case and keeps visible and hidden paired: hidden holds whole lines containing the
// term, visible their display names without the link.
void TestReferenceTexts::searchIgnoresCase()
{
    const DsmSearchResult upper = SearchDsmCodes(L("DEMENTIA"));
    const DsmSearchResult lower = SearchDsmCodes(L("dementia"));
    QVERIFY(upper.found());
    QCOMPARE(upper.hidden, lower.hidden);
    QCOMPARE(upper.visible, lower.visible);
    QCOMPARE(upper.visible.size(), upper.hidden.size());
    for (qsizetype i = 0; i < upper.hidden.size(); ++i) {
        QVERIFY(upper.hidden.at(i).contains(L("dementia"), Qt::CaseInsensitive));
        QCOMPARE(upper.visible.at(i), DisplayNameOfLine(upper.hidden.at(i)));
        QVERIFY(!upper.visible.at(i).contains(QLatin1Char('@')));
    }
}

void TestReferenceTexts::searchFindsAddresses()
{
    // "nida" occurs only in the addresses of some lines.
    const DsmSearchResult result = SearchDsmCodes(L("nida"));
    // A match in the link alone still counts even though the visible name never shows the term.
    QVERIFY(result.found());
    for (qsizetype i = 0; i < result.hidden.size(); ++i) {
        QVERIFY(LinkOfLine(result.hidden.at(i)).contains(L("nida")));
        QVERIFY(!result.visible.at(i).contains(L("nida"), Qt::CaseInsensitive));
    }
}

// A miss gives found() false, and the message quotes the term as typed.
void TestReferenceTexts::searchMissMessage()
{
    QVERIFY(!SearchDsmCodes(L("XyzzyNotThere")).found());
    QCOMPARE(SearchNotFoundMessage(L("XyzzyNotThere")), L("Search term 'XyzzyNotThere' not found."));
}

// The 16 categories are ordered by name compared as Latin-1 strings; index 7 uses text 279 and the
// last, the substance category, text 281.
void TestReferenceTexts::categoriesInListOrder()
{
    const QList<DsmCategory> &categories = DsmIvCategories();
    QCOMPARE(categories.size(), 16);
    for (qsizetype i = 1; i < categories.size(); ++i)
        QVERIFY(QString::fromLatin1(categories.at(i - 1).name) < QString::fromLatin1(categories.at(i).name));
    QCOMPARE(categories.at(7).text, 279);
    QCOMPARE(categories.at(15).text, 281);
    QCOMPARE(QString::fromLatin1(categories.at(15).name), QString::fromLatin1(kSubstanceCategory));
}

// QTEST_GUILESS_MAIN runs the tests with a QCoreApplication, as these tests use no widgets.
QTEST_GUILESS_MAIN(TestReferenceTexts)
#include "test_reference_texts.moc"
