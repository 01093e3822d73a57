/*
 * Paints the form items that PrescriptionForm lays out (panels, text, the signature line and
 * pictures) in twips on the caller's painter. The Rx symbol and caduceus are painted once into
 * transparent images of the sizes FormPicturePixels gives. The electronic signature is not drawn
 * straight onto the painter: SignatureOnPage paints every other item into an image of the
 * signature's area, ANDs the signature onto it, and that image is drawn in its place.
 */
#include "prescriptions/FormPictures.h"

#include "platform/print/PdfFonts.h"

#include <QPainter>
#include <QPainterPath>

namespace corvane {

namespace {
QImage rxSymbol()
{
    QImage image(FormPicturePixels(FormPicture::Rx), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f(QStringLiteral("Liberation Serif"));
    f.setPixelSize(26);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(20, 30, 80));
    // The R fills the top-left 22 by 26 pixels; the two strokes below cross at its lower right to
    // make the tail.
    p.drawText(QRect(0, 0, 22, 26), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("R"));
    // The crossed tail of the R.
    p.setPen(QPen(QColor(20, 30, 80), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11, 20), QPointF(23, 33));
    p.drawLine(QPointF(23, 21), QPointF(12, 33));
    return image;
}

QImage caduceus()
{
    const QSize size = FormPicturePixels(FormPicture::Caduceus);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor gold(150, 110, 20);
    const QColor blue(20, 30, 80);
    const double cx = size.width() / 2.0;
    // Wings.
    for (int side : { -1, 1 }) {
        // side is -1 for the left wing and 1 for the right, so one path mirrored about the centre
        // line cx gives both; each wing leaves the staff at y 13 and reaches 27 pixels out.
        QPainterPath wing;
        wing.moveTo(cx, 13);
        wing.cubicTo(cx + side * 10, 4, cx + side * 22, 3, cx + side * 27, 6);
        wing.cubicTo(cx + side * 22, 10, cx + side * 18, 14, cx + side * 12, 17);
        wing.cubicTo(cx + side * 8, 19, cx + side * 4, 19, cx, 17);
        wing.closeSubpath();
        p.setPen(QPen(blue, 1));
        p.setBrush(gold);
        p.drawPath(wing);
    }
    // Staff and knob.
    p.setPen(QPen(blue, 3, Qt::SolidLine, Qt::RoundCap));
    // The staff runs from y 10 to 66; the knob, drawn after the wings, sits on top at y 7 and
    // covers their roots.
    p.drawLine(QPointF(cx, 10), QPointF(cx, 66));
    p.setBrush(gold);
    p.setPen(QPen(blue, 1));
    p.drawEllipse(QPointF(cx, 7), 3.5, 3.5);
    // Two serpents winding round the staff.
    for (int side : { -1, 1 }) {
        QPainterPath snake;
        snake.moveTo(cx + side * 6, 20);
        // Four segments of 10 pixels take a serpent from y 20 down to y 60; s flips each segment
        // so the curve swings 12 pixels to alternate sides, and the second serpent starts opposite
        // so the two cross at each turn.
        for (int i = 0; i < 4; ++i) {
            const double y = 20 + i * 10;
            const int s = (i % 2 == 0) ? -side : side;
            snake.cubicTo(cx + s * 12, y + 2, cx + s * 12, y + 8, cx - s * 0.5, y + 10);
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(30, 110, 60), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(snake);
        p.setBrush(QColor(30, 110, 60));
        // The head is a small filled ellipse at the serpent's starting point.
        p.drawEllipse(QPointF(cx + side * 6, 19), 2.2, 1.6);
    }
    return image;
}

QRectF twips(const QRectF &mm)
{
    // Both corner and size are multiplied, since form items keep their rectangles in millimetres.
    return QRectF(mm.topLeft() * kTwipsPerMm, mm.size() * kTwipsPerMm);
}

void paintItems(QPainter &p, const QList<FormItem> &items, const QImage &signature, double signatureDpi)
{
    for (const FormItem &item : items) {
        switch (item.kind) {
        case FormItem::Kind::Panel: {
            const QRectF outer = twips(item.rect);
            // Width 0 is a cosmetic pen, one device pixel wide at any scale; the outer and inset
            // rectangles give each panel a double border.
            p.setPen(QPen(Qt::black, 0));
            p.setBrush(PrescriptionPanelColor());
            p.drawRect(outer);
            p.drawRect(outer.adjusted(kPanelInsetTwips, kPanelInsetTwips, -kPanelInsetTwips, -kPanelInsetTwips));
            break;
        }
        case FormItem::Kind::Text:
            if (item.text.isEmpty())
                break;
            p.setFont(PdfSafeFont(PrescriptionFormFont(item.font, item.scale)));
            p.setPen(Qt::black);
            // The box is a page wide and 400 twips high and does not clip, so a long line can run
            // past it; fitting text to its space is done when the items are built.
            p.drawText(QRectF(item.at * kTwipsPerMm, QSizeF(kFormPageWidthTwips, 400)),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, item.text);
            break;
        case FormItem::Kind::Line:
            p.setPen(QPen(Qt::black, kSignatureLineTwips, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(item.rect.topLeft() * kTwipsPerMm, item.rect.bottomRight() * kTwipsPerMm);
            break;
        case FormItem::Kind::Picture:
            if (item.picture == FormPicture::Signature) {
                // With no signature picture the area stays as the other items painted it.
                if (signature.isNull())
                    break;
                p.drawImage(twips(item.rect), SignatureOnPage(items, item.rect, signature, signatureDpi));
            } else {
                p.drawImage(twips(item.rect), FormPictureImage(item.picture));
            }
            break;
        }
    }
}
} // namespace

QImage FormPictureImage(FormPicture picture)
{
    // Function statics build each picture on the first call only.
    static const QImage rx = rxSymbol();
    static const QImage staff = caduceus();
    switch (picture) {
    case FormPicture::Rx:
        return rx;
    case FormPicture::Caduceus:
        return staff;
    case FormPicture::Signature:
        // The signature comes from the data folder, so it has no built-in picture and gets a null
        // image.
        break;
    }
    return QImage();
}

QImage SignatureOnPage(const QList<FormItem> &items, const QRectF &rectMm, const QImage &signature, double dpi)
{
    const double pixelsPerTwip = dpi / 1440.0;
    const QRectF area = twips(rectMm);
    // At 300 dpi a twip is 300/1440 of a pixel, so an area 1440 twips wide becomes 300 pixels;
    // qMax keeps each side at least one pixel.
    const QSize size(qMax(1, qRound(area.width() * pixelsPerTwip)), qMax(1, qRound(area.height() * pixelsPerTwip)));
    QImage page(size, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(pixelsPerTwip, pixelsPerTwip);
    // After scaling, moving by minus the area's corner puts its top-left at pixel (0, 0), so the
    // other items land in the image where they lie on the page.
    p.translate(-area.topLeft());
    QList<FormItem> under;
    for (const FormItem &item : items) {
        // The signature item itself is left out; only what lies under it is painted.
        if (!(item.kind == FormItem::Kind::Picture && item.picture == FormPicture::Signature))
            under.append(item);
    }
    paintItems(p, under, QImage(), dpi);
    // Back to plain pixels so the signature covers the whole image.
    p.resetTransform();
    // White (all bits set) leaves the page, black ink stays black.
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    // The signature is stretched to the image size without keeping its aspect ratio.
    p.drawImage(QPoint(0, 0),
        signature.convertToFormat(QImage::Format_RGB32).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    p.end();
    return page;
}

void PaintPrescriptionForm(
    QPainter &painter, const QList<FormItem> &items, const QImage &signature, double signatureDpi)
{
    // save and restore leave the caller's painter as it was after the render hints, pens and fonts
    // set here.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintItems(painter, items, signature, signatureDpi);
    painter.restore();
}

} // namespace corvane
