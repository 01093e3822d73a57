#pragma once

#include <QByteArray>

class QTextCursor;
class QTextDocument;

namespace corvane {

// Writes a document as 7-bit rich text in the shape RichEdit writes (font and
// colour tables, \pard paragraphs, \pn bullets and numbers, \trowd tables
// with nested ones as Word writes them), which RichEdit,
// Word and LibreOffice open with their formatting and which RtfReader reads
// back to the same document. Characters outside ASCII are written as \'hh
// (Windows-1252) or \uN; pictures as PNG.
class RtfWriter {
public:
    static QByteArray Write(const QTextDocument &doc);

    // The cursor's selection as a rich text document of its own.
    static QByteArray WriteSelection(const QTextCursor &cursor);
};

} // namespace corvane
