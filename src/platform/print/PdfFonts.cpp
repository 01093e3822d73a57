/*
 * Turns off text shaping by adding PreferNoShaping to font style strategies, for single fonts and
 * for a whole document.
 */
#include "platform/print/PdfFonts.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace corvane {

QFont PdfSafeFont(QFont font)
{
    // OR-ing keeps the font's other strategy flags.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

void PreparePdfFonts(QTextDocument *doc)
{
    if (!doc)
        return;
    doc->setDefaultFont(PdfSafeFont(doc->defaultFont()));
    QTextCursor cursor(doc);
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setFontStyleStrategy(QFont::PreferNoShaping);
    cursor.mergeCharFormat(format);
    cursor.mergeBlockCharFormat(format);
}

} // namespace corvane
