/*
 * Splits a document into printer pages. FormatRichTextRange clones the document and lays the clone
 * out at the page width in the painter's device units. It then walks the clone's lines from the
 * requested position and draws the whole lines that fit. Callers call it again with the returned
 * position until the result equals RichTextLength.
 */
#include "richtext/RichTextPages.h"

#include "richtext/RtfImages.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>

namespace corvane {

int RichTextLength(const QTextDocument &doc)
{
    // characterCount includes the final paragraph separator, so it is one more than the text
    // length; an empty document has a count of 1 and gives 0.
    return qMax(0, doc.characterCount() - 1);
}

int FormatRichTextRange(const QTextDocument &doc, QPainter *painter, const QRectF &rect, int from, bool draw)
{
    const int length = RichTextLength(doc);
    // There is nothing to lay out when the start is past the end or the rectangle is empty, and
    // returning the length ends the caller's page loop.
    if (from >= length || rect.width() <= 0 || rect.height() <= 0)
        return length;
    // A negative start is treated as the start of the text.
    from = qMax(0, from);

    // The clone is laid out in place of the caller's document, so that document keeps its own
    // width and layout; CopyRtfImages gives the clone any pictures it names that only the original
    // holds.
    std::unique_ptr<QTextDocument> copy(doc.clone());
    CopyRtfImages(doc, copy.get());
    if (painter && painter->device())
        copy->documentLayout()->setPaintDevice(painter->device());
    // With no margin, the first line sits at the rectangle's top and the full width is used for
    // text.
    copy->setDocumentMargin(0);
    copy->setTextWidth(rect.width());
    copy->documentLayout(); // lays the copy out at that width

    // Find the line holding `from`, then take lines while they fit.
    double top = -1;
    double bottom = 0;
    int next = length;
    bool done = false;
    for (QTextBlock block = copy->begin(); block.isValid() && !done; block = block.next()) {
        QTextLayout *layout = block.layout();
        const QRectF blockRect = copy->documentLayout()->blockBoundingRect(block);
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int lineStart = block.position() + line.textStart();
            const int lineEnd = lineStart + line.textLength();
            const double lineTop = blockRect.top() + line.y();
            const double lineBottom = lineTop + line.height();
            // Lines ending before `from` are skipped; the first line with lineEnd >= from starts
            // the page, and its top becomes the page origin.
            if (top < 0) {
                if (lineEnd < from)
                    continue;
                top = lineTop;
            }
            // bottom > top holds only once a line has been taken, which forces at least one line
            // per page; for example, with a page 500 high starting at 1000, a line spanning 1480
            // to 1520 exceeds it and becomes the next page's start.
            if (lineBottom - top > rect.height() && bottom > top) {
                next = lineStart;
                done = true;
                break;
            }
            bottom = lineBottom;
        }
    }
    // No line reached `from`, so everything has been printed.
    if (top < 0)
        return length;

    if (draw && painter) {
        painter->save();
        // The shift moves the page's first line to the rectangle's top edge.
        painter->translate(rect.left(), rect.top() - top);
        // A line taller than the page (a large picture) is cut at its foot.
        const QRectF clip(0, top, rect.width(), qMin(bottom - top, rect.height()));
        painter->setClipRect(clip, Qt::IntersectClip);
        copy->drawContents(painter, clip);
        painter->restore();
    }
    return next;
}

} // namespace corvane
