#pragma once

#include <QByteArray>
#include <QString>

#include "platform/Windows1252.h"

class QTextCursor;
class QTextDocument;

namespace corvane {

// Whether a text is rich text: it begins with "{\rtf" (leading white space
// allowed). Anything else is shown as plain text.
bool IsRichText(const QString &text);
bool IsRichText(const QByteArray &data);

// The family that displays a face named by a rich text file (Calibri, Arial,
// Courier New) on this system. Formats keep the face itself first and the
// stand-in after it, so the display falls back to the stand-in while a writer
// still sees the original face.
using FaceStandIn = QString (*)(const QString &face);
void SetRtfFaceStandIn(FaceStandIn standIn);
QStringList FontFamiliesForFace(const QString &face);

// Reads rich text as RichEdit 2.0 (WordPad), Word and LibreOffice write it.
// Malformed rich text (unbalanced groups, truncated escapes, huge numbers,
// deep nesting) loads as much as can be read; the reader never fails on it.
class RtfReader {
public:
    // Groups nested deeper than this are read as if they were flat: their
    // braces are counted but open no new state.
    static constexpr int kMaxGroupDepth = 256;

    // Replaces the document's content. Returns false, with the document
    // emptied, only when the data is not rich text at all.
    static bool Read(const QByteArray &rtf, QTextDocument *doc, QString *error = nullptr);

    // Inserts rich text at the cursor (replacing its selection), keeping its
    // formatting and pictures.
    static bool Insert(const QByteArray &rtf, QTextCursor &cursor, QString *error = nullptr);
};

} // namespace corvane
