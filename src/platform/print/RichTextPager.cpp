#include "platform/print/RichTextPager.h"

#include "platform/print/PdfFonts.h"
#include "richtext/RtfImages.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>

namespace corvane {

RichTextPager::RichTextPager(const QTextDocument &doc, QPaintDevice *device, double width)
    : copy_(doc.clone())
    , width_(width)
{
    CopyRtfImages(doc, copy_.get());
    PreparePdfFonts(copy_.get());
    if (device)
        copy_->documentLayout()->setPaintDevice(device);
    copy_->setDocumentMargin(0);
    copy_->setTextWidth(width);
    length_ = qMax(0, copy_->characterCount() - 1);

    QAbstractTextDocumentLayout *layout = copy_->documentLayout();
    for (QTextBlock block = copy_->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *text = block.layout();
        const QRectF blockRect = layout->blockBoundingRect(block);
        // The lines of a table row stand side by side: a page takes the row
        // whole, from its first cell on.
        int rowStart = -1;
        if (const QTextTable *table = QTextCursor(block).currentTable()) {
            const QTextTableCell cell = table->cellAt(block.position());
            if (cell.isValid())
                rowStart = table->cellAt(cell.row(), 0).firstPosition();
        }
        for (int i = 0; i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            const int start = block.position() + line.textStart();
            const double top = blockRect.top() + line.y();
            lines_.append({ start, start + line.textLength(), top, top + line.height(), rowStart });
        }
    }
}

RichTextPager::~RichTextPager() = default;

int RichTextPager::lineAt(int position) const
{
    // The first line that ends at or after the position.
    const auto it = std::lower_bound(
        lines_.begin(), lines_.end(), position, [](const Line &line, int pos) { return line.end < pos; });
    return it == lines_.end() ? -1 : int(it - lines_.begin());
}

int RichTextPager::PageEnd(int from, double height) const
{
    from = qMax(0, from);
    if (from >= length_ || height <= 0)
        return length_;
    const int first = lineAt(from);
    if (first < 0)
        return length_;
    const double top = lines_.at(first).top;
    for (int i = first + 1; i < lines_.size(); ++i) {
        const Line &line = lines_.at(i);
        if (line.bottom - top > height) {
            // A row that does not fit goes whole to the next page, unless
            // the page starts with it.
            if (line.rowStart >= 0 && line.rowStart > lines_.at(first).start)
                return line.rowStart;
            return line.start;
        }
    }
    return length_;
}

void RichTextPager::Draw(QPainter *painter, const QPointF &topLeft, int from, int end) const
{
    if (!painter || from >= length_ || end <= from)
        return;
    const int first = lineAt(qMax(0, from));
    if (first < 0)
        return;
    int last = first;
    double top = lines_.at(first).top;
    double bottom = lines_.at(first).bottom;
    // The cells of a row end at different heights: the page reaches to the
    // lowest line it holds.
    while (last + 1 < lines_.size() && lines_.at(last + 1).start < end) {
        ++last;
        top = qMin(top, lines_.at(last).top);
        bottom = qMax(bottom, lines_.at(last).bottom);
    }
    painter->save();
    painter->translate(topLeft.x(), topLeft.y() - top);
    // The layout draws every line that touches the rectangle, and a PDF keeps
    // the text of a line even where it is clipped away: the rectangle is
    // drawn a hair inside the page's lines, so the lines above and below
    // (which only touch it) are not drawn at all.
    const double inset = qMin(0.75, (bottom - top) / 4);
    const QRectF clip(0, top + inset, width_, bottom - top - 2 * inset);
    copy_->drawContents(painter, clip);
    painter->restore();
}

} // namespace corvane
