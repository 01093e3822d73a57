/*
 * Writes a QTextDocument as RTF. A Writer works in two passes: collect walks every block to gather
 * fonts, colours, lists and character formats, so that header can write complete tables ahead of
 * the text, and flow then writes paragraphs and tables in document order. While text is written,
 * current_ holds the character properties last put out, and switchTo writes only the words that
 * differ from it. needSpace_ records that the last thing written was a control word, so that
 * following text which could be read as part of that word gets a separating space. WriteSelection
 * copies a selection into a scratch document and writes that document the same way.
 */
#include "richtext/RtfWriter.h"

#include "platform/Windows1252.h"
#include "richtext/RtfImages.h"
#include "richtext/RtfPicture.h"
#include "richtext/RtfProperties.h"
#include "richtext/RtfUnits.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>

namespace corvane {

namespace {

// Character properties as RTF numbers: font is an index into the font table, colour and background
// are indexes into the colour table, where 0 means none, and vertical is 0 for none, 1 for
// superscript and 2 for subscript. The default of 24 half-points is 12 points.
struct RunProps {
    int font = 0;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    int colour = 0;
    int background = 0;
    int vertical = 0;
    bool caps = false;
};

// Layout pixels to twips, rounded: 10 pixels give 150 twips.
int Twips(double pixels)
{
    return qRound(pixels * kTwipsPerPixel);
}

// Disc, circle and square lists are all written as the same bullet.
bool IsBulletStyle(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
        || style == QTextListFormat::ListSquare;
}

// Appends the parts one after the other, without joining them first.
template <typename... Parts> void Put(QByteArray &out, const Parts &...parts)
{
    (out.append(parts), ...);
}

int ListStart(const QTextListFormat &f)
{
    // Lists without the property count from 1.
    return f.hasProperty(kRtfListStartProperty) ? f.intProperty(kRtfListStartProperty) : 1;
}

QString Roman(int n, bool upper)
{
    // Greedy conversion from the largest value down: 1994 gives "mcmxciv". Zero, negative numbers
    // and numbers from 5000 up come back as decimal digits.
    static const struct {
        int value;
        const char *digits;
    } kRoman[] = { { 1000, "m" }, { 900, "cm" }, { 500, "d" }, { 400, "cd" }, { 100, "c" }, { 90, "xc" }, { 50, "l" },
        { 40, "xl" }, { 10, "x" }, { 9, "ix" }, { 5, "v" }, { 4, "iv" }, { 1, "i" } };
    if (n <= 0 || n >= 5000)
        return QString::number(n);
    QString out;
    for (const auto &r : kRoman) {
        while (n >= r.value) {
            out += QLatin1String(r.digits);
            n -= r.value;
        }
    }
    return upper ? out.toUpper() : out;
}

QString Letters(int n, bool upper)
{
    // Bijective base 26: 1 gives "a", 26 gives "z", 27 gives "aa" and 28 gives "ab". Zero and
    // negative numbers come back as decimal digits.
    if (n <= 0)
        return QString::number(n);
    QString out;
    while (n > 0) {
        --n;
        out.prepend(QChar((upper ? 'A' : 'a') + n % 26));
        n /= 26;
    }
    return out;
}

// The number of an item as the list shows it, without prefix and suffix.
QString ItemNumber(QTextListFormat::Style style, int n)
{
    switch (style) {
    case QTextListFormat::ListLowerAlpha:
        return Letters(n, false);
    case QTextListFormat::ListUpperAlpha:
        return Letters(n, true);
    case QTextListFormat::ListLowerRoman:
        return Roman(n, false);
    case QTextListFormat::ListUpperRoman:
        return Roman(n, true);
    default:
        return QString::number(n);
    }
}

// \levelnfc of a list style.
int NfcOf(QTextListFormat::Style style)
{
    // Numbered styles get their own codes, and every other style, the bullet styles included, is
    // written as 23.
    switch (style) {
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    case QTextListFormat::ListDecimal:
        return 0;
    default:
        return 23;
    }
}

QString FaceOf(const QTextCharFormat &f, const QString &fallback)
{
    // The first entry of FontFamilies; an empty list or an empty first name falls back to the
    // given face.
    const QStringList families = f.property(QTextFormat::FontFamilies).toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return fallback;
}

// Holds everything one conversion builds up: the font and colour tables, list numbers and item
// counts, and the output so far. Each Writer serves one call of run.
class Writer {
public:
    explicit Writer(const QTextDocument &doc)
        : doc_(doc)
    {
    }

    QByteArray run();

private:
    void collect();
    int fontIndex(const QString &face);
    int colourIndex(const QBrush &brush, bool background);
    RunProps propsOf(const QTextCharFormat &f);
    // The same for a format of the document, made once per format.
    RunProps propsAt(int formatIndex, const QTextCharFormat &f);
    void switchTo(const RunProps &p);
    void word(const char *w);
    void word(const char *w, int value);
    void text(QStringView s);
    void block(const QTextBlock &b, int depth, const char *end);
    void paragraphFormat(const QTextBlockFormat &bf, QTextList *list);
    void lineSpacing(const QTextBlockFormat &bf);
    void blockText(const QTextBlock &b);
    void flow(QTextFrame::iterator it, int depth);
    void table(QTextTable *t, int depth);
    QByteArray rowDefinition(QTextTable *t, int depth) const;
    void listDefinition(QTextList *list);
    void listText(QTextList *list);
    void listLevels(const QTextListFormat &lf);
    void listTable();
    void picture(const QTextImageFormat &f);
    void keptPicture(const QTextCharFormat &f);
    void placeholderText(const QTextCharFormat &f, const QString &text);
    void header();

    // A reference only: the document must outlive the Writer.
    const QTextDocument &doc_;
    QByteArray out_;
    bool needSpace_ = false;
    QString defaultFace_;
    double defaultPoints_ = 12;
    // A face's position in this list is its \f number; the default face is added first, so it is
    // font 0, which matches \deff0.
    QStringList faces_;
    QHash<QString, int> faceIndex_;
    // The colour at position i is written as \colortbl entry i + 1, because entry 0 is the empty
    // "none" entry.
    QList<QColor> colours_;
    QHash<QRgb, int> colourIndex_;
    // -1 means no bullets are present; during collect, -2 means a Symbol font is needed but not
    // yet placed; afterwards it holds the Symbol font's index.
    int symbolFont_ = -1;
    RunProps current_;
    // Lists in the order the text meets them (their \ls numbers count from
    // one), and the items of each written so far.
    QList<QTextList *> lists_;
    QHash<QTextList *, int> listIds_;
    QHash<QTextList *, int> listItems_;
    // Cache of RunProps by the document's character format index, filled during collect and reused
    // while writing.
    QHash<int, RunProps> propsAt_;
    // The properties the last paragraph of the body began with (\pard and
    // what follows it); empty after a table or a cell.
    QByteArray lastParagraph_;
};

RunProps Writer::propsAt(int formatIndex, const QTextCharFormat &f)
{
    // A cache hit returns the properties worked out before; on a miss, propsOf also registers the
    // format's font and colours in the tables.
    const auto found = propsAt_.constFind(formatIndex);
    if (found != propsAt_.constEnd())
        return *found;
    const RunProps p = propsOf(f);
    propsAt_.insert(formatIndex, p);
    return p;
}

int Writer::fontIndex(const QString &face)
{
    // Faces are numbered in the order they are first seen, and asking again for a known face adds
    // nothing.
    const auto found = faceIndex_.constFind(face);
    if (found != faceIndex_.constEnd())
        return *found;
    faces_.append(face);
    faceIndex_.insert(face, int(faces_.size()) - 1);
    return int(faces_.size()) - 1;
}

int Writer::colourIndex(const QBrush &brush, bool background)
{
    Q_UNUSED(background);
    // Without a brush there is no colour, so index 0 is returned.
    if (brush.style() == Qt::NoBrush)
        return 0;
    const QColor c = brush.color().toRgb();
    // Alpha is dropped, so a half-transparent red and an opaque red share one table entry.
    const QColor opaque(c.red(), c.green(), c.blue());
    const auto found = colourIndex_.constFind(opaque.rgb());
    if (found != colourIndex_.constEnd())
        return *found;
    colours_.append(opaque);
    // The index is the list's size after the append, which makes it 1-based: the first colour is
    // \cf1.
    colourIndex_.insert(opaque.rgb(), int(colours_.size()));
    return int(colours_.size());
}

RunProps Writer::propsOf(const QTextCharFormat &f)
{
    // Besides building the properties, this registers the font and any colours, which collect
    // relies on.
    RunProps p;
    p.font = fontIndex(FaceOf(f, defaultFace_));
    double points = defaultPoints_;
    // Point size comes first, then pixel size at 0.75 points per pixel, then the document's size:
    // a 16-pixel font gives 12 points and halfPoints 24.
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        points = f.fontPointSize();
    else if (f.hasProperty(QTextFormat::FontPixelSize) && f.intProperty(QTextFormat::FontPixelSize) > 0)
        points = f.intProperty(QTextFormat::FontPixelSize) * 0.75;
    p.halfPoints = qBound(2, qRound(points * 2), 3276);
    // A format without a weight or italic flag of its own takes the document's default font.
    p.bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold
                                                    : doc_.defaultFont().weight() >= QFont::DemiBold;
    p.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : doc_.defaultFont().italic();
    p.strike = f.fontStrikeOut();
    p.underline = f.underlineStyle();
    // A format that has only the underline flag, without a style, is written as a single
    // underline.
    if (p.underline == QTextCharFormat::NoUnderline && f.fontUnderline())
        p.underline = QTextCharFormat::SingleUnderline;
    // Colours are set only when the format carries a brush; otherwise they stay 0 and the reader's
    // default colour applies.
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        p.colour = colourIndex(f.foreground(), false);
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        p.background = colourIndex(f.background(), true);
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        p.vertical = 1;
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        p.vertical = 2;
    p.caps = f.fontCapitalization() == QFont::AllUppercase;
    return p;
}

void Writer::collect()
{
    // Registered first, so that the default face gets index 0.
    fontIndex(defaultFace_);
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
        if (QTextList *list = b.textList()) {
            // Marked only; the Symbol font is added after the loop, so the text faces keep the
            // first indexes.
            if (IsBulletStyle(list->format().style()) && symbolFont_ < 0)
                symbolFont_ = -2; // placed after the text faces
            // Lists get \ls numbers from 1 in the order of their first item.
            if (!listIds_.contains(list)) {
                lists_.append(list);
                listIds_.insert(list, int(lists_.size()));
            }
        }
        // The tables list what the text uses, in the order it uses them; a
        // paragraph's own format is written only for an empty paragraph.
        if (b.length() <= 1)
            propsOf(b.charFormat());
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!propsAt_.contains(fragment.charFormatIndex())) {
                const QTextCharFormat f = fragment.charFormat();
                // Image fragments are skipped because they are written as \pict and need no
                // character properties.
                if (!f.isImageFormat())
                    propsAt(fragment.charFormatIndex(), f);
            }
        }
    }
    if (symbolFont_ == -2)
        symbolFont_ = fontIndex(QStringLiteral("Symbol"));
}

void Writer::word(const char *w)
{
    // needSpace_ makes the next plain text begin with the space that ends the word.
    out_.append('\\');
    out_.append(w);
    needSpace_ = true;
}

void Writer::word(const char *w, int value)
{
    out_.append('\\');
    out_.append(w);
    // The digits end the word; negative values come out like \fi-360.
    out_.append(QByteArray::number(value));
    needSpace_ = true;
}

void Writer::text(QStringView s)
{
    for (const QChar ch : s) {
        const char16_t u = ch.unicode();
        // An escaped character is a control symbol, which needs no separating space after it.
        if (u == '\\' || u == '{' || u == '}') {
            out_.append('\\');
            out_.append(char(u));
            needSpace_ = false;
        } else if (u == '\t') {
            word("tab");
        } else if (u == QChar::LineSeparator || u == QChar::ParagraphSeparator || u == '\n') {
            // A line separator inside a paragraph, and any newline, become \line, because the
            // paragraph ends only through block.
            word("line");
        } else if (u >= 0x20 && u < 0x7F) {
            // This is the one branch that uses needSpace_; every other branch ends the preceding
            // word by itself.
            if (needSpace_)
                out_.append(' ');
            needSpace_ = false;
            out_.append(char(u));
        } else if (u < 0x20 || u == QChar::ObjectReplacementCharacter || u == 0x7F) {
            // Control characters and U+FFFC are dropped; images are written from their fragments
            // instead.
            continue;
        } else {
            const int b = Windows1252Byte(ch.unicode());
            // Characters that Windows-1252 has get a \'hh escape: a byte of 0xE9 is written as
            // \'e9.
            if (b >= 0x80) {
                out_.append("\\'");
                out_.append(QByteArray::number(b, 16).rightJustified(2, '0'));
            } else {
                out_.append("\\u");
                out_.append(QByteArray::number(int(qint16(u))));
                out_.append('?');
            }
            needSpace_ = false;
        }
    }
}

void Writer::switchTo(const RunProps &p)
{
    // Only what changed is written, and then current_ takes p, so the next call compares against
    // what the reader now has.
    RunProps &c = current_;
    if (p.font != c.font)
        word("f", p.font);
    if (p.halfPoints != c.halfPoints)
        word("fs", p.halfPoints);
    if (p.bold != c.bold)
        p.bold ? word("b") : word("b", 0);
    if (p.italic != c.italic)
        p.italic ? word("i") : word("i", 0);
    if (p.strike != c.strike)
        p.strike ? word("strike") : word("strike", 0);
    if (p.underline != c.underline) {
        switch (p.underline) {
        case QTextCharFormat::NoUnderline:
            word("ulnone");
            break;
        case QTextCharFormat::DotLine:
            word("uld");
            break;
        case QTextCharFormat::DashUnderline:
            word("uldash");
            break;
        case QTextCharFormat::DashDotLine:
            word("uldashd");
            break;
        case QTextCharFormat::DashDotDotLine:
            word("uldashdd");
            break;
        case QTextCharFormat::WaveUnderline:
            word("ulwave");
            break;
        default:
            word("ul");
            break;
        }
    }
    if (p.colour != c.colour)
        word("cf", p.colour);
    if (p.background != c.background)
        word("highlight", p.background);
    if (p.vertical != c.vertical)
        word(p.vertical == 1 ? "super" : p.vertical == 2 ? "sub" : "nosupersub");
    if (p.caps != c.caps)
        p.caps ? word("caps") : word("caps", 0);
    c = p;
}

void Writer::picture(const QTextImageFormat &f)
{
    // An image that cannot be found, or that cannot be encoded as PNG, writes nothing at all.
    const QImage image = RtfImageOf(doc_, f.name());
    if (image.isNull())
        return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return;
    double width = f.width();
    double height = f.height();
    // With no size set, the image's own pixels are used; with one side set, the other follows the
    // image's aspect: width 200 on a 400×300 image gives height 150. qMax keeps a zero-sized image
    // from dividing by zero.
    if (width <= 0 && height <= 0) {
        width = image.width();
        height = image.height();
    } else if (width <= 0) {
        width = height * image.width() / qMax(1, image.height());
    } else if (height <= 0) {
        height = width * image.height() / qMax(1, image.width());
    }
    out_.append("{\\pict\\pngblip");
    // \picw and \pich are in image pixels, while the goal sizes are in twips.
    out_.append("\\picw" + QByteArray::number(image.width()));
    out_.append("\\pich" + QByteArray::number(image.height()));
    out_.append("\\picwgoal" + QByteArray::number(Twips(width)));
    out_.append("\\pichgoal" + QByteArray::number(Twips(height)));
    out_.append('\n');
    const QByteArray hex = png.toHex();
    // The hex is broken into lines of 128 characters, that is, 64 bytes each.
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        out_.append(hex.mid(i, 128));
        out_.append('\n');
    }
    out_.append('}');
    needSpace_ = false;
}

void Writer::keptPicture(const QTextCharFormat &f)
{
    // Writes the stored picture bytes with their stored kind. The sizes list holds width, height,
    // goal width, goal height and the metafile's mapping mode at indexes 0 to 4; a missing or
    // negative entry is written as 0.
    const QByteArray data = f.property(kRtfPictureDataProperty).toByteArray();
    const QList<int> sizes = f.property(kRtfPictureSizesProperty).value<QList<int>>();
    const auto size = [&sizes](int i) { return QByteArray::number(qMax(0, sizes.value(i))); };
    out_.append("{\\pict");
    switch (RtfPictureKind(f.intProperty(kRtfPictureKindProperty))) {
    case RtfPictureKind::Png:
        out_.append("\\pngblip");
        break;
    case RtfPictureKind::Jpeg:
        out_.append("\\jpegblip");
        break;
    case RtfPictureKind::Dib:
        out_.append("\\dibitmap0");
        break;
    case RtfPictureKind::Wmf:
        // A metafile's mapping mode is written when it is positive, and 8 otherwise.
        out_.append("\\wmetafile" + (sizes.value(4) > 0 ? size(4) : QByteArray("8")));
        break;
    case RtfPictureKind::Emf:
        out_.append("\\emfblip");
        break;
    case RtfPictureKind::DeviceBitmap:
        out_.append("\\wbitmap0");
        break;
    // An unknown kind writes \pict with no format word.
    case RtfPictureKind::Unknown:
        break;
    }
    out_.append("\\picw" + size(0) + "\\pich" + size(1));
    // Goal sizes are written only when both are positive.
    if (sizes.value(2) > 0 && sizes.value(3) > 0)
        out_.append("\\picwgoal" + size(2) + "\\pichgoal" + size(3));
    out_.append('\n');
    const QByteArray hex = data.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        out_.append(hex.mid(i, 128));
        out_.append('\n');
    }
    out_.append('}');
    needSpace_ = false;
}

void Writer::placeholderText(const QTextCharFormat &f, const QString &s)
{
    // The placeholder of a picture that was not shown stands for the
    // picture: the picture is written in its place; text typed beside it
    // (which takes its format) stays text.
    const QString marks[] = { RtfPictureTooLargeText(), RtfPictureNotDrawnText() };
    // Each pass writes the text up to the earliest mark, then the kept picture in the mark's
    // place. "ab", a mark, then "c" writes "ab", the picture and "c"; every occurrence writes the
    // picture again.
    qsizetype from = 0;
    while (from < s.size()) {
        qsizetype at = -1;
        qsizetype length = 0;
        for (const QString &mark : marks) {
            const qsizetype i = s.indexOf(mark, from);
            if (i >= 0 && (at < 0 || i < at)) {
                at = i;
                length = mark.size();
            }
        }
        if (at < 0) {
            text(QStringView(s).mid(from));
            return;
        }
        text(QStringView(s).mid(from, at - from));
        keptPicture(f);
        from = at + length;
    }
}

const char *PnKind(QTextListFormat::Style style)
{
    // Decimal and every other style are written as \pndec; bullets never get here, because
    // listDefinition handles them separately.
    switch (style) {
    case QTextListFormat::ListLowerAlpha:
        return "pnlcltr";
    case QTextListFormat::ListUpperAlpha:
        return "pnucltr";
    case QTextListFormat::ListLowerRoman:
        return "pnlcrm";
    case QTextListFormat::ListUpperRoman:
        return "pnucrm";
    default:
        return "pndec";
    }
}

// A list that names no suffix shows Qt's default one, the full stop.
QString ListSuffix(const QTextListFormat &lf)
{
    return lf.hasProperty(QTextFormat::ListNumberSuffix) ? lf.numberSuffix() : QStringLiteral(".");
}

void Writer::listDefinition(QTextList *list)
{
    // Each list is written twice: as \pn for RichEdit 2.0 (WordPad), and as
    // \ls and \ilvl into the list table, which Word and LibreOffice read and
    // which keep levels and first numbers. Both are paragraph properties:
    // items that follow with the same ones leave them out.
    const QTextListFormat lf = list->format();
    // Qt's list indent 1 is level 0; indent 3 gives \pnlvl3 and \ilvl2. Levels past 8 are clamped.
    const int level = qBound(0, lf.indent() - 1, 8);
    out_.append("{\\*\\pn");
    if (level > 0)
        Put(out_, "\\pnlvl", QByteArray::number(level + 1));
    if (IsBulletStyle(lf.style())) {
        // A bullet is written as byte B7 in the Symbol font, set before the text.
        Put(out_, "\\pnlvlblt\\pnf", QByteArray::number(symbolFont_), "\\pnindent0{\\pntxtb\\'B7}}");
    } else {
        // Only the top level is marked as body numbering; deeper levels keep their \pnlvl.
        if (level == 0)
            out_.append("\\pnlvlbody");
        Put(out_, "\\pnf0\\pnindent0\\pnstart", QByteArray::number(ListStart(lf)), '\\', PnKind(lf.style()));
        if (!lf.numberPrefix().isEmpty()) {
            out_.append("{\\pntxtb ");
            // The space after \pntxtb ends the word, so the text that follows needs no second one.
            needSpace_ = false;
            text(lf.numberPrefix());
            out_.append('}');
        }
        out_.append("{\\pntxta ");
        needSpace_ = false;
        text(ListSuffix(lf));
        out_.append("}}");
    }
    needSpace_ = false;
    word("ls", listIds_.value(list));
    word("ilvl", level);
}

void Writer::listText(QTextList *list)
{
    // The item's bullet or number as text, for readers without lists.
    const QTextListFormat lf = list->format();
    // The post-increment counts this item, so a list starting at 3 numbers its third item 5; in
    // lower alpha with the default suffix that item reads "e.".
    const int number = ListStart(lf) + listItems_[list]++;
    if (IsBulletStyle(lf.style())) {
        Put(out_, "{\\pntext\\f", QByteArray::number(symbolFont_), "\\'B7\\tab}");
        needSpace_ = false;
        return;
    }
    out_.append("{\\pntext\\f0 ");
    needSpace_ = false;
    text(QString(lf.numberPrefix() + ItemNumber(lf.style(), number) + ListSuffix(lf)));
    word("tab");
    out_.append('}');
    needSpace_ = false;
}

void Writer::listLevels(const QTextListFormat &lf)
{
    // Readers take the look of an item from the level its \ilvl names:
    // every level up to the list's own looks like the list.
    const QByteArray nfc = QByteArray::number(NfcOf(lf.style()));
    // Qt's indent decides how many levels are written: between 1 and 9, all of them looking the
    // same.
    const int levels = qBound(1, lf.indent(), 9);
    // (Bullets count nothing: their lists all start at one.)
    const QByteArray start = QByteArray::number(IsBulletStyle(lf.style()) ? 1 : ListStart(lf));
    out_.append(levels == 1 ? "\\listsimple1" : "\\listsimple0");
    for (int level = 0; level < levels; ++level) {
        Put(out_, "{\\listlevel\\levelnfc", nfc, "\\levelnfcn", nfc,
            "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat", start);
        if (IsBulletStyle(lf.style())) {
            // Bullets are written as U+2022, with '?' as the fallback character.
            out_.append("{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}");
        } else {
            const QString prefix = lf.numberPrefix();
            const QString suffix = ListSuffix(lf);
            // The length byte counts prefix, one number placeholder and suffix in UTF-16 units:
            // prefix "(" and suffix ")" give \'03.
            const int length = int(qMin<qsizetype>(prefix.size() + 1 + suffix.size(), 255));
            Put(out_, "{\\leveltext\\'", QByteArray::number(length, 16).rightJustified(2, '0'));
            needSpace_ = false;
            text(prefix);
            // The placeholder is the level's own number; since level is at most 8, one hex digit
            // follows the 0.
            Put(out_, "\\'0", QByteArray::number(level));
            needSpace_ = false;
            text(suffix);
            // \levelnumbers gives the position of the placeholder, one past the prefix: \'02 for
            // prefix "(".
            out_.append(";}{\\levelnumbers\\'"
                + QByteArray::number(qMin<qsizetype>(prefix.size() + 1, 255), 16).rightJustified(2, '0') + ";}");
        }
        // Each level hangs 360 twips and indents 360 twips more than the one before: level 0 at
        // 360, level 2 at 1080.
        Put(out_, "\\fi-360\\li", QByteArray::number(360 * (level + 1)), "}");
    }
}

void Writer::listTable()
{
    if (lists_.isEmpty())
        return;
    // Each list of the document has its own \ls. Numbered lists are lists
    // of their own, numbered on their own; bulleted lists that look alike
    // share one definition, as they share no numbers. The paragraph's
    // \ilvl and indents place an item.
    out_.append("{\\*\\listtable\n");
    QHash<QByteArray, int> bulletDefinitions;
    QList<int> definitionOf;
    int definitions = 0;
    for (QTextList *list : qAsConst(lists_)) {
        const QTextListFormat lf = list->format();
        // The levels are written into out_ only so they can be compared; they are cut out again
        // and written later inside the \list entry.
        const qsizetype at = out_.size();
        listLevels(lf);
        const QByteArray levels = out_.mid(at);
        out_.truncate(at);
        if (IsBulletStyle(lf.style())) {
            // A bulleted list with the same levels as an earlier bulleted list reuses that list's
            // definition id. Bulleted A, numbered B, then bulleted C that looks like A give
            // definitions 1, 2 and 1.
            const auto found = bulletDefinitions.constFind(levels);
            if (found != bulletDefinitions.constEnd()) {
                definitionOf.append(*found);
                continue;
            }
            bulletDefinitions.insert(levels, definitions + 1);
        }
        const QByteArray id = QByteArray::number(++definitions);
        definitionOf.append(definitions);
        Put(out_, "{\\list\\listtemplateid", id, levels, "\\listid", id, "}\n");
    }
    out_.append("}\n{\\*\\listoverridetable");
    // definitionOf runs parallel to lists_, so override i + 1 is the \ls number that listIds_ gave
    // the list.
    for (int i = 0; i < lists_.size(); ++i) {
        Put(out_, "{\\listoverride\\listid", QByteArray::number(definitionOf.at(i)), "\\listoverridecount0\\ls",
            QByteArray::number(i + 1), "}");
    }
    out_.append("}\n");
    needSpace_ = false;
}

void Writer::flow(QTextFrame::iterator it, int depth)
{
    // Paragraphs and tables in their order; in a cell the last paragraph
    // ends with the cell's mark instead of \par.
    bool first = true;
    while (!it.atEnd()) {
        QTextFrame *child = it.currentFrame();
        const QTextBlock b = it.currentBlock();
        // The iterator moves on first, so atEnd below tells whether this block is the frame's
        // last.
        ++it;
        if (child) {
            if (auto *t = qobject_cast<QTextTable *>(child))
                table(t, depth + 1);
            else
                flow(child->begin(), depth);
            first = false;
            continue;
        }
        const bool last = it.atEnd();
        // Qt keeps an empty paragraph before a table that opens a document or
        // a cell; it is no paragraph of the text.
        const bool beforeTable = !last && qobject_cast<QTextTable *>(it.currentFrame());
        // Only an empty first block directly followed by a table is skipped; each cell's flow has
        // its own first block.
        if (first && beforeTable && b.length() <= 1) {
            first = false;
            continue;
        }
        first = false;
        // At depth 0 every block ends with \par; in a cell, only the last block ends with \cell or
        // \nestcell, and earlier blocks end with \par.
        block(b, depth, depth > 0 && last ? (depth == 1 ? "cell" : "nestcell") : "par");
    }
}

QByteArray Writer::rowDefinition(QTextTable *t, int depth) const
{
    // Each cell's right edge; columns without a fixed width share a page's
    // width (a cell's, in a nested table).
    const QList<QTextLength> widths = t->format().columnWidthConstraints();
    const int columns = t->columns();
    // Columns without a width share 9360 twips, divided among the columns and again by depth, with
    // 360 as the least: 4 columns give 2340 each at depth 1 and 1170 at depth 2.
    const int share = qMax(360, 9360 / qMax(1, columns) / depth);
    QByteArray def = "\\trowd\\trgaph108";
    int edge = 0;
    for (int c = 0; c < columns; ++c) {
        int width = share;
        // A fixed width is converted from pixels (100 pixels give 1500 twips); a percentage is
        // taken of the same shared width, so 25% gives 2340 at depth 1. Neither goes below 15
        // twips.
        if (c < widths.size() && widths.at(c).type() == QTextLength::FixedLength)
            width = qMax(15, Twips(widths.at(c).rawValue()));
        else if (c < widths.size() && widths.at(c).type() == QTextLength::PercentageLength)
            width = qMax(15, qRound(9360 / depth * widths.at(c).rawValue() / 100));
        // \cellx gives each cell's right edge, so the widths add up: 2340, 4680 and so on, up to a
        // cap.
        edge = qMin(edge + width, 31680 * 4);
        def += "\\cellx" + QByteArray::number(edge);
    }
    return def;
}

void Writer::table(QTextTable *t, int depth)
{
    // Cleared so that the first paragraph after the table writes its properties in full.
    lastParagraph_.clear();
    // Rows as Word writes them: the row's definition, its cells, \row; a
    // nested table's rows end with their definition, and a paragraph mark
    // for readers that do not nest tables.
    const QByteArray def = rowDefinition(t, depth);
    for (int r = 0; r < t->rows(); ++r) {
        if (depth == 1) {
            out_.append(def);
            // The definition ends in a number, so the text that follows needs a separating space.
            needSpace_ = true;
        }
        for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            // cellAt returns the spanning cell for a covered position, and that cell starts
            // somewhere else.
            if (cell.row() != r || cell.column() != c) {
                // Covered by a merged cell: an empty cell keeps the grid.
                word("pard");
                word("intbl");
                if (depth > 1)
                    word("itap", depth);
                word(depth == 1 ? "cell" : "nestcell");
                continue;
            }
            // The cell's blocks are written at the table's depth, so the cell's last block ends
            // with the cell mark.
            flow(cell.begin(), depth);
        }
        if (depth == 1)
            Put(out_, "\\row\n");
        else
            Put(out_, "{\\*\\nesttableprops", def, "\\nestrow}{\\nonesttables\\par}\n");
        // Both row endings end in a brace or a line feed, so no space is needed after them.
        needSpace_ = false;
    }
}

void Writer::block(const QTextBlock &b, int depth, const char *end)
{
    QTextList *list = b.textList();
    // Kept in case the property words written below are taken out again, since their removal has
    // to restore the space state.
    const bool spaceBefore = needSpace_;
    const qsizetype at = out_.size();
    word("pard");
    if (depth > 0)
        word("intbl");
    if (depth > 1)
        word("itap", depth);
    paragraphFormat(b.blockFormat(), list);
    if (list)
        listDefinition(list);
    // A paragraph of the body with the properties of the one before goes
    // on with them, as RichEdit writes the items of a list.
    const bool body = depth == 0 && qstrcmp(end, "par") == 0;
    // The comparison takes in the list definition as well, so consecutive items of one list at one
    // level write their properties only once.
    if (body && !lastParagraph_.isEmpty() && QByteArrayView(out_).sliced(at) == lastParagraph_) {
        out_.truncate(at);
        needSpace_ = spaceBefore;
    } else {
        // Only paragraphs of the body are remembered; a paragraph in a cell, or one ending in a
        // cell mark, clears the memory.
        lastParagraph_ = body ? out_.mid(at) : QByteArray();
    }
    // The item's number or bullet text is written even when its properties were left out.
    if (list)
        listText(list);
    blockText(b);
    word(end);
    out_.append('\n');
    needSpace_ = false;
}

void Writer::paragraphFormat(const QTextBlockFormat &bf, QTextList *list)
{
    const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask;
    // Left alignment writes nothing, because it is what \pard starts from.
    if (align & Qt::AlignHCenter)
        word("qc");
    else if (align & Qt::AlignJustify)
        word("qj");
    else if ((align & Qt::AlignRight) && !(align & Qt::AlignLeft))
        word("qr");
    // A list item adds 24 pixels per list indent and always hangs its first line by 360 twips: an
    // item at indent 2 with no margin gets \fi-360\li720.
    double left = bf.leftMargin() + bf.indent() * doc_.indentWidth();
    int first = Twips(bf.textIndent());
    if (list) {
        left += kRtfListIndentPixels * list->format().indent();
        first = -qRound(kRtfListIndentPixels * kTwipsPerPixel);
    }
    if (first != 0)
        word("fi", first);
    if (Twips(left) != 0)
        word("li", Twips(left));
    if (Twips(bf.rightMargin()) != 0)
        word("ri", Twips(bf.rightMargin()));
    if (Twips(bf.topMargin()) != 0)
        word("sb", Twips(bf.topMargin()));
    if (Twips(bf.bottomMargin()) != 0)
        word("sa", Twips(bf.bottomMargin()));
    lineSpacing(bf);
    // Each stop's type word comes before its \tx, the order in which the reader takes a pending
    // type.
    for (const QTextOption::Tab &tab : bf.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            word("tqr");
        else if (tab.type == QTextOption::CenterTab)
            word("tqc");
        else if (tab.type == QTextOption::DelimiterTab)
            word("tqdec");
        word("tx", Twips(tab.position));
    }
}

void Writer::lineSpacing(const QTextBlockFormat &bf)
{
    switch (bf.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // 100% is what a reader assumes, so nothing is written; 150% becomes \sl360\slmult1, a
        // multiple of 240.
        if (qRound(bf.lineHeight()) != 100) {
            word("sl", qRound(bf.lineHeight() * 240 / 100));
            word("slmult", 1);
        }
        break;
    case QTextBlockFormat::FixedHeight:
        // A negative \sl means exactly this height, and a positive one means at least this height.
        word("sl", -qMax(1, Twips(bf.lineHeight())));
        word("slmult", 0);
        break;
    case QTextBlockFormat::MinimumHeight:
        word("sl", qMax(1, Twips(bf.lineHeight())));
        word("slmult", 0);
        break;
    default:
        break;
    }
}

void Writer::blockText(const QTextBlock &b)
{
    // Each character of an image fragment is one image, so a fragment of length 2 writes the
    // picture twice.
    bool empty = true;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat f = fragment.charFormat();
        if (f.isImageFormat()) {
            for (int i = 0; i < fragment.length(); ++i)
                picture(f.toImageFormat());
            empty = false;
            continue;
        }
        switchTo(propsAt(fragment.charFormatIndex(), f));
        if (f.hasProperty(kRtfPictureDataProperty))
            placeholderText(f, fragment.text());
        else
            text(fragment.text());
        empty = false;
    }
    // An empty paragraph still takes the block's character format, so its paragraph mark keeps the
    // font and size.
    if (empty)
        switchTo(propsOf(b.charFormat()));
    if (current_.vertical != 0) {
        // Super- and subscript end with their paragraph: LibreOffice would
        // carry them into the next one.
        RunProps plain = current_;
        plain.vertical = 0;
        switchTo(plain);
    }
}

void Writer::header()
{
    // Written before the text: the text's fonts, colours and lists are all
    // known once the document has been looked through.
    out_.append("{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl");
    for (int i = 0; i < faces_.size(); ++i) {
        // The Symbol font gets character set 2 and every other font set 0; ';' is removed from
        // names because it ends a font entry.
        Put(out_, "{\\f", QByteArray::number(i), i == symbolFont_ ? "\\fnil\\fcharset2 " : "\\fnil\\fcharset0 ");
        needSpace_ = false;
        QString face = faces_.at(i);
        face.remove(QLatin1Char(';'));
        text(face);
        out_.append(";}");
    }
    // The leading ';' is the empty entry 0, which lines up with the 1-based numbers from
    // colourIndex.
    out_.append("}\n{\\colortbl ;");
    for (const QColor &c : colours_) {
        Put(out_, "\\red", QByteArray::number(c.red()), "\\green", QByteArray::number(c.green()), "\\blue",
            QByteArray::number(c.blue()), ';');
    }
    out_.append("}\n");
    listTable();
    const int deftab = qRound(doc_.defaultTextOption().tabStopDistance() * kTwipsPerPixel);
    Put(out_, "\\viewkind4\\uc1\\deftab", QByteArray::number(qBound(15, deftab, 31680)), '\n');
    needSpace_ = false;
}

QByteArray Writer::run()
{
    const QFont font = doc_.defaultFont();
    // Face order: the first of the font's families, then its family, then Arial. Size order:
    // points, then pixels at 0.75 points each, then 10.
    defaultFace_ = font.families().value(0, font.family());
    if (defaultFace_.isEmpty())
        defaultFace_ = QStringLiteral("Arial");
    defaultPoints_ = font.pointSizeF() > 0 ? font.pointSizeF() : (font.pixelSize() > 0 ? font.pixelSize() * 0.75 : 10);
    // collect has to run before header, because the tables header writes are filled by collect.
    collect();
    // About what the text takes once written, so that the output grows in
    // place.
    out_.reserve(qMin<qsizetype>(qsizetype(doc_.characterCount()) * 3 + 4096, qsizetype(1) << 28));
    header();
    // The state every reader starts from: \deff0 at 12 points.
    current_ = RunProps();
    flow(doc_.rootFrame()->begin(), 0);
    // No line end after the closing brace: the note store appends its own
    // blank and line feed to the rich text.
    out_.append('}');
    return out_;
}

} // namespace

QByteArray RtfWriter::Write(const QTextDocument &doc)
{
    // Each call uses a new Writer, so no tables or list counts carry over from one document to the
    // next.
    Writer writer(doc);
    return writer.run();
}

QByteArray RtfWriter::WriteSelection(const QTextCursor &cursor)
{
    const QTextDocument *source = cursor.document();
    // The scratch document copies the settings the Writer reads from a document: default font,
    // indent width and text options, which includes the default tab distance. Without a source
    // document it keeps Qt's defaults.
    QTextDocument scratch;
    if (source) {
        scratch.setDefaultFont(source->defaultFont());
        scratch.setIndentWidth(source->indentWidth());
        scratch.setDefaultTextOption(source->defaultTextOption());
    }
    QTextCursor(&scratch).insertFragment(cursor.selection());
    // Runs only after the fragment has been inserted, and gets both the source and the scratch
    // document.
    if (source)
        CopyRtfImages(*source, &scratch);
    return Write(scratch);
}

} // namespace corvane
