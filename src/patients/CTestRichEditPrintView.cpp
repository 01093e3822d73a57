/*
 * Lays the hidden print view's formatted note out in pages for a printer and draws it. FormatNote
 * fills the embedded CRichEditCtrl. CountPages and Paint then measure that editor's document with
 * a RichTextPager sized to the printer's resolution. Each page's text height comes from
 * NoteTextRect for that page number and the bottom margin of the parent screen. Paint also records
 * where each page it lays out starts and raises printing_ while it draws.
 */
#include "patients/CTestRichEditPrintView.h"

#include "patients/COverView.h"
#include "patients/FormatNoteForOutput.h"
#include "patients/NoteBannerPicture.h"
#include "patients/NotePrintRules.h"
#include "patients/PatientScreenLinks.h"
#include "patients/PatientScreenServices.h"
#include "platform/print/RichTextPager.h"
#include "richtext/CRichEditCtrl.h"

#include <QPainter>
#include <QPrinter>
#include <QVBoxLayout>

namespace corvane {

namespace {
struct Scale {
    double x;
    double y;
};

// Page units are 1/96 inch; the printer's resolution gives the factor.
Scale scaleOf(const QPaintDevice *device)
{
    // Example: a 600 dpi printer gives 600 / 96 = 6.25, so one page unit becomes 6.25 device
    // pixels across and down.
    return { device->logicalDpiX() / kNotePageUnitsPerInch, device->logicalDpiY() / kNotePageUnitsPerInch };
}

double textWidth(Scale s)
{
    // The width of the layout rectangle in device pixels. The pager wraps lines to it, so
    // CountPages and Paint use the same value and agree on where pages break.
    return (kNoteLayoutRight - kNoteLayoutLeft) * s.x;
}

// The bottom margin chosen on the patient record screens of the view's
// screen; the default one for a view of no such screen.
double bottomMarginOf(const QWidget *screen)
{
    // qobject_cast gives null both for a parent of another class and for a null parent, so the
    // default margin covers both cases.
    if (const auto *overView = qobject_cast<const COverView *>(screen))
        return overView->screens().bottomMargin();
    return BottomMarginAt(kDefaultBottomMarginPosition);
}
} // namespace

CTestRichEditPrintView::CTestRichEditPrintView(QWidget *screen)
    : QWidget(screen)
{
    setObjectName(QStringLiteral("printView"));
    editor_ = new CRichEditCtrl(this);
    editor_->setObjectName(QStringLiteral("printViewEditor"));
    editor_->setAccessibleName(QStringLiteral("Note as printed"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor_);
    hide();
}

void CTestRichEditPrintView::FormatNote(NoteType type, const PatientBlockValues &patient, const QString &noteText)
{
    // Kept so that Paint picks the banner of the type that was formatted last.
    type_ = type;
    corvane::FormatNoteForOutput(*editor_, int(type), patient, noteText);
}

int CTestRichEditPrintView::CountPages(QPrinter *printer) const
{
    const Scale s = scaleOf(printer);
    const RichTextPager pager(*editor_->document(), printer, textWidth(s));
    const double margin = bottomMarginOf(parentWidget());
    int pages = 0;
    int start = 0;
    do {
        ++pages;
        // PageEnd gives the character position where a page stops, for the page's text height in
        // device pixels. The height is asked for each page number because NoteTextRect takes the
        // page as an argument. The do-while loop means an empty document still counts as 1 page.
        start = pager.PageEnd(start, NoteTextRect(pages, margin).height() * s.y);
    } while (start < pager.Length());
    return pages;
}

bool CTestRichEditPrintView::Paint(QPrinter *printer, int fromPage, int toPage)
{
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    // The old value is saved and restored rather than cleared, so a flag raised earlier through
    // SetPrinting survives the draw.
    const bool wasPrinting = printing_;
    printing_ = true;
    const Scale s = scaleOf(printer);
    const RichTextPager pager(*editor_->document(), printer, textWidth(s));
    const double margin = bottomMarginOf(parentWidget());
    const QImage banner = NoteBannerPicture(type_);
    // Page 1 always starts at 0. Later starts are appended as layout reaches them, including pages
    // skipped before fromPage, so PageStarts lists every page laid out up to toPage.
    pageStarts_ = { 0 };
    fromPage = qMax(1, fromPage);
    bool firstDrawn = true;
    int start = 0;
    int page = 1;
    do {
        const QRect rect = NoteTextRect(page, margin);
        const int end = pager.PageEnd(start, rect.height() * s.y);
        // Pages before fromPage are still laid out so that start advances, but nothing is drawn
        // for them. newPage comes only between drawn pages, because the printer begins on a fresh
        // page.
        if (page >= fromPage) {
            if (!firstDrawn)
                printer->newPage();
            firstDrawn = false;
            // The banner appears only when page 1 itself is drawn, that is when fromPage is 1.
            if (page == 1 && !banner.isNull())
                painter.drawImage(
                    QRectF(kBannerLeft * s.x, kBannerTop * s.y, kBannerWidth * s.x, kBannerHeight * s.y), banner);
            pager.Draw(&painter, QPointF(rect.left() * s.x, rect.top() * s.y), start, end);
        }
        start = end;
        ++page;
        if (start < pager.Length())
            pageStarts_.append(start);
    } while (start < pager.Length() && (toPage <= 0 || page <= toPage));
    // The result of end becomes the return value, so a failure to finish the output reaches the
    // caller.
    const bool ok = painter.end();
    printing_ = wasPrinting;
    return ok;
}

} // namespace corvane
