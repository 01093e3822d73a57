#pragma once

#include "prescriptions/PrescriptionForm.h"

#include <QImage>

class QPainter;

namespace corvane {

// The form's pictures of the program: the Rx symbol (25 by 34 pixels) and the
// caduceus emblem (57 by 68 pixels), on a transparent ground.
QImage FormPictureImage(FormPicture picture);

// Draws the form items on a painter whose units are twips from the page's
// top-left corner. `signature` (the electronic signature picture, may be
// null) is combined with what lies under it by a bitwise AND, worked out on
// an image of that part of the page at `signatureDpi` dots per inch, so that
// its white parts leave the page as it was on every kind of device.
void PaintPrescriptionForm(
    QPainter &painter, const QList<FormItem> &items, const QImage &signature, double signatureDpi = 300);

// The page region under the signature with the signature ANDed onto it, as
// the form draws it (for tests and the view).
QImage SignatureOnPage(const QList<FormItem> &items, const QRectF &rectMm, const QImage &signature, double dpi);

} // namespace corvane
