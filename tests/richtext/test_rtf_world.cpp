// Rich text as other programs write it: code pages and the Symbol font,
// raised and lowered text, multi-level lists with their first numbers,
// tables, footnotes, pictures beyond the memory budget, and long notes.

#include "RtfTestHelpers.h"

#include "richtext/RtfPicture.h"
#include "richtext/RtfProperties.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <QTextTable>
#include <QtEndian>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

// Lists each block's text in document order, so a cell's paragraphs and a footnote's paragraph
// count as separate entries; block formats and tables are ignored.
QStringList Paragraphs(const QTextDocument &doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

// The number a list item shows, as Qt would with the list's first number.
QString ShownNumber(const QTextBlock &b)
{
    QTextList *list = b.textList();
    if (!list)
        return {};
    const QTextListFormat f = list->format();
    const int start = f.hasProperty(kRtfListStartProperty) ? f.intProperty(kRtfListStartProperty) : 1;
    const int n = start + list->itemNumber(b);
    QString number;
    switch (f.style()) {
    case QTextListFormat::ListLowerAlpha:
        number = QChar(u'a' + (n - 1));
        break;
    case QTextListFormat::ListLowerRoman:
        number = QStringList { u"i"_s, u"ii"_s, u"iii"_s, u"iv"_s, u"v"_s }.value(n - 1);
        break;
    case QTextListFormat::ListDisc:
        return QStringLiteral("*");
    default:
        number = QString::number(n);
        break;
    }
    return f.numberPrefix() + number + f.numberSuffix();
}

// "level:number text" per paragraph.
QStringList Outline(const QTextDocument &doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.textList())
            out << QStringLiteral("%1:%2 %3").arg(b.textList()->format().indent()).arg(ShownNumber(b), b.text());
        else
            out << b.text();
    }
    return out;
}

// Paragraphs and tables in order: paragraphs joined by "|", a table as
// T<rows>x<columns> and its cells' shapes in braces, row by row.
QString Shape(QTextFrame::iterator it)
{
    QStringList parts;
    for (; !it.atEnd(); ++it) {
        auto *table = qobject_cast<QTextTable *>(it.currentFrame());
        if (!table) {
            parts << it.currentBlock().text();
            continue;
        }
        QString t = QStringLiteral("T%1x%2").arg(table->rows()).arg(table->columns());
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->columns(); ++c)
                t += QLatin1Char('{') + Shape(table->cellAt(r, c).begin()) + QLatin1Char('}');
        }
        parts << t;
    }
    return parts.join(QLatin1Char('|'));
}

// Solid-blue RGB32 image saved as PNG bytes. Callers hex-encode the result to embed it in a \pict
// group.
QByteArray Png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

// Each slot reads rich text through ReadRtf, checks the document, and mostly writes it with
// RtfWriter and reads it back. Comparing a second save with the first shows the writer is stable
// on its own output.
class TestRtfWorld : public QObject {
    Q_OBJECT

private slots:
    void codePages_data();
    void codePages();
    void cyrillicWordPadNoteSurvivesASave();
    void doubleByteBulletsSurviveASave_data();
    void doubleByteBulletsSurviveASave();
    void symbolFont();
    void superAndSubscript();
    void writerEndsSuperscriptWithItsParagraph();
    void levelsAndFirstNumbers();
    void levelsAndFirstNumbersSurviveASave();
    void wordPadListStartsAtItsNumber();
    void longListsNumberOn();
    void longListsSaveAsSmallAsTheyCame();
    void tablesAreTables();
    void tableEdges_data();
    void tableEdges();
    void footnotesFollowTheirParagraph();
    void unicodeBranchCapsAndLineSpacing();
    void picturesBeyondTheBudgetArePlaceholders();
    void undrawableMetafileIsAPlaceholder();
    void longRunOfEmptyParagraphsStaysSmall();
    void longNoteReadsWhole();
};

// Each row pairs input bytes with the plain text expected after decoding. The row names give the
// code page each byte run is decoded in: a font's charset, the document's \ansicpg, or a font's
// \cpg.
void TestRtfWorld::codePages_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::newRow("cyrillic by charset") << QByteArray(
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}}\\f0 "
        "\\'cb\\'c8\\'d6\\'c5\\'cd\\'c7\\'c8\\'ce\\'cd\\'cd\\'ce\\'c5}")
                                         << QString::fromUtf8("ЛИЦЕНЗИОННОЕ");
    QTest::newRow("cyrillic by ansicpg") << QByteArray(
        "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fnil Arial;}}\\f0 \\'e4\\'e0 \\'cb}")
                                         << QString::fromUtf8("да Л");
    QTest::newRow("no font at all") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'e4\\'e0}") << QString::fromUtf8("да");
    QTest::newRow("greek") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset161 Arial;}}\\f0 \\'e1\\'f0\\'fc}")
                           << QString::fromUtf8("από");
    QTest::newRow("polish") << QByteArray(
        "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset238 Arial;}}\\f0 \\'b9\\'ea\\'9c\\'bf}")
                            << QString::fromUtf8("ąęśż");
    // The 8-bit byte here sits in the body without a \' escape, yet it is still decoded in the
    // font's code page.
    QTest::newRow("czech raw bytes") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset238 Arial;}}\\f0 \xe8\x61j}")
                                     << QString::fromUtf8("čaj");
    QTest::newRow("turkish") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset162 Arial;}}\\f0 \\'fe\\'f0}")
                             << QString::fromUtf8("şğ");
    // A font that names the western charset overrides the document's \ansicpg for its own text.
    QTest::newRow("western charset beside a cyrillic code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0 caf\\'e9}")
        << QString::fromUtf8("café");
    QTest::newRow("font code page") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\cpg1253 Arial;}}\\f0 \\'e1}")
                                    << QString::fromUtf8("α");
    QTest::newRow("japanese") << QByteArray(
        "{\\rtf1{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 \\'93\\'fa\\'96\\'7b}")
                              << QString::fromUtf8("日本");
    // Each \'83 lead byte is followed by a plain letter that serves as the trail byte. The pair
    // has to be decoded as one character instead of a byte followed by a letter.
    QTest::newRow("japanese trail byte as text")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 \\'83e\\'83X\\'83g}")
        << QString::fromUtf8("テスト");
    QTest::newRow("chinese") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0 \\'d6\\'d0\\'ce\\'c4}")
                             << QString::fromUtf8("中文");
    QTest::newRow("korean") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset129 Gulim;}}\\f0 \\'c7\\'d1}")
                            << QString::fromUtf8("한");
    QTest::newRow("traditional chinese") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset136 MingLiU;}}\\f0 \\'a4\\'a4}")
                                         << QString::fromUtf8("中");
    QTest::newRow("unicode escape wins") << QByteArray(
        "{\\rtf1{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0\\uc1\\u1044\\'c4a}")
                                         << QString::fromUtf8("Дa");
    // The face name is code-page encoded but belongs to the font table, so the body text is only
    // "x".
    QTest::newRow("face name in its code page")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset204 \\'c0\\'f0\\'e8\\'e0\\'eb;}}\\f0 x}") << QStringLiteral("x");
}

void TestRtfWorld::codePages()
{
    QFETCH(QByteArray, rtf);
    const auto doc = ReadRtf(rtf);
    QTEST(doc->toPlainText(), "text");
    // What is read is written so that it reads back the same.
    QCOMPARE(ReadRtf(RtfWriter::Write(*doc))->toPlainText(), doc->toPlainText());
}

// The fixture's expected text mixes Cyrillic with a Latin "é", so both the code page and any
// escapes must decode. Bold and the face must survive a save. The last compare asks that a second
// save give the same bytes as the first.
void TestRtfWorld::cyrillicWordPadNoteSurvivesASave()
{
    const auto doc = ReadRtf(Fixture(QStringLiteral("cyrillic_wordpad.rtf")));
    const QStringList expected { QString::fromUtf8("ЛИЦЕНЗИОННОЕ СОГЛАШЕНИЕ"),
        QString::fromUtf8("Пациент сообщает о сне, café и чай.") };
    QCOMPARE(Paragraphs(*doc), expected);
    QVERIFY(FormatOf(*doc, QString::fromUtf8("СОГЛАШЕНИЕ")).fontWeight() >= QFont::Bold);
    QCOMPARE(FaceOf(FormatOf(*doc, QString::fromUtf8("Пациент"))), QStringLiteral("Calibri"));
    const QByteArray saved = RtfWriter::Write(*doc);
    const auto again = ReadRtf(saved);
    QCOMPARE(Paragraphs(*again), expected);
    QCOMPARE(RtfWriter::Write(*again), saved);
}

// Each row holds a fixture, its three list items in order, and the face the items must carry.
void TestRtfWorld::doubleByteBulletsSurviveASave_data()
{
    // WordPad's bulleted list: the bullet's byte (\'B7, a lead byte in most
    // of these code pages) must not join the item's first character; face
    // names in the code page, and as \u once saved, keep their letters.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("face");
    QTest::newRow("932") << u"wordpad_bullets_932.rtf"_s
                         << QStringList { u"二週間後に再診"_s, u"睡眠は改善"_s, u"服薬を継続する"_s } << u"ＭＳ 明朝"_s;
    QTest::newRow("936") << u"wordpad_bullets_936.rtf"_s
                         << QStringList { u"两周后复诊"_s, u"睡眠有所改善"_s, u"继续服药"_s } << u"宋体"_s;
    QTest::newRow("949") << u"wordpad_bullets_949.rtf"_s
                         << QStringList { u"두 주 후 재진"_s, u"수면 개선됨"_s, u"약물 계속 복용"_s } << u"굴림"_s;
    QTest::newRow("950") << u"wordpad_bullets_950.rtf"_s
                         << QStringList { u"兩週後複診"_s, u"睡眠有改善"_s, u"繼續服藥"_s } << u"新細明體"_s;
}

void TestRtfWorld::doubleByteBulletsSurviveASave()
{
    QFETCH(QString, file);
    QFETCH(QStringList, lines);
    QFETCH(QString, face);
    const auto doc = ReadRtf(Fixture(file));
    QCOMPARE(Paragraphs(*doc), lines);
    // Only the first two items are checked for bullets. If a lead byte merged with the first
    // letter, the item texts compared above would already differ.
    QCOMPARE(ListStyleOf(doc->begin()), int(QTextListFormat::ListDisc));
    QCOMPARE(ListStyleOf(doc->begin().next()), int(QTextListFormat::ListDisc));
    QCOMPARE(FaceOf(FormatOf(*doc, lines.at(0))), face);
    const QByteArray saved = RtfWriter::Write(*doc);
    const auto again = ReadRtf(saved);
    QCOMPARE(Describe(*again), Describe(*doc));
    QCOMPARE(FaceOf(FormatOf(*again, lines.at(2))), face);
    const QByteArray savedAgain = RtfWriter::Write(*again);
    QCOMPARE(savedAgain, saved);
    QCOMPARE(Describe(*ReadRtf(savedAgain)), Describe(*doc));
}

// Three doses are checked so that every occurrence of the symbol-font letter, including one in the
// footnote, becomes U+03BC. The absence of "500 mg" shows the letter was mapped, not passed
// through as its Latin byte.
void TestRtfWorld::symbolFont()
{
    const auto doc = ReadRtf(Fixture(QStringLiteral("footnote_symbol.rtf")));
    const QString mu = QString(QChar(0x03BC));
    QVERIFY2(doc->toPlainText().contains(QStringLiteral("Clonazepam 500 ") + mu + QStringLiteral("g at night")),
        qPrintable(doc->toPlainText()));
    QVERIFY(doc->toPlainText().contains(QStringLiteral("250 ") + mu + QStringLiteral("g after")));
    QVERIFY(doc->toPlainText().contains(QStringLiteral("1000 ") + mu + QStringLiteral("g,")));
    QVERIFY(!doc->toPlainText().contains(QStringLiteral("500 mg")));
    // The letter shows in the face of the text around it, not in Symbol.
    QCOMPARE(FaceOf(FormatOf(*doc, QStringLiteral("500 ") + mu)), QStringLiteral("Arial"));
    const QByteArray saved = RtfWriter::Write(*doc);
    // The saved text carries the Greek letter itself, so no switch to the symbol font is written.
    QVERIFY(!saved.contains("Symbol"));
    QCOMPARE(ReadRtf(saved)->toPlainText(), doc->toPlainText());
}

// The probes are chosen so that each one ends on the character being checked. For example, "×109"
// ends on the raised 9, while "×10" ends before it.
void TestRtfWorld::superAndSubscript()
{
    const auto doc = ReadRtf(Fixture(QStringLiteral("libreoffice_superscript.rtf")));
    QCOMPARE(Paragraphs(*doc), (QStringList { u"WBC 7.2 ×109/L, CO2 normal"_s, u"Next line"_s }));
    QCOMPARE(FormatOf(*doc, QString::fromUtf8("×109")).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    QCOMPARE(FormatOf(*doc, QString::fromUtf8("×10")).verticalAlignment(), QTextCharFormat::AlignNormal);
    QCOMPARE(FormatOf(*doc, QStringLiteral("CO2")).verticalAlignment(), QTextCharFormat::AlignSubScript);
    QCOMPARE(FormatOf(*doc, QStringLiteral("/L")).verticalAlignment(), QTextCharFormat::AlignNormal);
    QCOMPARE(FormatOf(*doc, QStringLiteral("Next")).verticalAlignment(), QTextCharFormat::AlignNormal);
    // \up0 and \dn0 end the raise.
    const auto ends = ReadRtf("{\\rtf1 a\\up6 b\\up0 c\\dn6 d\\dn0 e}");
    QCOMPARE(FormatOf(*ends, QStringLiteral("ab")).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    QCOMPARE(FormatOf(*ends, QStringLiteral("abc")).verticalAlignment(), QTextCharFormat::AlignNormal);
    QCOMPARE(FormatOf(*ends, QStringLiteral("abcd")).verticalAlignment(), QTextCharFormat::AlignSubScript);
    QCOMPARE(FormatOf(*ends, QStringLiteral("abcde")).verticalAlignment(), QTextCharFormat::AlignNormal);
    QCOMPARE(Describe(*ReadRtf(RtfWriter::Write(*doc))), Describe(*doc));
}

// Builds a document in which a raised character ends its paragraph. The writer must close the
// raise before \par, or "next" would read back raised.
void TestRtfWorld::writerEndsSuperscriptWithItsParagraph()
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("10"));
    QTextCharFormat raised;
    raised.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.insertText(QStringLiteral("9"), raised);
    c.insertBlock();
    // An explicit empty format is passed because insertBlock keeps the cursor's raised character
    // format for the new paragraph.
    c.insertText(QStringLiteral("next"), QTextCharFormat());
    const QByteArray rtf = RtfWriter::Write(doc);
    QVERIFY2(rtf.contains("\\super 9\\nosupersub\\par"), rtf.constData());
    const auto back = ReadRtf(rtf);
    QCOMPARE(FormatOf(*back, QStringLiteral("109")).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    QCOMPARE(FormatOf(*back, QStringLiteral("next")).verticalAlignment(), QTextCharFormat::AlignNormal);
}

namespace {

// Expected Outline of the numbered-levels fixture. The top level starts at 5 and runs to 7 across
// nested items. Each deeper list restarts at a) or i. under its parent.
const QStringList kLevels {
    u"Plan:"_s,
    u"1:5. Sleep hygiene"_s,
    u"2:a) no screens"_s,
    u"3:i. after 9 pm"_s,
    u"3:ii. not in bed"_s,
    u"2:b) fixed waking time"_s,
    u"1:6. Sertraline 50 mg"_s,
    u"2:a) review in 4 weeks"_s,
    u"1:7. Follow-up"_s,
};

} // namespace

void TestRtfWorld::levelsAndFirstNumbers()
{
    const auto doc = ReadRtf(Fixture(QStringLiteral("numbered_levels.rtf")));
    QCOMPARE(Outline(*doc), kLevels);
}

void TestRtfWorld::levelsAndFirstNumbersSurviveASave()
{
    // The writer emits both a list table with \levelstartat and older \pn groups. The \pntext
    // group holds the number spelled out, as "ii." for the third-level second item.
    const auto doc = ReadRtf(Fixture(QStringLiteral("numbered_levels.rtf")));
    const QByteArray saved = RtfWriter::Write(*doc);
    // Word and LibreOffice read the list table; WordPad reads \pn.
    QVERIFY(saved.contains("\\levelstartat5"));
    QVERIFY(saved.contains("\\pnstart5"));
    QVERIFY(saved.contains("\\ilvl2"));
    QVERIFY(saved.contains("{\\pntext\\f0 ii.\\tab}"));
    const auto again = ReadRtf(saved);
    QCOMPARE(Outline(*again), kLevels);
    QCOMPARE(RtfWriter::Write(*again), saved);
}

// The first \pn starts at 5. The second paragraph has only \pntext, not its own \pn, yet continues
// as 6. \pard ends the list for "c". A new \pn with lowercase letters then starts "d" at a).
void TestRtfWorld::wordPadListStartsAtItsNumber()
{
    const QByteArray rtf = "{\\rtf1\\pard{\\pntext 5.\\tab}{\\*\\pn\\pnlvlbody\\pnstart5\\pndec{\\pntxta .}}a\\par"
                           "{\\pntext 6.\\tab}b\\par\\pard c\\par"
                           "{\\*\\pn\\pnlvlbody\\pnstart1\\pnlcltr{\\pntxta )}}d\\par}";
    const auto doc = ReadRtf(rtf);
    QCOMPARE(Outline(*doc), (QStringList { u"1:5. a"_s, u"1:6. b"_s, u"c"_s, u"1:a) d"_s }));
    QCOMPARE(Outline(*ReadRtf(RtfWriter::Write(*doc))), Outline(*doc));
}

// Every numbered paragraph repeats an identical \pn with \pnstart1, yet they count on from 1 to
// 2600 rather than restarting. The checks at blocks 999 and 1000 span the point where the reader
// starts a new part of the list.
void TestRtfWorld::longListsNumberOn()
{
    // Long lists are built in parts; the numbers run on across them.
    QByteArray rtf = "{\\rtf1";
    for (int i = 0; i < 2600; ++i)
        rtf += "\\pard{\\*\\pn\\pnlvlbody\\pnstart1\\pndec{\\pntxta .}}n\\par";
    for (int i = 0; i < 300; ++i)
        rtf += "\\pard{\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}}b\\par";
    rtf += "}";
    const auto doc = ReadRtf(rtf);
    QCOMPARE(doc->blockCount(), 2900);
    QCOMPARE(ShownNumber(doc->findBlockByNumber(0)), QStringLiteral("1."));
    QCOMPARE(ShownNumber(doc->findBlockByNumber(999)), QStringLiteral("1000."));
    QCOMPARE(ShownNumber(doc->findBlockByNumber(1000)), QStringLiteral("1001."));
    QCOMPARE(ShownNumber(doc->findBlockByNumber(2599)), QStringLiteral("2600."));
    // Blocks 2600 to 2899 are the 300 bullet items, so the last block shows "*".
    QCOMPARE(ShownNumber(doc->findBlockByNumber(2899)), QStringLiteral("*"));
    const auto again = ReadRtf(RtfWriter::Write(*doc));
    QCOMPARE(ShownNumber(again->findBlockByNumber(2599)), QStringLiteral("2600."));
}

// The input has 500 bullet items, 1500 numbered items starting at 5, and a closing paragraph, for
// 2001 blocks. Only the first item of each run carries \pn; the rest carry just \pntext.
void TestRtfWorld::longListsSaveAsSmallAsTheyCame()
{
    // As WordPad writes long lists: \pn on the first item only.
    QByteArray rtf
        = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Calibri;}{\\f1\\fnil\\fcharset2 Symbol;}}\\viewkind4\\uc1\n"
          "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li720 ";
    for (int i = 0; i < 500; ++i)
        rtf += (i ? "{\\pntext\\f1\\'B7\\tab}" : "") + QByteArray("item\\par\n");
    rtf += "\\pard{\\pntext\\f0 "
           "5.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart5\\pndec{\\pntxta.}}\\fi-360\\li720 ";
    for (int i = 0; i < 1500; ++i)
        rtf += (i ? "{\\pntext\\f0 " + QByteArray::number(i + 5) + ".\\tab}" : QByteArray()) + "step\\par\n";
    rtf += "\\pard end\\par}";
    const auto doc = ReadRtf(rtf);
    const QByteArray saved = RtfWriter::Write(*doc);
    // The saved RTF may be at most 20% larger than the input. With integer arithmetic, size * 12 /
    // 10 truncates toward zero.
    QVERIFY2(saved.size() <= rtf.size() * 12 / 10, QByteArray::number(saved.size()).constData());
    // The bulleted parts share one definition; the numbered parts, which
    // go on from each other's numbers, have one each.
    QCOMPARE(saved.count("{\\list\\listtemplateid"), 3);
    // One \pntext per list item: 500 bullets plus 1500 steps. The closing paragraph is not
    // counted.
    QCOMPARE(saved.count("{\\pntext"), 2000);
    const auto again = ReadRtf(saved);
    QCOMPARE(Outline(*again), Outline(*doc));
    // Block 1999 is the last numbered item. Blocks 0 to 499 are bullets, so it is numbered item
    // 1499, shown as 5 + 1499 = 1504.
    QCOMPARE(ShownNumber(again->findBlockByNumber(1999)), QStringLiteral("1504."));
    QCOMPARE(RtfWriter::Write(*again), saved);
}

void TestRtfWorld::tablesAreTables()
{
    // Word's nested table: the inner row's definition follows its cells, and
    // a fallback for readers without nested tables is not read.
    const auto doc = ReadRtf(Fixture(QStringLiteral("nested_table.rtf")));
    // The second row's right cell holds an empty block, the inner one-by-two table, and "300 mg".
    // This shows the inner table lands inside the cell, not after the outer table.
    const QString shape = u"Before|T2x2{Drug}{Dose}{Lithium}{|T1x2{AM}{PM}|300 mg}|After"_s;
    QCOMPARE(Shape(doc->rootFrame()->begin()), shape);
    auto *table = qobject_cast<QTextTable *>(doc->rootFrame()->childFrames().value(0));
    QVERIFY(table);
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    QCOMPARE(widths.size(), 2);
    QCOMPARE(widths.at(0).rawValue(), 200.0);
    // Written and read back: the same tables, the same text in every cell.
    const QByteArray saved = RtfWriter::Write(*doc);
    // \itap2 marks paragraphs at nesting depth two. The {\nonesttables\par} group is the fallback
    // written for readers without nested tables, and this reader skips it on the way back.
    QVERIFY(saved.contains("\\itap2"));
    QVERIFY(saved.contains("{\\nonesttables\\par}"));
    const auto again = ReadRtf(saved);
    QCOMPARE(Shape(again->rootFrame()->begin()), shape);
    QCOMPARE(again->toPlainText(), doc->toPlainText());
    QCOMPARE(RtfWriter::Write(*again), saved);
}

void TestRtfWorld::tableEdges_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("shape");
    // Every expected shape begins with "|" where the table is first, because of the empty block Qt
    // keeps before a table frame.
    QTest::newRow("table alone") << QByteArray("{\\rtf1\\trowd\\cellx900\\pard\\intbl a\\cell\\row}") << u"|T1x1{a}|"_s;
    QTest::newRow("empty paragraph kept")
        << QByteArray("{\\rtf1 x\\par\\par\\trowd\\cellx900\\intbl a\\cell\\row\\pard y\\par}") << u"x||T1x1{a}|y"_s;
    // The first row has one cell and the second has two. The table takes the wider count, and the
    // short row is padded with an empty cell.
    QTest::newRow("rows of unequal cells")
        << QByteArray("{\\rtf1\\trowd\\intbl a\\cell\\row\\trowd\\intbl b\\cell c\\cell\\row\\pard z\\par}")
        << u"|T2x2{a}{}{b}{c}|z"_s;
    QTest::newRow("two paragraphs in a cell") << QByteArray("{\\rtf1\\intbl a\\par b\\cell\\row}") << u"|T1x1{a|b}|"_s;
    // The input has no closing brace, yet both cells are still kept in a one-row table.
    QTest::newRow("truncated") << QByteArray("{\\rtf1\\intbl a\\cell b") << u"|T1x2{a}{b}|"_s;
    QTest::newRow("cell left open") << QByteArray("{\\rtf1\\intbl a}") << u"|T1x1{a}|"_s;
    // Without \intbl, \cell does not start a table and reads as a tab within the paragraph.
    QTest::newRow("cell outside a table") << QByteArray("{\\rtf1 a\\cell b\\par}") << u"a\tb"_s;
}

void TestRtfWorld::tableEdges()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, shape);
    const auto doc = ReadRtf(rtf);
    QCOMPARE(Shape(doc->rootFrame()->begin()), shape);
    // The shape must come back the same after a save, for every row including the truncated and
    // unequal ones.
    QCOMPARE(Shape(ReadRtf(RtfWriter::Write(*doc))->rootFrame()->begin()), shape);
}

// The fixture's footnote mark "1" stays at the end of its paragraph. The footnote text follows as
// a paragraph of its own, before the next paragraph of the body.
void TestRtfWorld::footnotesFollowTheirParagraph()
{
    const auto doc = ReadRtf(Fixture(QStringLiteral("footnote_symbol.rtf")));
    const QStringList paragraphs = Paragraphs(*doc);
    QCOMPARE(paragraphs.size(), 3);
    QVERIFY2(paragraphs.at(0).endsWith(QStringLiteral("at night1")), qPrintable(paragraphs.at(0)));
    QVERIFY2(paragraphs.at(1).startsWith(QStringLiteral("1 Reduce to 250")), qPrintable(paragraphs.at(1)));
    QVERIFY(paragraphs.at(2).startsWith(QStringLiteral("Vitamin B12")));
    // A text box's text follows its paragraph too.
    const auto box = ReadRtf("{\\rtf1 before{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 202}}"
                             "{\\shptxt\\pard boxed text\\par}}{\\shprslt{\\*\\do\\dobxcolumn}}} after\\par end}");
    QCOMPARE(Paragraphs(*box), (QStringList { u"before after"_s, u"boxed text"_s, u"end"_s }));
}

void TestRtfWorld::unicodeBranchCapsAndLineSpacing()
{
    const auto doc = ReadRtf(Fixture(QStringLiteral("footnote_symbol.rtf")));
    QVERIFY2(doc->toPlainText().endsWith(QString::fromUtf8("capitals, Unicodé")), qPrintable(doc->toPlainText()));
    QCOMPARE(FormatOf(*doc, QStringLiteral("capitals")).fontCapitalization(), QFont::AllUppercase);
    // \sl360 with \slmult1 is 360/240 = 1.5 lines, that is 150%. A negative \sl is an exact
    // height: 300 twips is 15 pt, which at 96 dpi is the 20 px expected. A positive \sl without
    // \slmult1 is a minimum height.
    const auto spaced
        = ReadRtf("{\\rtf1\\pard\\sl360\\slmult1 a\\par\\pard\\sl-300\\slmult0 b\\par\\pard\\sl280 c\\par}");
    QCOMPARE(spaced->findBlockByNumber(0).blockFormat().lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    QCOMPARE(spaced->findBlockByNumber(0).blockFormat().lineHeight(), 150.0);
    QCOMPARE(spaced->findBlockByNumber(1).blockFormat().lineHeightType(), int(QTextBlockFormat::FixedHeight));
    QCOMPARE(spaced->findBlockByNumber(1).blockFormat().lineHeight(), 20.0);
    QCOMPARE(spaced->findBlockByNumber(2).blockFormat().lineHeightType(), int(QTextBlockFormat::MinimumHeight));
    const auto again = ReadRtf(RtfWriter::Write(*spaced));
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(again->findBlockByNumber(i).blockFormat().lineHeightType(),
            spaced->findBlockByNumber(i).blockFormat().lineHeightType());
        QCOMPARE(again->findBlockByNumber(i).blockFormat().lineHeight(),
            spaced->findBlockByNumber(i).blockFormat().lineHeight());
    }
    QCOMPARE(FormatOf(*ReadRtf(RtfWriter::Write(*doc)), QStringLiteral("capitals")).fontCapitalization(),
        QFont::AllUppercase);
}

// 6000 × 2000 pixels at 4 bytes each is 48,000,000 bytes, about 46 MiB, so the budget runs out
// after two pictures.
void TestRtfWorld::picturesBeyondTheBudgetArePlaceholders()
{
    // Six pictures of 6000 by 2000 pixels (46 MB each once decoded): the
    // budget shows the first two.
    const QByteArray png = Png(6000, 2000).toHex();
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < 6; ++i)
        rtf += "p{\\pict\\pngblip\\picw6000\\pich2000\\picwgoal9000\\pichgoal3000 " + png + "}\\par ";
    rtf += "}";
    const auto doc = ReadRtf(rtf);
    QCOMPARE(ImageCount(*doc), 2);
    // Each of the four pictures past the budget is replaced by the placeholder text in the plain
    // text.
    QCOMPARE(doc->toPlainText().count(RtfPictureTooLargeText()), 4);
    // A picture that is not shown is still part of the note.
    const QByteArray saved = RtfWriter::Write(*doc);
    QCOMPARE(saved.count("\\pngblip"), 6);
    QVERIFY(!saved.contains(RtfPictureTooLargeText().toLatin1()));
    QVERIFY(saved.contains(png.left(100)));
    // A picture wider than any page.
    const auto forged = ReadRtf("{\\rtf1 a{\\pict\\pngblip " + Png(13000, 1).toHex() + "}b}");
    QCOMPARE(forged->toPlainText(), QStringLiteral("a") + RtfPictureTooLargeText() + QStringLiteral("b"));
}

void TestRtfWorld::undrawableMetafileIsAPlaceholder()
{
    // A metafile of one line, no bitmap: nothing this program can draw.
    QByteArray wmf(18, '\0');
    qToLittleEndian<quint16>(1, wmf.data());
    qToLittleEndian<quint16>(9, wmf.data() + 2);
    qToLittleEndian<quint16>(0x300, wmf.data() + 4);
    wmf.append(QByteArray::fromHex("0500000014020a000a00"));
    wmf.append(QByteArray::fromHex("030000000000"));
    const QByteArray rtf = "{\\rtf1 a{\\pict\\wmetafile8\\picw500\\pich500 " + wmf.toHex() + "}b\\par}";
    const auto doc = ReadRtf(rtf);
    // The metafile shows as a placeholder between "a" and "b". Its bytes and its \picw/\pich
    // values are written back unchanged.
    QCOMPARE(doc->toPlainText(), QStringLiteral("a") + RtfPictureNotDrawnText() + QStringLiteral("b"));
    const QByteArray saved = RtfWriter::Write(*doc);
    QVERIFY(saved.contains("\\wmetafile8\\picw500\\pich500"));
    QVERIFY(saved.contains(wmf.toHex()));
    QCOMPARE(ReadRtf(saved)->toPlainText(), doc->toPlainText());
    // Text typed after the placeholder takes its format but stays text.
    QTextCursor c(doc.get());
    c.movePosition(QTextCursor::End);
    c.movePosition(QTextCursor::Left);
    c.insertText(QStringLiteral("typed"));
    const QString after = ReadRtf(RtfWriter::Write(*doc))->toPlainText();
    QCOMPARE(after, QStringLiteral("a") + RtfPictureNotDrawnText() + QStringLiteral("typedb"));
}

// Counted: "a", then 1000 empty paragraphs kept as blocks, "b", and the bullet item "c" make 1003
// blocks. The other 500 empty paragraphs become line separators.
void TestRtfWorld::longRunOfEmptyParagraphsStaysSmall()
{
    // Beyond a thousand empty paragraphs in a row, the rest are line breaks:
    // the same blank lines, without Qt's cost per paragraph.
    QByteArray rtf = "{\\rtf1\\pard a\\par ";
    for (int i = 0; i < 1500; ++i)
        rtf += "\\par ";
    rtf += "b\\par\\pard{\\pntext\\'B7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}}c\\par}";
    const auto doc = ReadRtf(rtf);
    QCOMPARE(doc->blockCount(), 1003);
    const QString plain = doc->toPlainText();
    // There are 1002 newlines between 1003 blocks, plus 500 line separators, so the 1502
    // blank-line breaks of the input all survive.
    QCOMPARE(plain.count(QChar::LineSeparator) + plain.count(QLatin1Char('\n')), 1502);
    QVERIFY(plain.endsWith(QStringLiteral("b\nc")));
    QVERIFY(doc->lastBlock().textList());
    QCOMPARE(ReadRtf(RtfWriter::Write(*doc))->toPlainText(), plain);
}

void TestRtfWorld::longNoteReadsWhole()
{
    // Many format changes in one paragraph and many paragraphs read whole;
    // their speed is measured by the benchmark, not here.
    QByteArray rtf = "{\\rtf1\\pard ";
    // 4000 words alternate bold on and off, making one paragraph with 4000 format changes.
    for (int i = 0; i < 4000; ++i)
        rtf += (i % 2) ? "\\b0 w " : "\\b w ";
    rtf += "\\par ";
    for (int i = 0; i < 3000; ++i)
        rtf += "\\pard{\\pntext\\'B7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}}x\\par ";
    rtf += "}";
    const auto doc = ReadRtf(rtf);
    // The single paragraph plus 3000 bullet items make 3001 blocks.
    QCOMPARE(doc->blockCount(), 3001);
    QCOMPARE(doc->firstBlock().text().count(QLatin1Char('w')), 4000);
    QVERIFY(doc->lastBlock().textList());
    // Reading leaves no undo history on the document.
    QVERIFY(!doc->isUndoAvailable());
}

// QTEST_MAIN builds a QGuiApplication here, since the test includes QtGui, and runs each private
// slot in order.
QTEST_MAIN(TestRtfWorld)
#include "test_rtf_world.moc"
