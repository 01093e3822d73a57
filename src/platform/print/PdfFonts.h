#pragma once

#include <QFont>

class QTextDocument;

namespace corvane {

// Qt writes a ligature ("fi", "ff", "ffl") into a PDF as one glyph with no
// text behind it, so a text extractor (pdftotext, a search, a screen reader)
// loses letters and splits words. Text we print or write as PDF is therefore
// laid out without shaping: one glyph per letter.

// The font with ligatures turned off.
QFont PdfSafeFont(QFont font);

// Turns ligatures off for every character of the document and for its
// default font. Call it on the copy that is laid out for the printer.
void PreparePdfFonts(QTextDocument *doc);

} // namespace corvane
