/*
 * Keeps a rich-text document's pictures as image resources named by a hash of their pixels, reads
 * a resource back as an image whichever form it is stored in, and copies pictures a document names
 * from another document that holds them.
 */
#include "richtext/RtfImages.h"

#include <QCryptographicHash>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <QVariant>

namespace corvane {

QString AddRtfImage(QTextDocument *doc, const QImage &image)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Converting to ARGB32 makes the same pixels hash alike whatever format the image arrived in,
    // and each row is hashed as exactly width * 4 bytes.
    const QImage rgba = image.convertToFormat(QImage::Format_ARGB32);
    // The dimensions are hashed too, so a 2x8 and a 4x4 picture with the same bytes get different
    // names.
    hash.addData(QByteArray(QByteArray::number(rgba.width()) + 'x' + QByteArray::number(rgba.height())));
    for (int y = 0; y < rgba.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(rgba.constScanLine(y)), rgba.width() * 4));
    // The name keeps the first 16 hex digits of the SHA-1 digest.
    const QString name = QStringLiteral("rtfimage:") + QString::fromLatin1(hash.result().toHex().left(16));
    // The image is stored as given, not the converted copy; adding the same picture again replaces
    // the resource under the same name.
    doc->addResource(QTextDocument::ImageResource, QUrl(name), image);
    return name;
}

QImage RtfImageOf(const QTextDocument &doc, const QString &name)
{
    const QVariant v = doc.resource(QTextDocument::ImageResource, QUrl(name));
    if (v.userType() == QMetaType::QImage)
        return v.value<QImage>();
    if (v.userType() == QMetaType::QPixmap)
        return v.value<QPixmap>().toImage();
    if (v.userType() == QMetaType::QByteArray)
        return QImage::fromData(v.toByteArray());
    return {};
}

void CopyRtfImages(const QTextDocument &source, QTextDocument *target)
{
    for (QTextBlock block = target->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QString name = f.toImageFormat().name();
            // Pictures the target already holds are not looked up again.
            if (target->resource(QTextDocument::ImageResource, QUrl(name)).isValid())
                continue;
            const QImage image = RtfImageOf(source, name);
            if (!image.isNull())
                target->addResource(QTextDocument::ImageResource, QUrl(name), image);
        }
    }
}

} // namespace corvane
