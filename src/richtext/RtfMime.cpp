/*
 * Puts rich text on mime data under every name RtfMimeTypes gives, and reads back the first of
 * those formats, or "text/richtext", whose data IsRichText accepts.
 */
#include "richtext/RtfMime.h"

#include "richtext/RtfReader.h"

#include <QMimeData>

namespace corvane {

QStringList RtfMimeTypes()
{
    return { QStringLiteral("text/rtf"), QStringLiteral("application/rtf"), QStringLiteral("Rich Text Format"),
        QStringLiteral("application/x-qt-windows-mime;value=\"Rich Text Format\"") };
}

void PutRtfOnMime(QMimeData *mime, const QByteArray &rtf)
{
    for (const QString &type : RtfMimeTypes())
        mime->setData(type, rtf);
}

QByteArray RtfFromMime(const QMimeData *mime)
{
    if (!mime)
        return {};
    // LibreOffice also offers its rich text as "text/richtext".
    QStringList types = RtfMimeTypes();
    types << QStringLiteral("text/richtext");
    // Formats are tried in list order, and a format whose data is not rich text is skipped rather
    // than ending the search.
    for (const QString &type : types) {
        if (!mime->hasFormat(type))
            continue;
        const QByteArray data = mime->data(type);
        if (IsRichText(data))
            return data;
    }
    return {};
}

} // namespace corvane
