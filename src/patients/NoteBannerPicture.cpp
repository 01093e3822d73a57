/*
 * Paints a note type's page-1 banner in memory: a blue gradient band, a thin red strip, a white
 * staff-and-arcs mark and the type's title from BannerOf. A type whose banner resource is 0 gets a
 * null image, which the print view's Paint treats as no banner.
 */
#include "patients/NoteBannerPicture.h"

#include "patients/NotePrintRules.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace corvane {

QImage NoteBannerPicture(NoteType type)
{
    const NoteBanner banner = BannerOf(type);
    if (banner.resource == 0)
        return QImage();
    // The image is sized in the same page units the print view scales by to place the banner, so
    // one pixel stands for one page unit.
    QImage image(kBannerWidth, kBannerHeight, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient band(0, 0, kBannerWidth, 0);
    band.setColorAt(0.0, QColor(31, 73, 125));
    band.setColorAt(0.7, QColor(79, 129, 189));
    band.setColorAt(1.0, QColor(211, 231, 251));
    // The band stops 4 pixels short of the bottom and the strip fills the last 3 rows, which
    // leaves one white row between them.
    p.fillRect(QRect(0, 0, kBannerWidth, kBannerHeight - 4), band);
    p.fillRect(QRect(0, kBannerHeight - 3, kBannerWidth, 3), QColor(192, 80, 77));
    // A small caduceus-like mark: a staff and two arcs.
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(22, 6), QPointF(22, 32));
    // Qt angles are in sixteenths of a degree. The upper arc runs from 0 to 180 degrees and the
    // lower one from 180 to 360, so the two bow in opposite directions along the staff.
    p.drawArc(QRectF(14, 8, 16, 10), 0, 180 * 16);
    p.drawArc(QRectF(14, 18, 16, 10), 180 * 16, 180 * 16);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(20);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(font);
    p.setPen(Qt::white);
    // The title is centred vertically within the band and starts at x 44, to the right of the
    // mark.
    p.drawText(QRect(44, 0, kBannerWidth - 60, kBannerHeight - 4), Qt::AlignVCenter | Qt::AlignLeft,
        QString::fromLatin1(banner.title));
    p.end();
    return image;
}

} // namespace corvane
