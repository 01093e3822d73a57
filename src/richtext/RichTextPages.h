#pragma once

#include <QRectF>

class QPainter;
class QTextDocument;

namespace corvane {

// Lays a document out page by page, the way a rich-text control formats a
// range for a printer: the text from character position `from` is laid out
// at the width of `rect` (in the painter's device units) and as many whole
// lines as fit its height are drawn into it (when `draw` is true). Returns the
// position of the first character that did not fit, or the text length when
// everything fitted. At least one line is taken per page, so a line taller
// than the rectangle cannot stall a print job.
int FormatRichTextRange(const QTextDocument &doc, QPainter *painter, const QRectF &rect, int from, bool draw = true);

// The length of the text as the page layout counts it (each paragraph end
// counts one character).
int RichTextLength(const QTextDocument &doc);

} // namespace corvane
