#pragma once

#include <QByteArray>
#include <QStringList>

class QMimeData;

namespace corvane {

// The clipboard formats under which rich text travels between programs:
// "text/rtf" and "application/rtf" on Linux desktops, "Rich Text Format" as
// Windows programs name it (also in the form Qt gives Windows formats).
QStringList RtfMimeTypes();

// Puts rich text on the mime data under every one of those formats.
void PutRtfOnMime(QMimeData *mime, const QByteArray &rtf);

// The rich text a mime data carries under any of those formats (or as
// "text/richtext"), or empty.
QByteArray RtfFromMime(const QMimeData *mime);

} // namespace corvane
