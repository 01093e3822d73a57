/*
 * Turns parser state into document content: character states become QTextCharFormats buffered into
 * runs, paragraph states become block formats and list membership when a paragraph ends, and
 * pictures are decoded, sized and inserted as named images. endParagraph, insertPicture and finish
 * each flush the pending run first, so text lands in its own block and before any picture.
 * finish() formats an unended last paragraph or removes the empty block a trailing \par leaves.
 */
#include "platform/richedit/RtfReaderImpl.h"

#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfUnits.h"
#include "platform/richedit/RtfWords.h"
#include "platform/richedit/RtfImages.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

// The document the reader builds: runs of text in their formats, paragraphs,
// lists and pictures.

namespace corvane::rtf {

// For example, halfPoints 24 gives 12 pt. An unset font falls back to \deff, and colour index 0 or
// an index out of range leaves the colour unset.
QTextCharFormat Reader::charFormat(const CharState &c)
{
    QTextCharFormat f;
    const int fontNumber = c.font >= 0 ? c.font : defaultFont_;
    const auto face = fonts_.constFind(fontNumber);
    if (face != fonts_.constEnd())
        f.setFontFamilies(FontFamiliesForFace(face.value()));
    f.setFontPointSize(c.halfPoints / 2.0);
    f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.italic);
    f.setFontStrikeOut(c.strike);
    f.setUnderlineStyle(c.underline);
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
    return f;
}

QTextBlockFormat Reader::blockFormat(const ParaState &p) const
{
    QTextBlockFormat f;
    static const Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    // p.align must lie in 0..3 to index kAlign.
    f.setAlignment(kAlign[p.align]);
    f.setRightMargin(p.right / kTwipsPerPixel);
    f.setTopMargin(p.before / kTwipsPerPixel);
    f.setBottomMargin(p.after / kTwipsPerPixel);
    QTextListFormat list;
    // In a list, the list indent stands in for the first-line indent: the left margin loses
    // kRtfListIndentPixels per level and never goes below zero.
    if (p.list.active && resolveList(p.list, &list)) {
        // The list's own indent stands for the hanging bullet or number.
        const double indent = kRtfListIndentPixels * list.indent();
        f.setLeftMargin(qMax(0.0, p.left / kTwipsPerPixel - indent));
    } else {
        f.setLeftMargin(p.left / kTwipsPerPixel);
        f.setTextIndent(p.first / kTwipsPerPixel);
    }
    if (!p.tabs.isEmpty())
        f.setTabPositions(p.tabs);
    return f;
}

void Reader::appendText(const QString &s)
{
    const CharState &c = top().chr;
    if (s.isEmpty() || c.hidden)
        return;
    // A new format is built only when the state changes, and a flush happens only when the format
    // differs.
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

void Reader::endParagraph()
{
    flushText();
    const ParaState &p = top().para;
    cursor_.setBlockFormat(blockFormat(p));
    cursor_.setBlockCharFormat(charFormat(top().chr));
    QTextListFormat listFormat;
    // Consecutive paragraphs of the same list share one QTextList; a paragraph outside any list
    // breaks the chain.
    if (p.list.active && resolveList(p.list, &listFormat)) {
        if (lastList_ && lastListRef_.sameList(p.list)) {
            lastList_->add(cursor_.block());
        } else {
            lastList_ = cursor_.createList(listFormat);
            lastListRef_ = p.list;
        }
    } else {
        lastList_ = nullptr;
    }
    cursor_.insertBlock(QTextBlockFormat(), QTextCharFormat());
    blockHasContent_ = false;
    sawPar_ = true;
}

void Reader::insertPicture()
{
    const QImage image = DecodeRtfPicture(pict_.kind, pict_.data);
    pict_.data.clear();
    if (image.isNull())
        return;
    QSizeF size;
    // Goal sizes are in twips; a metafile's picw 2540 gives 96 px; then \picscalex50 halves the
    // width.
    if (pict_.goalw > 0 && pict_.goalh > 0) {
        size = QSizeF(pict_.goalw / kTwipsPerPixel, pict_.goalh / kTwipsPerPixel);
    } else if ((pict_.kind == RtfPictureKind::Wmf || pict_.kind == RtfPictureKind::Emf) && pict_.picw > 0
               && pict_.pich > 0) {
        // Metafile extents are in hundredths of a millimetre.
        size = QSizeF(pict_.picw * 96.0 / 2540.0, pict_.pich * 96.0 / 2540.0);
    } else {
        size = image.size();
    }
    size = QSizeF(size.width() * pict_.scalex / 100.0, size.height() * pict_.scaley / 100.0);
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
    {
        // Formats an unended last paragraph from the innermost open group, or from the outermost
        // group once it has closed.
        if (blockHasContent_ || !sawPar_) {
            const ParaState &p = stack_.isEmpty() ? outermost_.para : stack_.last().para;
            cursor_.setBlockFormat(blockFormat(p));
            QTextListFormat listFormat;
            if (p.list.active && resolveList(p.list, &listFormat)) {
                if (lastList_ && lastListRef_.sameList(p.list))
                    lastList_->add(cursor_.block());
                else
                    cursor_.createList(listFormat);
            }
            return;
        }
    }
    // A closing \par ends the last paragraph rather than opening a new one:
    // RichEdit, Word and LibreOffice all end their text that way.
    if (sawPar_ && !blockHasContent_ && doc_->blockCount() > 1) {
        cursor_.movePosition(QTextCursor::End);
        cursor_.deletePreviousChar();
    }
}

} // namespace corvane::rtf
