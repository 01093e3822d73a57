#pragma once

#include "prescriptions/PrescriptionForm.h"

#include <QImage>
#include <QScrollArea>

class QPrinter;

namespace corvane {

// The prescription form view: one page of 8 by 10.5 inches drawn in twips
// (15 twips to a screen pixel), scrolled to show the form. It draws the
// values and header it was last given, and prints them on exactly one page.
class CPrintTestView : public QScrollArea {
    Q_OBJECT
public:
    // Draws `header` until SetContent gives another.
    explicit CPrintTestView(const PrescriptionHeader &header, QWidget *parent = nullptr);

    // The values and header to draw; the view redraws.
    void SetContent(const PrescriptionValues &values, const PrescriptionHeader &header);
    const PrescriptionValues &values() const { return values_; }
    const PrescriptionHeader &header() const { return header_; }

    // What the form draws now.
    QList<FormItem> Items() const;
    // The electronic signature picture of the data folder (null when it
    // cannot be read); read again whenever the content changes.
    const QImage &Signature() const { return signature_; }

    // Draws the form on a painter set to twips from the page's top-left.
    void PaintForm(QPainter &painter, double signatureDpi = 300) const;
    // Prints the form on one page of the printer (set up by the caller);
    // false when the printer or PDF file could not be opened.
    bool Print(QPrinter *printer) const;

    // Scrolls to where the form is shown at opening.
    void ScrollToForm();

    // The screen picture of the pane: the visible part of the form.
    QPixmap GrabPane() const;

    static constexpr int kTwipsPerPixel = 15;

private:
    QWidget *page_;
    PrescriptionValues values_;
    PrescriptionHeader header_;
    QImage signature_;
};

} // namespace corvane
