#pragma once

// What the reader keeps in a document beyond Qt's own formats, so that the
// writer gives it back: a list's first number, and the data of a picture
// that is not shown.

#include <QString>
#include <QTextFormat>

namespace corvane {

// QTextListFormat: the number of the list's first item (1 when absent).
constexpr int kRtfListStartProperty = QTextFormat::UserProperty + 0x5201;

// QTextCharFormat of a picture's placeholder text: the picture's payload
// kind (RtfPictureKind), its bytes, and its sizes (picw, pich, picwgoal,
// pichgoal, wmetafile mode), written back in place of the placeholder.
constexpr int kRtfPictureKindProperty = QTextFormat::UserProperty + 0x5202;
constexpr int kRtfPictureDataProperty = QTextFormat::UserProperty + 0x5203;
constexpr int kRtfPictureSizesProperty = QTextFormat::UserProperty + 0x5204;

// The placeholders shown for pictures that are kept but not drawn.
inline QString RtfPictureTooLargeText()
{
    return QStringLiteral("[picture not shown: too large]");
}

inline QString RtfPictureNotDrawnText()
{
    return QStringLiteral("[picture not shown: vector drawing]");
}

// Decoded pictures of one document may take this much memory together;
// pictures beyond it are kept as placeholders.
constexpr qint64 kRtfPictureMemoryBudget = qint64(128) << 20;

} // namespace corvane
