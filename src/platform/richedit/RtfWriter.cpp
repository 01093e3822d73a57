#include "platform/richedit/RtfWriter.h"

#include "platform/richedit/RtfImages.h"
#include "platform/richedit/RtfUnits.h"
#include "platform/richedit/Windows1252.h"

#include <QBuffer>
#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextList>

namespace corvane {

namespace {

// One run's properties in rich text terms: font and colour are table indices, size is in half
// points, and vertical is 0 normal, 1 superscript, 2 subscript. The defaults double as the state
// before the first run.
struct RunProps
{
    int font = 0;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    int colour = 0;
    int background = 0;
    int vertical = 0;
};

int Twips(double pixels)
{
    return qRound(pixels * kTwipsPerPixel);
}

bool IsBulletStyle(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
        || style == QTextListFormat::ListSquare;
}

// The first family wins; an empty list or empty first name falls back to the document's face.
QString FaceOf(const QTextCharFormat &f, const QString &fallback)
{
    const QStringList families = f.property(QTextFormat::FontFamilies).toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return fallback;
}

class Writer
{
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
    void switchTo(const RunProps &p);
    void word(const char *w);
    void word(const char *w, int value);
    void text(QStringView s);
    void block(const QTextBlock &b);
    void listPrefix(const QTextBlock &b, QTextList *list);
    void picture(const QTextImageFormat &f);
    void header();

    const QTextDocument &doc_;
    QByteArray out_;
    // Set after a control word so the next plain character is preceded by the space that ends the
    // word; escapes and line ends clear it because they delimit on their own.
    bool needSpace_ = false;
    QString defaultFace_;
    double defaultPoints_ = 12;
    QStringList faces_;
    QList<QColor> colours_;
    // -1 while no bullet list exists; otherwise collect sets it to the Symbol face's index, which
    // header marks with \fcharset2.
    int symbolFont_ = -1;
    RunProps current_;
};

int Writer::fontIndex(const QString &face)
{
    const int i = faces_.indexOf(face);
    if (i >= 0)
        return i;
    faces_.append(face);
    return int(faces_.size()) - 1;
}

int Writer::colourIndex(const QBrush &brush, bool background)
{
    Q_UNUSED(background);
    // 0 is the empty leading entry of the colour table, the automatic colour, so real colours
    // number from 1. Alpha is dropped, so colours differing only in alpha share an entry; the
    // background flag does not change the numbering.
    if (brush.style() == Qt::NoBrush)
        return 0;
    const QColor c = brush.color().toRgb();
    const QColor opaque(c.red(), c.green(), c.blue());
    const int i = int(colours_.indexOf(opaque));
    if (i >= 0)
        return i + 1;
    colours_.append(opaque);
    return int(colours_.size());
}

RunProps Writer::propsOf(const QTextCharFormat &f)
{
    RunProps p;
    p.font = fontIndex(FaceOf(f, defaultFace_));
    double points = defaultPoints_;
    // A pixel size counts three quarters of a point per pixel, so 16 pixels becomes 12 points; the
    // result in half points is bounded 2..3276, so 10.5 points gives 21.
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        points = f.fontPointSize();
    else if (f.hasProperty(QTextFormat::FontPixelSize) && f.intProperty(QTextFormat::FontPixelSize) > 0)
        points = f.intProperty(QTextFormat::FontPixelSize) * 0.75;
    p.halfPoints = qBound(2, qRound(points * 2), 3276);
    // Without an explicit weight or italic flag a run inherits the document's default font, so a
    // bold default font makes unmarked runs bold.
    p.bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold
                                                    : doc_.defaultFont().weight() >= QFont::DemiBold;
    p.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : doc_.defaultFont().italic();
    p.strike = f.fontStrikeOut();
    p.underline = f.underlineStyle();
    // fontUnderline can be set with no underline style; it is written as a single underline.
    if (p.underline == QTextCharFormat::NoUnderline && f.fontUnderline())
        p.underline = QTextCharFormat::SingleUnderline;
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        p.colour = colourIndex(f.foreground(), false);
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        p.background = colourIndex(f.background(), true);
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        p.vertical = 1;
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        p.vertical = 2;
    return p;
}

void Writer::collect()
{
    // Registering the default face first makes it font 0, the one \deff0 names.
    fontIndex(defaultFace_);
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
        if (QTextList *list = b.textList()) {
            // -2 only marks that a bullet list was seen; Symbol is added after the loop so it
            // takes no index ahead of a text face.
            if (IsBulletStyle(list->format().style()) && symbolFont_ < 0)
                symbolFont_ = -2; // placed after the text faces
        }
        // The tables list what the text uses, in the order it uses them; a
        // paragraph's own format is written only for an empty paragraph.
        if (b.length() <= 1)
            propsOf(b.charFormat());
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            // propsOf is called here only to register the run's font and colours; images are
            // skipped because block writes them as pictures.
            if (!it.fragment().charFormat().isImageFormat())
                propsOf(it.fragment().charFormat());
        }
    }
    if (symbolFont_ == -2)
        symbolFont_ = fontIndex(QStringLiteral("Symbol"));
}

void Writer::word(const char *w)
{
    out_.append('\\');
    out_.append(w);
    needSpace_ = true;
}

void Writer::word(const char *w, int value)
{
    out_.append('\\');
    out_.append(w);
    out_.append(QByteArray::number(value));
    needSpace_ = true;
}

void Writer::text(QStringView s)
{
    for (const QChar ch : s) {
        const char16_t u = ch.unicode();
        // The three characters with meaning in rich text are backslash-escaped; the escape ends
        // any preceding control word by itself.
        if (u == '\\' || u == '{' || u == '}') {
            out_.append('\\');
            out_.append(char(u));
            needSpace_ = false;
        } else if (u == '\t') {
            word("tab");
        } else if (u == QChar::LineSeparator || u == QChar::ParagraphSeparator || u == '\n') {
            // Line and paragraph separators within a block become \line, a break that stays inside
            // the paragraph.
            word("line");
        } else if (u >= 0x20 && u < 0x7F) {
            // A space ends the preceding control word: \b followed by x would otherwise read as
            // the word \bx.
            if (needSpace_)
                out_.append(' ');
            needSpace_ = false;
            out_.append(char(u));
        } else if (u < 0x20 || u == QChar::ObjectReplacementCharacter || u == 0x7F) {
            // Other control characters and the object replacement character, which marks an image
            // that block writes separately, produce no output.
            continue;
        } else {
            const int b = UnicodeToWindows1252(ch);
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
    // Only changed properties are written, which holds only while current_ matches the reader's
    // state; \pard leaves character formatting alone, and the \pntext groups of list prefixes are
    // closed by a brace, so neither disturbs it.
    RunProps &c = current_;
    if (p.font != c.font)
        word("f", p.font);
    if (p.halfPoints != c.halfPoints)
        word("fs", p.halfPoints);
    // \b0 turns bold off; italic and strike follow the same pattern.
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
    c = p;
}

void Writer::picture(const QTextImageFormat &f)
{
    // An image that cannot be found or saved as PNG is dropped with no output; every picture is
    // written as PNG, whatever its source.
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
    // Sizes come from the format in pixels, a missing one derived from the image's aspect: a
    // 200x100 image with width 50 and no height gets height 25; with neither, the image's own size
    // is used. qMax guards a zero dimension.
    if (width <= 0 && height <= 0) {
        width = image.width();
        height = image.height();
    } else if (width <= 0) {
        width = height * image.width() / qMax(1, image.height());
    } else if (height <= 0) {
        height = width * image.height() / qMax(1, image.width());
    }
    out_.append("{\\pict\\pngblip");
    out_.append("\\picw" + QByteArray::number(image.width()));
    out_.append("\\pich" + QByteArray::number(image.height()));
    out_.append("\\picwgoal" + QByteArray::number(Twips(width)));
    out_.append("\\pichgoal" + QByteArray::number(Twips(height)));
    out_.append('\n');
    const QByteArray hex = png.toHex();
    // The PNG bytes go out as hex in lines of 128 characters, 64 bytes each.
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        out_.append(hex.mid(i, 128));
        out_.append('\n');
    }
    out_.append('}');
    needSpace_ = false;
}

void Writer::listPrefix(const QTextBlock &b, QTextList *list)
{
    const QTextListFormat lf = list->format();
    // Every bullet list uses the same bullet character in the Symbol face. \pntext holds the
    // visible marker for readers that ignore \pn, and the starred \pn group describes the list for
    // readers that understand it.
    if (IsBulletStyle(lf.style())) {
        out_.append("{\\pntext\\f" + QByteArray::number(symbolFont_) + "\\'B7\\tab}");
        out_.append("{\\*\\pn\\pnlvlblt\\pnf" + QByteArray::number(symbolFont_)
                    + "\\pnindent0{\\pntxtb\\'B7}}");
        needSpace_ = false;
        return;
    }
    const char *kind = "pndec";
    switch (lf.style()) {
    case QTextListFormat::ListLowerAlpha:
        kind = "pnlcltr";
        break;
    case QTextListFormat::ListUpperAlpha:
        kind = "pnucltr";
        break;
    case QTextListFormat::ListLowerRoman:
        kind = "pnlcrm";
        break;
    case QTextListFormat::ListUpperRoman:
        kind = "pnucrm";
        break;
    default:
        break;
    }
    // For numbered lists \pntext carries Qt's own item text, such as "3.", while the \pn group
    // always states \pnstart1.
    out_.append("{\\pntext\\f0 ");
    needSpace_ = false;
    text(list->itemText(b));
    word("tab");
    out_.append('}');
    out_.append(QByteArray("{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\") + kind);
    out_.append("{\\pntxtb ");
    needSpace_ = false;
    text(lf.numberPrefix());
    out_.append("}{\\pntxta ");
    needSpace_ = false;
    // A list that names no suffix shows Qt's default one, the full stop.
    text(lf.hasProperty(QTextFormat::ListNumberSuffix) ? lf.numberSuffix() : QStringLiteral("."));
    out_.append("}}");
    needSpace_ = false;
}

void Writer::block(const QTextBlock &b)
{
    const QTextBlockFormat bf = b.blockFormat();
    QTextList *list = b.textList();
    // \pard resets paragraph properties, so only non-default ones need to follow.
    word("pard");
    // Centre is tested first, then justify; right is written only when left is not also set, and
    // anything else stays left aligned.
    const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        word("qc");
    else if (align & Qt::AlignJustify)
        word("qj");
    else if ((align & Qt::AlignRight) && !(align & Qt::AlignLeft))
        word("qr");
    // In pixels: the block's margin plus its indent steps times the document's indent width.
    double left = bf.leftMargin() + bf.indent() * doc_.indentWidth();
    int first = Twips(bf.textIndent());
    if (list) {
        // A list item is indented a further kRtfListIndentPixels per list indent and given a
        // hanging first line of that width, so the marker sits in the hang before the \tab of
        // listPrefix.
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
    for (const QTextOption::Tab &tab : bf.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            word("tqr");
        else if (tab.type == QTextOption::CenterTab)
            word("tqc");
        else if (tab.type == QTextOption::DelimiterTab)
            word("tqdec");
        word("tx", Twips(tab.position));
    }
    if (list)
        listPrefix(b, list);

    bool empty = true;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat f = fragment.charFormat();
        if (f.isImageFormat()) {
            // Identical adjacent images share one fragment, one character each, so the picture is
            // written once per character.
            for (int i = 0; i < fragment.length(); ++i)
                picture(f.toImageFormat());
            empty = false;
            continue;
        }
        switchTo(propsOf(f));
        text(fragment.text());
        empty = false;
    }
    // An empty paragraph has no runs, so its block character format is applied to keep its font
    // and size.
    if (empty)
        switchTo(propsOf(b.charFormat()));
    word("par");
    // The line feed is not text; it ends the \par word, so needSpace_ can be cleared.
    out_.append('\n');
    needSpace_ = false;
}

void Writer::header()
{
    // Built after the body and prepended; faces and colours appear in the order registered, so
    // index i in the body names entry i here.
    QByteArray head = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl";
    for (int i = 0; i < faces_.size(); ++i) {
        head.append("{\\f" + QByteArray::number(i));
        head.append(i == symbolFont_ ? "\\fnil\\fcharset2 " : "\\fnil\\fcharset0 ");
        // out_ is swapped out so text() escapes the face name into an empty buffer, then swapped
        // back with the body intact.
        QByteArray saved;
        saved.swap(out_);
        needSpace_ = false;
        QString face = faces_.at(i);
        // A semicolon ends a font-table entry, so it is removed from the name.
        face.remove(QLatin1Char(';'));
        text(face);
        saved.swap(out_);
        head.append(saved);
        head.append(";}");
    }
    // The leading semicolon is the empty entry 0 that colourIndex reserves.
    head.append("}\n{\\colortbl ;");
    for (const QColor &c : colours_) {
        head.append("\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue"
                    + QByteArray::number(c.blue()) + ';');
    }
    head.append("}\n");
    const int deftab = qRound(doc_.defaultTextOption().tabStopDistance() * kTwipsPerPixel);
    // The default tab width is bounded to 15..31680 twips.
    head.append("\\viewkind4\\uc1\\deftab" + QByteArray::number(qBound(15, deftab, 31680)) + '\n');
    out_.prepend(head);
}

QByteArray Writer::run()
{
    const QFont font = doc_.defaultFont();
    // The face falls back from the first family to family() and then to Arial; the size from
    // points to three quarters of the pixel size, then 10 points.
    defaultFace_ = font.families().value(0, font.family());
    if (defaultFace_.isEmpty())
        defaultFace_ = QStringLiteral("Arial");
    defaultPoints_ = font.pointSizeF() > 0 ? font.pointSizeF() : (font.pixelSize() > 0 ? font.pixelSize() * 0.75 : 10);
    collect();
    // The state every reader starts from: \deff0 at 12 points.
    current_ = RunProps();
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next())
        block(b);
    header();
    // No line end after the closing brace: the note store appends its own
    // blank and line feed to the rich text.
    out_.append('}');
    return out_;
}

} // namespace

QByteArray RtfWriter::Write(const QTextDocument &doc)
{
    Writer writer(doc);
    return writer.run();
}

QByteArray RtfWriter::WriteSelection(const QTextCursor &cursor)
{
    const QTextDocument *source = cursor.document();
    // The scratch document takes the source's default font, indent width and text option, so
    // sizes, indents and tabs measure as in the source.
    QTextDocument scratch;
    if (source) {
        scratch.setDefaultFont(source->defaultFont());
        scratch.setIndentWidth(source->indentWidth());
        scratch.setDefaultTextOption(source->defaultTextOption());
    }
    QTextCursor(&scratch).insertFragment(cursor.selection());
    // Images are copied across before writing, since picture() looks them up in the document being
    // written.
    if (source)
        CopyRtfImages(*source, &scratch);
    return Write(scratch);
}

} // namespace corvane
