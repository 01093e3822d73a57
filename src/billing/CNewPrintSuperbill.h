#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>

class QPrinter;

namespace corvane {

class CRichEditCtrl;

// The invoice banner: a teal band with a psi sign at the left and the word
// INVOICE in the middle, 632 by 42 pixels.
QImage InvoiceBannerPicture();

// The hidden invoice view of a superbill screen: it holds the last invoice
// rich text it was given and lays it out on paper, the banner on page 1 at
// (70, 70) and the text in the rectangle (75, 75)-(718, 909), in units of
// a 96-dpi screen pixel, page after page until the text ends; on page 1 the
// text starts below the banner, at 115.
class CNewPrintSuperbill : public QWidget {
    Q_OBJECT
public:
    // `build` gives the current invoice rich text (the screen builds it).
    CNewPrintSuperbill(std::function<QString()> build, QWidget *screen);

    // Builds the invoice and loads it when it differs from the copy held.
    void Refresh();
    CRichEditCtrl &Editor() const { return *editor_; }

    int CountPages(QPrinter *printer);
    // Draws pages fromPage to toPage (0: to the end); false when the printer
    // (or PDF file) could not be opened.
    bool Paint(QPrinter *printer, int fromPage = 1, int toPage = 0);
    const QList<int> &PageStarts() const { return pageStarts_; }

private:
    std::function<QString()> build_;
    CRichEditCtrl *editor_ = nullptr;
    QString copy_;
    QList<int> pageStarts_;
};

} // namespace corvane
