#pragma once

#include <QPointF>
#include <QVector>

#include <memory>

class QPainter;
class QPaintDevice;
class QTextDocument;

namespace corvane {

// Lays a rich-text document out once for a printer (or PDF, or preview) and
// cuts it into pages of whole lines: the text from a character position is
// taken line by line while the lines fit a page's height. The layout is made
// on a copy with ligatures turned off (see PdfFonts.h), so the document shown
// on screen is never touched. A table row is not cut: it goes whole to the
// next page unless it is taller than a page. Positions count every paragraph end as one
// character, as the rich-text control does.
class RichTextPager {
public:
    // The copy is laid out at `width` device units of `device`.
    RichTextPager(const QTextDocument &doc, QPaintDevice *device, double width);
    ~RichTextPager();
    RichTextPager(const RichTextPager &) = delete;
    RichTextPager &operator=(const RichTextPager &) = delete;

    int Length() const { return length_; }

    // The position of the first character that does not fit into `height`
    // when a page starts at `from`; the length when the rest fits. At least
    // one line is taken, so a line taller than a page cannot stall a job.
    int PageEnd(int from, double height) const;

    // Draws the lines from `from` up to `end` with their top at `topLeft`.
    void Draw(QPainter *painter, const QPointF &topLeft, int from, int end) const;

private:
    struct Line {
        int start;
        int end;
        double top;
        double bottom;
        int rowStart; // the first position of its table row, -1 outside tables
    };
    int lineAt(int position) const;

    std::unique_ptr<QTextDocument> copy_;
    QVector<Line> lines_;
    int length_ = 0;
    double width_ = 0;
};

} // namespace corvane
