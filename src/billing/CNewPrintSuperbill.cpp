/*
 * Lays out an invoice's rich text for printing. The build callback supplies RTF, and Refresh loads
 * it into a hidden CRichEditCtrl only when it has changed. CountPages and Paint both walk the
 * document page by page with RichTextPager, using a text area given in 96-dpi units and scaled to
 * the printer. Page 1's text area is shorter because a generated banner sits above it. Paint draws
 * the requested page range and records in pageStarts_ the position where each page's text begins.
 */
#include "billing/CNewPrintSuperbill.h"

#include "platform/print/RichTextPager.h"
#include "richtext/CRichEditCtrl.h"

#include <QPainter>
#include <QPrinter>
#include <QVBoxLayout>

namespace corvane {

namespace {
// All layout constants are in 96-dpi pixels; scaleOf turns them into device units, e.g. a 600-dpi
// printer gives a factor of 6.25.
constexpr double kScreenDpi = 96.0;
// The text area is 643 wide and 834 tall on later pages; on page 1 it is 794 tall, because its top
// moves to 115.
const QRectF kTextRect(QPointF(75, 75), QPointF(718, 909));
const QPointF kBannerAt(70, 70);
// Page 1's text starts below the banner (70 to 112), as a printed note's.
constexpr double kFirstPageTop = 115;

QRectF textRectOf(int page)
{
    QRectF rect = kTextRect;
    if (page <= 1)
        rect.setTop(kFirstPageTop);
    return rect;
}

struct Scale {
    double x;
    double y;
};
Scale scaleOf(const QPaintDevice *device)
{
    return { device->logicalDpiX() / kScreenDpi, device->logicalDpiY() / kScreenDpi };
}
} // namespace

QImage InvoiceBannerPicture()
{
    QImage image(632, 42, QImage::Format_RGB888);
    image.fill(QColor(0, 128, 128));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A darker 4-pixel strip runs along the bottom rows, 38 to 41.
    p.fillRect(QRect(0, 38, 632, 4), QColor(0, 96, 96));
    p.setPen(Qt::white);
    QFont psi(QStringLiteral("Liberation Serif"));
    psi.setPixelSize(32);
    psi.setBold(true);
    p.setFont(psi);
    // A single glyph is drawn in a 40-pixel square at the left, and the word is centred across the
    // full width.
    p.drawText(QRect(8, 0, 40, 40), Qt::AlignCenter, QString(QChar(0x03A8)));
    QFont word(QStringLiteral("Liberation Sans"));
    word.setPixelSize(22);
    word.setBold(true);
    word.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(word);
    p.drawText(QRect(0, 0, 632, 40), Qt::AlignCenter, QStringLiteral("INVOICE"));
    p.end();
    return image;
}

CNewPrintSuperbill::CNewPrintSuperbill(std::function<QString()> build, QWidget *screen)
    : QWidget(screen)
    , build_(std::move(build))
{
    setObjectName(QStringLiteral("invoiceView"));
    editor_ = new CRichEditCtrl(this);
    editor_->setObjectName(QStringLiteral("invoiceViewEditor"));
    editor_->setAccessibleName(QStringLiteral("Invoice as printed"));
    // On paper, a line wider than the page (a service at column 100) wraps
    // between words, so every word stays whole.
    editor_->setWordWrapMode(QTextOption::WordWrap);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor_);
    hide();
}

void CNewPrintSuperbill::Refresh()
{
    // With no builder, the view loads empty text.
    const QString rtf = build_ ? build_() : QString();
    // Comparing against the last loaded text avoids reparsing the RTF when nothing has changed.
    if (rtf != copy_) {
        editor_->SetRTF(rtf);
        copy_ = rtf;
    }
}

int CNewPrintSuperbill::CountPages(QPrinter *printer)
{
    Refresh();
    const Scale s = scaleOf(printer);
    // The layout width is converted into printer units so line breaks match the paper.
    const RichTextPager pager(*editor_->document(), printer, kTextRect.width() * s.x);
    int pages = 0;
    int start = 0;
    // The do-while counts at least one page, even for an empty document.
    do {
        ++pages;
        start = pager.PageEnd(start, textRectOf(pages).height() * s.y);
    } while (start < pager.Length());
    return pages;
}

bool CNewPrintSuperbill::Paint(QPrinter *printer, int fromPage, int toPage)
{
    Refresh();
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    const Scale s = scaleOf(printer);
    const RichTextPager pager(*editor_->document(), printer, kTextRect.width() * s.x);
    const QImage banner = InvoiceBannerPicture();
    // Page 1 always starts at 0; the start of each later page reached is appended.
    pageStarts_ = { 0 };
    // A fromPage below 1 is treated as 1.
    fromPage = qMax(1, fromPage);
    bool firstDrawn = true;
    int start = 0;
    int page = 1;
    do {
        const QRectF rect = textRectOf(page);
        const int end = pager.PageEnd(start, rect.height() * s.y);
        if (page >= fromPage) {
            // A new page is started before every drawn page except the first, so no blank page
            // leads the output.
            if (!firstDrawn)
                printer->newPage();
            firstDrawn = false;
            // The banner is drawn only when page 1 itself is in the range.
            if (page == 1)
                painter.drawImage(
                    QRectF(kBannerAt.x() * s.x, kBannerAt.y() * s.y, banner.width() * s.x, banner.height() * s.y),
                    banner);
            pager.Draw(&painter, QPointF(rect.left() * s.x, rect.top() * s.y), start, end);
        }
        // Pages before fromPage are still measured, so later pages begin at the right text
        // position.
        start = end;
        ++page;
        if (start < pager.Length())
            pageStarts_.append(start);
    } while (start < pager.Length() && (toPage <= 0 || page <= toPage));
    // The result reports whether the painter finished on the printer.
    return painter.end();
}

} // namespace corvane
