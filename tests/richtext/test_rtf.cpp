// The RTF reader and writer on their own: fixtures in the styles of RichEdit
// 2.0 (WordPad), Word and LibreOffice, round trips, malformed input, and the
// page layout.

#include "RtfTestHelpers.h"

#include "richtext/RichTextPages.h"
#include "richtext/RtfPicture.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;

using namespace corvane;
using namespace corvane::test;

namespace {

// Every reader call in this file uses this as its face substitution. Only "Courier New" maps to
// another face, "Liberation Mono"; every other name comes back unchanged.
QString StandIn(const QString &face)
{
    return face == QLatin1String("Courier New") ? QStringLiteral("Liberation Mono") : face;
}

// True when every byte is below 0x80, and also for an empty array. The writer's output must pass,
// since the writer escapes every other character.
bool SevenBit(const QByteArray &bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Reads one pixel exactly; the PNG and bitmap rows compare colours for equality, while the JPEG
// row uses bounds.
QColor Near(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

} // namespace

class TestRtf : public QObject {
    Q_OBJECT

private slots:
    // initTestCase runs once before every test function, so every read in this file sees the
    // substitution.
    void initTestCase() { SetRtfFaceStandIn(&StandIn); }

    void characterFormats_data();
    void characterFormats();
    void paragraphs_data();
    void paragraphs();
    void facesKeepTheirNamesBesideTheStandIn();
    void listContinuationShowsNoBullet();
    void pictures_data();
    void pictures();
    void shapePicturesAreReadOnce();
    void metafileBitmapRecords_data();
    void metafileBitmapRecords();
    void roundTripIsStable_data();
    void roundTripIsStable();
    void writerEscapesToSevenBit();
    void writerKeepsProgramFormats();
    void selectionIsWrittenAlone();
    void binaryPictureData();
    void malformedInputLoadsWhatItCan_data();
    void malformedInputLoadsWhatItCan();
    void mutatedFixturesNeverCrash();
    void richTextIsRecognised_data();
    void richTextIsRecognised();
    void pagesCoverTheText();
};

// Each row names a fixture and a text to find, with the face, size, weight, slant, underline,
// strike and colour expected for that text. "auto" means the format has no foreground colour at
// all; otherwise the colour is a lower-case "#rrggbb" name.
void TestRtf::characterFormats_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QString>("face");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<int>("underline");
    QTest::addColumn<bool>("strike");
    QTest::addColumn<QString>("colour");

    const QString re = QStringLiteral("richedit20_note.rtf");
    // Underline styles travel as int because QTest checks that each value has its column's exact
    // type; the dotted row converts its enum the same way.
    const int none = QTextCharFormat::NoUnderline;
    const int single = QTextCharFormat::SingleUnderline;
    QTest::newRow("richedit heading") << re << "Progress Note"
                                      << "Arial" << 14.0 << true << false << none << false << "auto";
    QTest::newRow("richedit plain") << re << "Patient is"
                                    << "Arial" << 10.0 << false << false << none << false << "auto";
    QTest::newRow("richedit bold") << re << "calm"
                                   << "Arial" << 10.0 << true << false << none << false << "auto";
    QTest::newRow("richedit italic") << re << "oriented"
                                     << "Arial" << 10.0 << false << true << none << false << "auto";
    QTest::newRow("richedit underline") << re << "cooperative"
                                        << "Arial" << 10.0 << false << false << single << false << "auto";
    QTest::newRow("richedit colour") << re << "anxious"
                                     << "Arial" << 10.0 << false << false << none << false << "#ff0000";
    QTest::newRow("richedit face") << re << "plan"
                                   << "Courier New" << 10.0 << false << false << none << false << "#000080";
    QTest::newRow("richedit strike") << re << "old dose"
                                     << "Arial" << 10.0 << false << false << none << true << "auto";
    QTest::newRow("richedit spelling mark")
        << re << "misspeled"
        << "Arial" << 10.0 << false << false << int(QTextCharFormat::DotLine) << false << "#ff0000";
    const QString word = QStringLiteral("word_referral.rtf");
    QTest::newRow("word heading") << word << "Referral Letter"
                                  << "Calibri" << 16.0 << true << false << none << false << "auto";
    QTest::newRow("word plain") << word << "Dear colleague"
                                << "Calibri" << 11.0 << false << false << none << false << "auto";
    QTest::newRow("word italic") << word << "well"
                                 << "Calibri" << 11.0 << false << true << none << false << "auto";
    QTest::newRow("word underline colour") << word << "stable"
                                           << "Calibri" << 11.0 << false << false << single << false << "#ff0000";
    QTest::newRow("word field result") << word << "a@b.c"
                                       << "Calibri" << 11.0 << false << false << single << false << "#0000ff";
    const QString lo = QStringLiteral("libreoffice_mse.rtf");
    QTest::newRow("lo heading") << lo << "Mental Status Exam"
                                << "Arial" << 16.0 << true << false << none << false << "auto";
    QTest::newRow("lo plain") << lo << "The patient is"
                              << "Liberation Serif" << 12.0 << false << false << none << false << "auto";
    QTest::newRow("lo bold") << lo << "alert"
                             << "Liberation Serif" << 12.0 << true << false << none << false << "auto";
    QTest::newRow("lo italic underline") << lo << "well groomed"
                                         << "Liberation Serif" << 12.0 << false << true << single << false << "auto";
    QTest::newRow("lo colour") << lo << "today."
                               << "Liberation Serif" << 12.0 << false << false << none << false << "#008000";
}

void TestRtf::characterFormats()
{
    QFETCH(QString, fixture);
    QFETCH(QString, needle);
    // When the needle is missing, QVERIFY2 prints the whole document text, so a failing row shows
    // what was read.
    const auto doc = ReadRtf(Fixture(fixture));
    QVERIFY2(!doc->find(needle).isNull(), qPrintable(doc->toPlainText()));
    const QTextCharFormat f = FormatOf(*doc, needle);
    QTEST(FaceOf(f), "face");
    QTEST(f.fontPointSize(), "points");
    // Here any weight from QFont::DemiBold up counts as bold.
    QTEST(f.fontWeight() >= QFont::DemiBold, "bold");
    QTEST(f.fontItalic(), "italic");
    QTEST(int(f.underlineStyle()), "underline");
    QTEST(f.fontStrikeOut(), "strike");
    // The colour name comes from QColor::name, which gives "#rrggbb" in lower case.
    QTEST(
        f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name() : QStringLiteral("auto"), "colour");
}

// continued lists the block indexes whose list must be the same QTextList as the previous block's.
// In the RichEdit row, block 4 continues the disc list of block 3, and block 9 continues the
// decimal list of block 8.
void TestRtf::paragraphs_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("alignments");
    QTest::addColumn<QList<int>>("lists");
    // Which paragraphs share a list with the one before them.
    QTest::addColumn<QList<int>>("continued");

    // Alignments are compared as ints, and 0 in the lists column means no list.
    const int L = Qt::AlignLeft, C = Qt::AlignHCenter, R = Qt::AlignRight, J = Qt::AlignJustify;
    const int disc = QTextListFormat::ListDisc, dec = QTextListFormat::ListDecimal;
    // \tab and \line read as a tab and a QChar::LineSeparator inside one block, and a picture
    // reads as a single object replacement character.
    const QString tab = QStringLiteral("\t"), line = QString(QChar::LineSeparator);
    const QString image = QString(QChar::ObjectReplacementCharacter);
    QTest::newRow("richedit") << u"richedit20_note.rtf"_s
                              << QStringList { u"Progress Note"_s, u"Patient is calm, oriented and cooperative."_s,
                                     u"Mood: anxious (see plan)"_s, u"Sleep improved"_s, u"Appetite fair"_s,
                                     QString::fromUtf8("old dose café € misspeled"),
                                     u"right"_s + tab + u"side"_s + line + u"next"_s, u"justified"_s, u"first"_s,
                                     u"second"_s }
                              << QList<int> { C, L, L, L, L, L, R, J, L, L }
                              << QList<int> { 0, 0, 0, disc, disc, 0, 0, 0, dec, dec } << QList<int> { 4, 9 };
    QTest::newRow("word") << "word_referral.rtf"
                          << QStringList { u"Referral Letter"_s, u"Dear colleague, the patient is well and stable."_s,
                                 u"Sertraline 50 mg"_s, u"Therapy weekly"_s, u"First step"_s, u"Second step"_s, image,
                                 u"Signed: a@b.c"_s }
                          << QList<int> { C, L, L, L, L, L, L, L } << QList<int> { 0, 0, disc, disc, dec, dec, 0, 0 }
                          << QList<int> { 3, 5 };
    QTest::newRow("libreoffice") << "libreoffice_mse.rtf"
                                 << QStringList { u"Mental Status Exam"_s,
                                        u"The patient is alert and well groomed today."_s, u"Insight: fair"_s,
                                        u"Judgement: good"_s, image, QString::fromUtf8("“Quoted” naïve") }
                                 << QList<int> { C, L, L, L, R, J } << QList<int> { 0, 0, disc, disc, 0, 0 }
                                 << QList<int> { 3 };
}

void TestRtf::paragraphs()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, alignments);
    QFETCH(QList<int>, lists);
    QFETCH(QList<int>, continued);
    const auto doc = ReadRtf(Fixture(fixture));
    QStringList got;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        got << b.text();
    // Comparing all the texts first stops the test when the block count differs, before the
    // per-block loop indexes the other columns with at(i).
    QCOMPARE(got, texts);
    int i = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next(), ++i) {
        // Masking with AlignHorizontal_Mask ignores any vertical flags the reader sets.
        QCOMPARE(int(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask), alignments.at(i));
        QCOMPARE(ListStyleOf(b), lists.at(i));
        // A listed block that is not in continued must be in a different list from the block
        // before it, so neighbouring lists are not merged. In the Word row, for example, decimal
        // block 4 follows disc block 3.
        if (continued.contains(i))
            QCOMPARE(b.textList(), b.previous().textList());
        else if (b.textList() && b.previous().isValid())
            QVERIFY(b.textList() != b.previous().textList());
    }
}

void TestRtf::facesKeepTheirNamesBesideTheStandIn()
{
    const auto doc = ReadRtf(Fixture(QStringLiteral("richedit20_note.rtf")));
    const QStringList families
        = FormatOf(*doc, QStringLiteral("plan")).property(QTextFormat::FontFamilies).toStringList();
    // FontFamilies holds the name from the font table first and the face StandIn gives second.
    QCOMPARE(families, (QStringList { u"Courier New"_s, u"Liberation Mono"_s }));
    // Indents of the right-aligned paragraph: \li720 \ri360 in layout pixels.
    const QTextBlock right = doc->findBlockByNumber(6);
    // At 15 twips per layout pixel, \li720 gives 48 and \ri360 gives 24.
    QCOMPARE(right.blockFormat().leftMargin(), 48.0);
    QCOMPARE(right.blockFormat().rightMargin(), 24.0);
    // Only the face from the font table is written; the substituted face never reaches the output.
    const QByteArray written = RtfWriter::Write(*doc);
    QVERIFY(written.contains("Courier New;"));
    QVERIFY(!written.contains("Liberation Mono"));
}

void TestRtf::listContinuationShowsNoBullet()
{
    // "b" is marked \pnlvlcont after a bulleted paragraph, and "c" has no \pn at all. Neither may
    // join the list of "a".
    const auto doc = ReadRtf("{\\rtf1{\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}}a\\par{\\*\\pn\\pnlvlcont}b\\par c\\par}");
    QCOMPARE(doc->toPlainText(), QStringLiteral("a\nb\nc"));
    QVERIFY(doc->findBlockByNumber(0).textList());
    QVERIFY(!doc->findBlockByNumber(1).textList());
    QVERIFY(!doc->findBlockByNumber(2).textList());
}

// block is the paragraph of pictures.rtf that holds the picture, pixels is the decoded size, and
// shown is the displayed width and height. Only the PNG row differs here: 4 by 2 pixels shown at
// 40 by 20.
void TestRtf::pictures_data()
{
    QTest::addColumn<int>("block");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QSizeF>("shown");
    QTest::newRow("png") << 0 << QSize(4, 2) << QSizeF(40, 20);
    QTest::newRow("jpeg") << 1 << QSize(16, 8) << QSizeF(16, 8);
    QTest::newRow("dib") << 2 << QSize(4, 2) << QSizeF(4, 2);
    QTest::newRow("metafile object") << 3 << QSize(4, 2) << QSizeF(4, 2);
    QTest::newRow("enhanced metafile") << 4 << QSize(4, 2) << QSizeF(4, 2);
}

void TestRtf::pictures()
{
    QFETCH(int, block);
    QFETCH(QSize, pixels);
    QFETCH(QSizeF, shown);
    const auto doc = ReadRtf(Fixture(QStringLiteral("pictures.rtf")));
    QCOMPARE(doc->blockCount(), 5);
    const QTextBlock b = doc->findBlockByNumber(block);
    QTextImageFormat format;
    // Keeps the last image fragment in the block.
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().isImageFormat())
            format = it.fragment().charFormat().toImageFormat();
    }
    QVERIFY2(format.isValid(), qPrintable(b.text()));
    // RtfImageOf returns the decoded image stored under the name the image format refers to.
    const QImage image = RtfImageOf(*doc, format.name());
    QCOMPARE(image.size(), pixels);
    QCOMPARE(QSizeF(format.width(), format.height()), shown);
    // The 4 by 2 pictures share one pattern, which is checked exactly. The JPEG is lossy, so its
    // two colour areas are checked only against channel bounds.
    if (pixels == QSize(4, 2)) {
        QCOMPARE(Near(image, 0, 0), QColor(255, 0, 0));
        QCOMPARE(Near(image, 1, 0), QColor(0, 255, 0));
        QCOMPARE(Near(image, 2, 0), QColor(0, 0, 255));
        QCOMPARE(Near(image, 1, 1), QColor(255, 255, 0));
    } else {
        QVERIFY(Near(image, 3, 3).red() > 200 && Near(image, 3, 3).blue() < 60);
        QVERIFY(Near(image, 12, 4).blue() > 200 && Near(image, 12, 4).red() < 60);
    }
}

void TestRtf::shapePicturesAreReadOnce()
{
    // Word and LibreOffice write a picture twice: as a shape picture and as a
    // metafile for older readers. Only the first is shown.
    QCOMPARE(ImageCount(*ReadRtf(Fixture(QStringLiteral("word_referral.rtf")))), 1);
    QCOMPARE(ImageCount(*ReadRtf(Fixture(QStringLiteral("libreoffice_mse.rtf")))), 1);
}

namespace {

// A 2 by 1 bitmap, 24 bits, bottom-up: red, then blue.
QByteArray TinyDib()
{
    // 40 bytes is the BITMAPINFOHEADER size, and it is also written into the header's first field.
    // Width 2, height 1, one plane and 24 bits per pixel follow, and every other field stays zero.
    QByteArray dib(40, '\0');
    const auto put32 = [&dib](int at, quint32 v) { qToLittleEndian<quint32>(v, dib.data() + at); };
    put32(0, 40);
    put32(4, 2);
    put32(8, 1);
    qToLittleEndian<quint16>(1, dib.data() + 12);
    qToLittleEndian<quint16>(24, dib.data() + 14);
    // Eight pixel bytes follow: two 3-byte pixels make 6, and each row is padded to a multiple of
    // 4, which gives 8.
    dib.append(QByteArray::fromHex("0000ffff00000000"));
    return dib;
}

// A metafile of one bitmap record: `parameters` bytes of zeros between the
// record's function and the bitmap, as that function lays them out.
QByteArray WmfWithRecord(quint16 function, int parameters, bool placeable)
{
    // The record opens with 6 bytes, a 4-byte size counted in 16-bit words and the 2-byte
    // function, followed by `parameters` zero bytes and the bitmap. For example, 22 parameters
    // give 6 + 22 + 48 = 76 bytes, so the size field is 38.
    QByteArray record(6 + parameters, '\0');
    record.append(TinyDib());
    // Records are measured in 16-bit words, so an odd length gets one pad byte; the parameter
    // counts in the rows below never need one.
    if (record.size() % 2)
        record.append('\0');
    qToLittleEndian<quint32>(quint32(record.size() / 2), record.data());
    qToLittleEndian<quint16>(function, record.data() + 4);
    // The 18-byte metafile header: type 1, its own size as 9 words (18 bytes), then the version.
    // The remaining fields stay zero.
    QByteArray wmf(18, '\0');
    qToLittleEndian<quint16>(1, wmf.data());
    qToLittleEndian<quint16>(9, wmf.data() + 2);
    qToLittleEndian<quint16>(0x300, wmf.data() + 4);
    wmf.append(record);
    wmf.append(QByteArray::fromHex("030000000000"));
    // The placeable form puts a 22-byte header in front, with only its first four bytes set.
    if (placeable) {
        QByteArray head(22, '\0');
        qToLittleEndian<quint32>(0x9AC6CDD7u, head.data());
        wmf.prepend(head);
    }
    return wmf;
}

} // namespace

// Each function comes with its own count of parameter bytes before the bitmap. The last row wraps
// the first one in the placeable header.
void TestRtf::metafileBitmapRecords_data()
{
    QTest::addColumn<QByteArray>("wmf");
    QTest::newRow("StretchDIB") << WmfWithRecord(0x0F43, 22, false);
    QTest::newRow("DIBStretchBlt") << WmfWithRecord(0x0B41, 20, false);
    QTest::newRow("DIBBitBlt") << WmfWithRecord(0x0940, 16, false);
    QTest::newRow("SetDIBToDev") << WmfWithRecord(0x0D33, 18, false);
    QTest::newRow("placeable StretchDIB") << WmfWithRecord(0x0F43, 22, true);
}

// Each metafile must decode to the 2 by 1 bitmap, red then blue. Record lengths are even here, so
// cutting 12 bytes removes the final 6 bytes and the last 6 of the 8 pixel bytes, and DecodeWmf
// must then return a null image.
void TestRtf::metafileBitmapRecords()
{
    QFETCH(QByteArray, wmf);
    const QImage image = DecodeWmf(wmf);
    QCOMPARE(image.size(), QSize(2, 1));
    QCOMPARE(image.pixelColor(0, 0), QColor(255, 0, 0));
    QCOMPARE(image.pixelColor(1, 0), QColor(0, 0, 255));
    // The same metafile in rich text.
    const QByteArray rtf = "{\\rtf1{\\pict\\wmetafile8 " + wmf.toHex() + "}}";
    QCOMPARE(ImageCount(*ReadRtf(rtf)), 1);
    // A metafile cut inside its bitmap record draws nothing, quietly.
    QVERIFY(DecodeWmf(wmf.left(wmf.size() - 12)).isNull());
}

void TestRtf::roundTripIsStable_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("richedit") << "richedit20_note.rtf";
    QTest::newRow("word") << "word_referral.rtf";
    QTest::newRow("libreoffice") << "libreoffice_mse.rtf";
    QTest::newRow("pictures") << "pictures.rtf";
}

// A round trip must reach a fixed point. The second read must match the first by Describe, and
// writing the second document must give the same bytes as writing the first.
void TestRtf::roundTripIsStable()
{
    QFETCH(QString, fixture);
    const auto first = ReadRtf(Fixture(fixture));
    const QByteArray written = RtfWriter::Write(*first);
    QVERIFY(SevenBit(written));
    const auto second = ReadRtf(written);
    QCOMPARE(Describe(*second), Describe(*first));
    QCOMPARE(RtfWriter::Write(*second), written);
}

void TestRtf::writerEscapesToSevenBit()
{
    const QString text = QString::fromUtf8("a{b}c\\d\te\u00e9\u20ac \u65e5\u672c \U0001F600 end") + QChar::LineSeparator
        + QStringLiteral("x");
    QTextDocument doc;
    QTextCursor(&doc).insertText(text);
    const QByteArray rtf = RtfWriter::Write(doc);
    QVERIFY(SevenBit(rtf));
    QVERIFY(rtf.contains("a\\{b\\}c\\\\d\\tab e\\'e9\\'80"));
    QVERIFY(rtf.contains("\\u26085?\\u26412?"));
    // U+1F600 is written as its UTF-16 surrogate pair. Both halves are above 32767 and so turn
    // negative: 0xD83D is 55357 - 65536 = -10179, and 0xDE00 is 56832 - 65536 = -8704.
    QVERIFY(rtf.contains("\\u-10179?\\u-8704?"));
    QVERIFY(rtf.contains("\\line x"));
    // The whole text, emoji and line separator included, must read back unchanged.
    QCOMPARE(ReadRtf(rtf)->firstBlock().text(), text);
}

void TestRtf::writerKeepsProgramFormats()
{
    // A note as the program composes one: a bold centred header in
    // Trebuchet MS, a bold underlined rule, a bulleted list, a red dotted
    // spelling mark, a picture, and empty paragraphs at the end.
    QTextDocument doc;
    // The document's default font is Trebuchet MS at 12 points; the header's character format
    // names the face again at 10 points.
    QFont font;
    font.setFamilies({ QStringLiteral("Trebuchet MS") });
    font.setPointSizeF(12);
    doc.setDefaultFont(font);
    QTextCursor c(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    QTextCharFormat bold;
    bold.setFontFamilies({ QStringLiteral("Trebuchet MS") });
    bold.setFontPointSize(10);
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Dr. A. Physician"), bold);
    QTextBlockFormat left;
    left.setAlignment(Qt::AlignLeft);
    // The blocks end up as 0 header, 1 rule, 2 and 3 list, 4 picture, and 5 and 6 empty, seven in
    // all.
    c.insertBlock(left);
    QTextCharFormat rule = bold;
    rule.setFontUnderline(true);
    c.insertText(QString(79, QLatin1Char('_')), rule);
    // Passing an empty QTextCharFormat keeps the bold underlined format of the rule out of the
    // next paragraph.
    c.insertBlock(left, QTextCharFormat());
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    bullets.setIndent(1);
    c.createList(bullets);
    c.insertText(QStringLiteral("one"));
    // insertBlock with no arguments keeps the current block format, so "two" joins the list of
    // "one".
    c.insertBlock();
    c.insertText(QStringLiteral("two "));
    QTextCharFormat mark;
    mark.setForeground(QColor(255, 0, 0));
    mark.setUnderlineStyle(QTextCharFormat::DotLine);
    c.insertText(QStringLiteral("wrod"), mark);
    c.insertBlock(left, QTextCharFormat());
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::green);
    QTextImageFormat picture;
    // AddRtfImage returns the name under which the image is kept with the document, and the image
    // format refers to that name. 30 by 30 is the shown size of a 3 by 3 image.
    picture.setName(AddRtfImage(&doc, image));
    picture.setWidth(30);
    picture.setHeight(30);
    c.insertImage(picture);
    c.insertBlock(left, QTextCharFormat());
    c.insertBlock(left, QTextCharFormat());

    const QByteArray rtf = RtfWriter::Write(doc);
    // The face of the document's default font must be entry 0 of the font table.
    QVERIFY(rtf.contains("{\\f0\\fnil\\fcharset0 Trebuchet MS;}"));
    QVERIFY(rtf.contains("\\qc"));
    QVERIFY(rtf.contains("\\pnlvlblt"));
    QVERIFY(rtf.contains("\\uld"));
    QVERIFY(rtf.contains("\\pngblip"));
    const auto back = ReadRtf(rtf);
    // The two trailing empty paragraphs must survive, so that the block counts match.
    QCOMPARE(back->blockCount(), doc.blockCount());
    QCOMPARE(back->toPlainText(), doc.toPlainText());
    QVERIFY(FormatOf(*back, QStringLiteral("Physician")).fontWeight() >= QFont::Bold);
    QCOMPARE(FaceOf(FormatOf(*back, QStringLiteral("Physician"))), QStringLiteral("Trebuchet MS"));
    QCOMPARE(FormatOf(*back, QStringLiteral("___")).underlineStyle(), QTextCharFormat::SingleUnderline);
    QCOMPARE(FormatOf(*back, QStringLiteral("wrod")).underlineStyle(), QTextCharFormat::DotLine);
    QCOMPARE(FormatOf(*back, QStringLiteral("wrod")).foreground().color(), QColor(255, 0, 0));
    QCOMPARE(ListStyleOf(back->findBlockByNumber(3)), int(QTextListFormat::ListDisc));
    // "one" and "two" must read back into the same list.
    QCOMPARE(back->findBlockByNumber(3).textList(), back->findBlockByNumber(2).textList());
    QCOMPARE(ImageCount(*back), 1);
    // The document built in code must also reach a fixed point after one write.
    QCOMPARE(Describe(*ReadRtf(RtfWriter::Write(*back))), Describe(*back));
}

void TestRtf::selectionIsWrittenAlone()
{
    const auto doc = ReadRtf(Fixture(QStringLiteral("richedit20_note.rtf")));
    QTextCursor selection = doc->find(QStringLiteral("calm, oriented"));
    // WriteSelection writes only the cursor's range, with the formats of the text inside it.
    const auto part = ReadRtf(RtfWriter::WriteSelection(selection));
    QCOMPARE(part->toPlainText(), QStringLiteral("calm, oriented"));
    QVERIFY(FormatOf(*part, QStringLiteral("calm")).fontWeight() >= QFont::Bold);
    QVERIFY(FormatOf(*part, QStringLiteral("oriented")).fontItalic());
}

void TestRtf::binaryPictureData()
{
    const QByteArray png
        = QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000004000000020802000000f0caea340000001649444154789c63"
                              "f8cfc0c000c640c000a6c16c86ff0089900bf52d490b470000000049454e44ae426082");
    // \bin and its length are followed by one space and then exactly that many raw bytes, which
    // must be read as picture data and not as RTF. The length is taken from the byte array itself.
    QByteArray rtf = "{\\rtf1 x{\\pict\\pngblip\\picwgoal150\\pichgoal150\\bin" + QByteArray::number(png.size()) + ' ';
    rtf += png;
    rtf += "}y}";
    const auto doc = ReadRtf(rtf);
    QCOMPARE(ImageCount(*doc), 1);
    // The picture is a single object replacement character between "x" and "y".
    QCOMPARE(doc->toPlainText(), QStringLiteral("x") + QChar::ObjectReplacementCharacter + QStringLiteral("y"));
}

void TestRtf::malformedInputLoadsWhatItCan_data()
{
    // Each row gives an input and the text expected after reading it. An empty expected text means
    // the test checks only that reading succeeds and that the result can be written.
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::newRow("missing close") << QByteArray("{\\rtf1 abc") << "abc";
    QTest::newRow("extra closes") << QByteArray("{\\rtf1 abc}}}} def") << "abc";
    QTest::newRow("unclosed groups") << QByteArray("{\\rtf1 a{\\b b{\\i c") << "abc";
    // "\'" with a single hex digit gives the character with that digit's value, 4.
    QTest::newRow("truncated hex") << QByteArray("{\\rtf1 a\\'4") << "a\x04";
    QTest::newRow("hex at end") << QByteArray("{\\rtf1 a\\'") << "a";
    // When non-hex characters follow "\'", the escape is dropped and the letters stay as text.
    QTest::newRow("bad hex") << QByteArray("{\\rtf1 a\\'zz b}") << "azz b";
    QTest::newRow("backslash at end") << QByteArray("{\\rtf1 a\\") << "a";
    QTest::newRow("huge numbers") << QByteArray("{\\rtf1\\fs99999999999999999999 x\\li-99999999999999 y"
                                                "\\u99999999999 z\\uc2147483647 w\\sa4294967296 v}")
                                  << "";
    // A \bin length far beyond the data gives no picture and keeps the text read before it.
    QTest::newRow("huge binary length") << QByteArray("{\\rtf1 a{\\pict\\bin999999999 xyz}}") << "a";
    // \bin4 takes the next four bytes, braces included, as raw data. The following "}" then closes
    // the destination, and "b" is read as text.
    QTest::newRow("binary braces in a skipped destination")
        << QByteArray("{\\rtf1 a{\\*\\objdata\\bin4 }}}}}b}") << "ab";
    // A negative \bin length takes no data, and the text around it still reads.
    QTest::newRow("negative binary length") << QByteArray("{\\rtf1 a{\\pict\\bin-5 xyz}b}") << "ab";
    QTest::newRow("broken png") << QByteArray("{\\rtf1 a{\\pict\\pngblip 89504e470d0a1a0a0000}b}") << "ab";
    QTest::newRow("broken dib") << QByteArray("{\\rtf1 a{\\pict\\dibitmap0 28000000ffffff7f}b}") << "ab";
    QTest::newRow("nested pict") << QByteArray("{\\rtf1 a{\\pict{\\pict 00}}b}") << "ab";
    QTest::newRow("unclosed font table") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial") << "";
    QTest::newRow("unclosed colour table") << QByteArray("{\\rtf1{\\colortbl;\\red255") << "";
    // Colour and font indexes that are not in their tables are ignored, and the text still reads.
    QTest::newRow("colour out of table") << QByteArray("{\\rtf1{\\colortbl;}\\cf99\\highlight-3 x}") << "x";
    QTest::newRow("font out of table") << QByteArray("{\\rtf1\\f77 x}") << "x";
    QTest::newRow("list override out of table") << QByteArray("{\\rtf1\\ls99\\ilvl99 x\\par}") << "x";
    QTest::newRow("unicode skip beyond group") << QByteArray("{\\rtf1\\uc5\\u1234 ab}c}") << QString(QChar(1234));
    // A control word 5000 letters long is dropped, and the text on either side joins.
    QTest::newRow("long control word") << QByteArray("{\\rtf1 a\\") + QByteArray(5000, 'q') + QByteArray(" b}") << "ab";
    // \v starts hidden text, and \v0 and \plain end it, so "hidden", "c" and "e" are left out.
    QTest::newRow("hidden text") << QByteArray("{\\rtf1 a{\\v hidden}b\\v c\\v0 d\\plain\\v e\\plain f}") << "abdf";
    QTest::newRow("only header") << QByteArray("{\\rtf") << "";
    // The explicit length 11 keeps the NUL byte, which the reader drops.
    QTest::newRow("nul bytes") << QByteArray("{\\rtf1 a\0b}", 11) << "ab";
    QTest::newRow("pn without paragraph") << QByteArray("{\\rtf1{\\*\\pn\\pnlvlblt{\\pntxtb") << "";
    // 200000 nested groups must be read without overflowing the stack, and the text after them
    // must still count.
    QByteArray deep = "{\\rtf1 ";
    deep += QByteArray(200000, '{');
    deep += "deep";
    deep += QByteArray(200000, '}');
    deep += " after}";
    QTest::newRow("deep nesting") << deep << "deep after";
    // 50000 groups left open, each with a bold "x", must all be read.
    QByteArray deepUnclosed = "{\\rtf1 ";
    for (int i = 0; i < 50000; ++i)
        deepUnclosed += "{\\b x";
    QTest::newRow("deep unclosed") << deepUnclosed << QString(50000, QLatin1Char('x'));
}

void TestRtf::malformedInputLoadsWhatItCan()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QTextDocument doc;
    // Read returns true for every row, since each row starts with "{\rtf".
    QVERIFY(RtfReader::Read(rtf, &doc));
    if (!text.isEmpty())
        QCOMPARE(doc.toPlainText(), text);
    // Whatever was read can be written and read again.
    QVERIFY(SevenBit(RtfWriter::Write(doc)));
}

void TestRtf::mutatedFixturesNeverCrash()
{
    // The image decoders complain about every broken picture; that is expected.
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // A fixed seed applies the same edits on every run, so a failing round can be repeated.
    QRandomGenerator random(20240601);
    const QStringList fixtures { u"richedit20_note.rtf"_s, u"word_referral.rtf"_s, u"libreoffice_mse.rtf"_s,
        u"pictures.rtf"_s };
    // Replacement characters are drawn from RTF's group, escape and hex characters, digits, minus,
    // some letters, and blanks and line ends.
    const char alphabet[] = "{}\\'0123456789-abfpqu;* \r\n";
    for (int round = 0; round < 400; ++round) {
        QByteArray data = Fixture(fixtures.at(round % fixtures.size()));
        // Each round makes one to eight edits, since bounded(8) gives 0 to 7.
        const int edits = 1 + int(random.bounded(8));
        // The size guard keeps the bound passed to bounded positive.
        for (int e = 0; e < edits && data.size() > 1; ++e) {
            const int at = int(random.bounded(data.size()));
            switch (random.bounded(3)) {
            case 0:
                // sizeof counts the terminating NUL, so subtracting 1 keeps the NUL out of the
                // choices.
                data[at] = alphabet[random.bounded(int(sizeof(alphabet)) - 1)];
                break;
            case 1:
                // bounded(40) removes 0 to 39 bytes; remove stops at the end of the data.
                data.remove(at, int(random.bounded(40)));
                break;
            default:
                // Keeps at most at + 5 bytes; when fewer bytes remain, nothing changes.
                data.truncate(at + 5);
                break;
            }
        }
        QTextDocument doc;
        // The result of Read is ignored, but whatever it loaded must still write as 7-bit RTF.
        RtfReader::Read(data, &doc);
        QVERIFY(SevenBit(RtfWriter::Write(doc)));
    }
    qInstallMessageHandler(previous);
}

void TestRtf::richTextIsRecognised_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rich");
    QTest::newRow("rtf") << "{\\rtf1\\ansi x}" << true;
    // Blanks and line ends before "{\rtf" still count as rich text, while "{\rt" does not and the
    // empty string is plain.
    QTest::newRow("leading blank") << " \r\n{\\rtf1 x}" << true;
    QTest::newRow("plain") << "Data not yet entered." << false;
    QTest::newRow("brace but not rtf") << "{\\rt x}" << false;
    QTest::newRow("empty") << "" << false;
}

void TestRtf::richTextIsRecognised()
{
    QFETCH(QString, text);
    QFETCH(bool, rich);
    QCOMPARE(IsRichText(text), rich);
    QTextDocument doc;
    // RtfReader::Read must agree with IsRichText on every row and refuse what is not rich text.
    QCOMPARE(RtfReader::Read(text.toLatin1(), &doc), rich);
}

void TestRtf::pagesCoverTheText()
{
    QTextDocument doc;
    QTextCursor c(&doc);
    // Builds 120 paragraphs, then a picture 5000 pixels tall, far taller than the 800-pixel
    // rectangle, then a last line.
    for (int i = 0; i < 120; ++i) {
        if (i)
            c.insertBlock();
        c.insertText(QStringLiteral("Line %1 of the note, long enough to be a line of its own.").arg(i));
    }
    // A picture taller than the page must not stall the job.
    QImage tall(10, 10, QImage::Format_RGB32);
    tall.fill(Qt::red);
    QTextImageFormat picture;
    picture.setName(AddRtfImage(&doc, tall));
    picture.setWidth(50);
    picture.setHeight(5000);
    c.insertBlock();
    c.insertImage(picture);
    c.insertBlock();
    c.insertText(QStringLiteral("last"));

    // All pages draw into one image that is never cleared between them, so the scan below sees the
    // ink of every page at once.
    QImage page(800, 1100, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    const QRectF rect(75, 115, 643, 800);
    int from = 0;
    int pages = 0;
    // Each call must move forward, and the 100-page cap ends the loop if it does not.
    while (from < RichTextLength(doc) && pages < 100) {
        const int next = FormatRichTextRange(doc, &painter, rect, from);
        QVERIFY(next > from);
        from = next;
        ++pages;
    }
    painter.end();
    // The pages must end exactly at the end of the text, and the page count must land between 3
    // and 19.
    QCOMPARE(from, RichTextLength(doc));
    QVERIFY(pages >= 3);
    QVERIFY(pages < 20);
    // Something was drawn inside the rectangle and nothing outside it.
    bool inked = false;
    // Every second pixel in both directions is checked, and any non-white pixel must lie inside
    // the rectangle widened by one pixel on each side.
    for (int y = 0; y < page.height(); y += 2) {
        for (int x = 0; x < page.width(); x += 2) {
            if (page.pixel(x, y) != qRgb(255, 255, 255)) {
                QVERIFY2(rect.adjusted(-1, -1, 1, 1).contains(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                inked = true;
            }
        }
    }
    QVERIFY(inked);
}

QTEST_MAIN(TestRtf)
#include "test_rtf.moc"
