/*
 * Shows the prescription form on screen as a fixed-size page in a scroll area, and prints the same
 * drawing. SetContent stores values and header; both FormPage's paint event and Print go through
 * PaintForm, so screen and paper draw one item list, differing only in scale and signature
 * resolution.
 */
#include "prescriptions/CPrintTestView.h"

#include "platform/DataFolder.h"
#include "prescriptions/FormPictures.h"

#include <QPainter>
#include <QPrinter>
#include <QScrollBar>

namespace corvane {

namespace {
// The page on screen; it paints through its view.
class FormPage : public QWidget {
public:
    FormPage(const CPrintTestView *view, QWidget *parent)
        : QWidget(parent)
        , view_(view)
    {
        // At 15 twips per pixel the page's twip size becomes a fixed widget size; with a
        // non-resizable scroll area, that fixed size is what brings the scroll bars.
        setFixedSize(kFormPageWidthTwips / CPrintTestView::kTwipsPerPixel,
            kFormPageHeightTwips / CPrintTestView::kTwipsPerPixel);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.scale(1.0 / CPrintTestView::kTwipsPerPixel, 1.0 / CPrintTestView::kTwipsPerPixel);
        // 1440 twips per inch over 15 twips per pixel is 96 pixels per logical inch, so the
        // signature is rasterised at 96 times the pixel ratio, e.g. 192 on a 2x screen.
        view_->PaintForm(p, 96 * devicePixelRatioF());
    }

private:
    const CPrintTestView *view_;
};
} // namespace

CPrintTestView::CPrintTestView(const PrescriptionHeader &header, QWidget *parent)
    : QScrollArea(parent)
    , page_(new FormPage(this, this))
    , header_(header)
{
    setObjectName(QStringLiteral("formView"));
    setAccessibleName(QStringLiteral("Prescription to Print"));
    setFrameShape(QFrame::Box);
    setWidget(page_);
    setWidgetResizable(false);
    setBackgroundRole(QPalette::Dark);
}

void CPrintTestView::SetContent(const PrescriptionValues &values, const PrescriptionHeader &header)
{
    values_ = values;
    header_ = header;
    QImage signature;
    // Only a checked electronic signature loads the picture; otherwise the null image makes the
    // form leave it out.
    if (values_.electronicSignature)
        signature.load(GetDataFilePath(QLatin1String(kElectronicSignatureFile)));
    signature_ = signature;
    page_->update();
}

QList<FormItem> CPrintTestView::Items() const
{
    return PrescriptionFormItems(values_, header_);
}

void CPrintTestView::PaintForm(QPainter &painter, double signatureDpi) const
{
    PaintPrescriptionForm(painter, Items(), signature_, signatureDpi);
}

bool CPrintTestView::Print(QPrinter *printer) const
{
    QPainter p;
    if (!p.begin(printer))
        return false;
    // Device dots per twip: a 600 dpi printer gives 600/1440, about 0.417, and the signature is
    // rasterised at no more than 300 dpi.
    const double scale = printer->resolution() / 1440.0;
    p.scale(scale, scale);
    PaintForm(p, qMin(300, printer->resolution()));
    return p.end();
}

void CPrintTestView::ScrollToForm()
{
    horizontalScrollBar()->setValue(kFormScrollXTwips / kTwipsPerPixel);
    verticalScrollBar()->setValue(kFormScrollYTwips / kTwipsPerPixel);
}

QPixmap CPrintTestView::GrabPane() const
{
    QWidget *pane = viewport();
    const QRect r = pane->rect();
    const int dx = r.width() / 24;
    const int dy = r.height() / 24;
    // Trims a 24th of the pane from each side, e.g. 20 pixels off each side of a 480-pixel-wide
    // pane.
    return pane->grab(r.adjusted(dx, dy, -dx, -dy));
}

} // namespace corvane
