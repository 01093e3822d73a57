#include "richtext/RtfReaderImpl.h"

#include "richtext/RtfImages.h"
#include "richtext/RtfProperties.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfUnits.h"
#include "richtext/RtfWords.h"

#include <QImageReader>

#include <algorithm>
#include <utility>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

// The document the reader builds: runs of text in their formats, paragraphs,
// lists and pictures.

namespace corvane::rtf {

QTextCharFormat Reader::charFormat(const CharState &c)
{
    // Text switches among a few formats: the last ones made are kept.
    for (const auto &made : qAsConst(formatCache_)) {
        if (made.first == c)
            return made.second;
    }
    QTextCharFormat f;
    const QStringList families = familiesOf(c.font >= 0 ? c.font : defaultFont_);
    if (!families.isEmpty())
        f.setFontFamilies(families);
    f.setFontPointSize(c.halfPoints / 2.0);
    f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.italic);
    f.setFontStrikeOut(c.strike);
    f.setUnderlineStyle(c.underline);
    if (c.caps)
        f.setFontCapitalization(QFont::AllUppercase);
    const QColor fg = colourAt(c.colour);
    if (fg.isValid())
        f.setForeground(fg);
    const QColor bg = colourAt(c.background);
    if (bg.isValid())
        f.setBackground(bg);
    if (c.vertical == 1)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (c.vertical == 2)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (formatCache_.size() >= 16)
        formatCache_.removeFirst();
    formatCache_.append({ c, f });
    return f;
}

QTextBlockFormat Reader::blockFormat(const ParaState &p, const QTextListFormat *list) const
{
    QTextBlockFormat f;
    static const Qt::Alignment kAlign[] = { Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify };
    f.setAlignment(kAlign[p.align]);
    f.setRightMargin(p.right / kTwipsPerPixel);
    f.setTopMargin(p.before / kTwipsPerPixel);
    f.setBottomMargin(p.after / kTwipsPerPixel);
    if (list) {
        // The list's own indent stands for the hanging bullet or number.
        const double indent = kRtfListIndentPixels * list->indent();
        f.setLeftMargin(qMax(0.0, p.left / kTwipsPerPixel - indent));
    } else {
        f.setLeftMargin(p.left / kTwipsPerPixel);
        f.setTextIndent(p.first / kTwipsPerPixel);
    }
    if (p.lineSpacing > 0 && p.lineMultiple)
        f.setLineHeight(p.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (p.lineSpacing > 0)
        f.setLineHeight(p.lineSpacing / kTwipsPerPixel, QTextBlockFormat::MinimumHeight);
    else if (p.lineSpacing < 0)
        f.setLineHeight(-p.lineSpacing / kTwipsPerPixel, QTextBlockFormat::FixedHeight);
    if (!p.tabs.isEmpty())
        f.setTabPositions(p.tabs);
    return f;
}

void Reader::appendBytes(const char *bytes, qsizetype size)
{
    const CharState &c = top().chr;
    if (size <= 0 || c.hidden)
        return;
    QString s;
    decoder_.setCodePage(codePageOf(c));
    decoder_.decode(bytes, size, &s);
    appendText(s);
}

void Reader::appendText(const QString &s)
{
    const CharState &c = top().chr;
    if (s.isEmpty() || c.hidden)
        return;
    if (needsPlacing())
        placeAtDepth(top().para.tableDepth());
    if (!havePending_ || !(c == pendingState_)) {
        const QTextCharFormat f = charFormat(c);
        if (!havePending_ || f != pendingFormat_) {
            flushText();
            pendingFormat_ = f;
        }
        pendingState_ = c;
        havePending_ = true;
    }
    pendingText_.append(s);
    blockHasContent_ = true;
}

void Reader::flushText()
{
    if (pendingText_.isEmpty())
        return;
    cursor_.insertText(pendingText_, pendingFormat_);
    pendingText_.clear();
}

namespace {

// Qt renumbers every item of a list whenever one is added, so a list grows in
// quadratic time. Long lists are therefore built of parts that look and
// number as one: bullets in parts of this many items...
constexpr int kBulletListPart = 64;
// ...and numbered lists, whose parts begin at the next number, in larger ones.
constexpr int kNumberedListPart = 1000;

bool IsBullet(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
        || style == QTextListFormat::ListSquare;
}

} // namespace

void Reader::addToList(const ListRef &ref, const QTextListFormat &format, QTextBlockFormat blockFormat)
{
    // A list is known by its \ls (whose numbers run on through the document)
    // or by the run of \pn paragraphs it is made of; each of its levels
    // numbers on until an item of a higher level restarts it.
    const qint64 family = ref.fromPn ? -1 - qint64(pnRun_) : qint64(ref.ls);
    const int level = std::clamp(ref.level, 0, 8);
    // Bullets show no number: a bulleted sub-list goes on in the same Qt
    // list after its parent's next item, which saves making thousands.
    for (int deeper = level + 1; deeper < 9; ++deeper) {
        const auto found = openLists_.find(family * 16 + deeper);
        if (found != openLists_.end() && !IsBullet(found->style))
            openLists_.erase(found);
    }
    OpenList &open = openLists_[family * 16 + level];
    const QTextListFormat::Style style = format.style();
    const int start = format.hasProperty(kRtfListStartProperty) ? format.intProperty(kRtfListStartProperty) : 1;
    const bool same = open.list && open.style == style && open.prefix == format.numberPrefix()
        && open.suffix == format.numberSuffix();
    if (same && open.count < (IsBullet(style) ? kBulletListPart : kNumberedListPart)) {
        // The paragraph's format and its place in the list, set at once.
        blockFormat.setObjectIndex(open.list->objectIndex());
        cursor_.mergeBlockFormat(blockFormat);
        ++open.count;
        return;
    }
    QTextListFormat f = format;
    int first = start;
    if (same && !IsBullet(style)) {
        first = open.start + open.count;
        if (first != 1)
            f.setProperty(kRtfListStartProperty, first);
    }
    cursor_.setBlockFormat(blockFormat);
    open.list = cursor_.createList(f);
    open.count = 1;
    open.start = first;
    open.style = style;
    open.prefix = format.numberPrefix();
    open.suffix = format.numberSuffix();
}

const Reader::MadeParagraph &Reader::madeParagraph(const ParaState &p)
{
    // Paragraphs come in a few looks: the last ones made are kept.
    for (const MadeParagraph &made : qAsConst(paragraphCache_)) {
        if (made.para.looksLike(p))
            return made;
    }
    MadeParagraph made;
    made.para = p;
    made.inList = p.list.active && resolveList(p.list, &made.list);
    made.block = blockFormat(p, made.inList ? &made.list : nullptr);
    if (paragraphCache_.size() >= 16)
        paragraphCache_.removeFirst();
    paragraphCache_.append(made);
    return paragraphCache_.last();
}

void Reader::placeParagraph(const ParaState &p, const CharState &c)
{
    const MadeParagraph &made = madeParagraph(p);
    const bool inList = made.inList;
    if (inList)
        addToList(p.list, made.list, made.block);
    else
        cursor_.setBlockFormat(made.block);
    // The paragraph's own character format matters only while it is empty.
    if (!blockHasContent_)
        cursor_.setBlockCharFormat(charFormat(c));
    if (!inList && (!p.list.active || p.list.fromPn)) {
        // A paragraph outside the list ends a run of \pn paragraphs.
        ++pnRun_;
    }
}

void Reader::endParagraph()
{
    if (needsPlacing())
        placeAtDepth(top().para.tableDepth());
    emptyRun_ = blockHasContent_ ? 0 : emptyRun_ + 1;
    if (emptyRun_ > kMaxEmptyParagraphs && tables_.isEmpty() && !top().para.list.active && notes_.isEmpty()) {
        // Qt spends about a hundred bytes on every paragraph: a long run of
        // empty ones (a file made to fill memory) goes on as line breaks,
        // which look the same and take two bytes each.
        appendText(QString(QChar::LineSeparator));
        blockHasContent_ = false;
        sawPar_ = true;
        return;
    }
    flushText();
    decoder_.reset();
    placeParagraph(top().para, top().chr);
    cursor_.insertBlock(QTextBlockFormat(), QTextCharFormat());
    blockHasContent_ = false;
    sawPar_ = true;
    placeNotes();
}

void Reader::placeNotes()
{
    // Footnotes and text boxes follow the paragraph that holds them, each as
    // paragraphs of plain text.
    if (notes_.isEmpty())
        return;
    const QStringList notes = std::exchange(notes_, {});
    QTextCharFormat plain = charFormat(CharState {});
    for (const QString &note : notes) {
        const QStringList lines = note.split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            if (line.trimmed().isEmpty())
                continue;
            cursor_.insertText(line.trimmed(), plain);
            cursor_.setBlockCharFormat(plain);
            cursor_.insertBlock(QTextBlockFormat(), QTextCharFormat());
        }
    }
}

void Reader::insertPicturePlaceholder(const QString &text)
{
    // The picture stays in the note, shown as a placeholder and written back
    // as it came.
    if (needsPlacing())
        placeAtDepth(top().para.tableDepth());
    flushText();
    QTextCharFormat f = charFormat(top().chr);
    f.setProperty(kRtfPictureKindProperty, int(pict_.kind));
    f.setProperty(kRtfPictureDataProperty, pict_.data);
    f.setProperty(kRtfPictureSizesProperty,
        QVariant::fromValue(QList<int> { pict_.picw, pict_.pich, pict_.goalw, pict_.goalh, pict_.wmfMode }));
    f.setForeground(QColor(128, 128, 128));
    cursor_.insertText(text, f);
    havePending_ = false;
    blockHasContent_ = true;
}

void Reader::insertPicture()
{
    const bool vector = pict_.kind == RtfPictureKind::Wmf || pict_.kind == RtfPictureKind::Emf;
    // Pictures of one document share a memory budget; the size is read from
    // the picture's header before anything is decoded.
    const QSize pixels = RtfPictureSize(pict_.kind, pict_.data);
    const qint64 need = pixels.isValid() ? qint64(pixels.width()) * pixels.height() * 4 : 0;
    const bool oversized
        = pixels.isValid() && (pixels.width() > kRtfMaxPictureSide || pixels.height() > kRtfMaxPictureSide);
    if (oversized || need > kRtfPictureMemoryBudget - pictureMemory_) {
        insertPicturePlaceholder(RtfPictureTooLargeText());
        pict_.data.clear();
        return;
    }
    const QImage image = DecodeRtfPicture(pict_.kind, pict_.data, kRtfPictureMemoryBudget - pictureMemory_);
    if (image.isNull()) {
        if (vector && !pict_.data.isEmpty())
            insertPicturePlaceholder(RtfPictureNotDrawnText());
        pict_.data.clear();
        return;
    }
    pictureMemory_ += image.sizeInBytes();
    pict_.data.clear();
    QSizeF size;
    if (pict_.goalw > 0 && pict_.goalh > 0) {
        size = QSizeF(pict_.goalw / kTwipsPerPixel, pict_.goalh / kTwipsPerPixel);
    } else if (vector && pict_.picw > 0 && pict_.pich > 0) {
        // Metafile extents are in hundredths of a millimetre.
        size = QSizeF(pict_.picw * 96.0 / 2540.0, pict_.pich * 96.0 / 2540.0);
    } else {
        size = image.size();
    }
    size = QSizeF(size.width() * pict_.scalex / 100.0, size.height() * pict_.scaley / 100.0);
    if (needsPlacing())
        placeAtDepth(top().para.tableDepth());
    flushText();
    QTextImageFormat format;
    format.setName(AddRtfImage(doc_, image));
    format.setWidth(qRound(size.width() * 100) / 100.0);
    format.setHeight(qRound(size.height() * 100) / 100.0);
    cursor_.insertImage(format);
    blockHasContent_ = true;
}

void Reader::finish()
{
    flushText();
    if (!tables_.isEmpty()) {
        // A table left open by a truncated file ends with it.
        while (!tables_.isEmpty())
            closeTable();
        sawPar_ = true;
    }
    if (blockHasContent_ || !sawPar_) {
        placeParagraph(stack_.isEmpty() ? outermost_.para : stack_.last().para,
            stack_.isEmpty() ? outermost_.chr : stack_.last().chr);
        if (!notes_.isEmpty()) {
            cursor_.insertBlock(QTextBlockFormat(), QTextCharFormat());
            placeNotes();
            cursor_.movePosition(QTextCursor::End);
            cursor_.deletePreviousChar();
        }
    } else if (doc_->blockCount() > 1) {
        // A closing \par ends the last paragraph rather than opening a new
        // one: RichEdit, Word and LibreOffice all end their text that way.
        // (The paragraph after a table is the table's own.)
        cursor_.movePosition(QTextCursor::End);
        if (doc_->characterAt(cursor_.position() - 1) == QChar::ParagraphSeparator)
            cursor_.deletePreviousChar();
    }
    cursor_.endEditBlock();
}

} // namespace corvane::rtf
