/*
 * Paints a MonthSheet and passes mouse and key input to it. Every handler first hands the sheet
 * the current size and band height, so its lazily built geometry matches the widget before any hit
 * test or paint. The sheet answers input with an optional notification, and send() emits it as
 * `notified`. Painting runs in a fixed order: the background, the title strip, each cell with its
 * items and overflow marker, then the grid lines last so they lie over the cell fills.
 */
#include "appointments/CWMDateCtrl.h"

#include "platform/Clock.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace corvane {

CWMDateCtrl::CWMDateCtrl(QWidget *parent)
    : QWidget(parent)
    , sheet_(Clock::instance().now())
{
    setObjectName(QStringLiteral("monthCalendar"));
    setAccessibleName(QStringLiteral("Month calendar"));
    // Tahoma 8.5 points (DejaVu Sans stands in for it).
    font_ = QFont(QStringLiteral("Tahoma"));
    font_.setPointSizeF(8.5);
    setFont(font_);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 150);
    // Gives the sheet a layout for the construction-time size, so geometry can be read before the
    // first resize event.
    sheet_.SetClientArea(size(), bandHeight());
}

int CWMDateCtrl::bandHeight() const
{
    // The height of a horizontal scroll bar, as the original sheet used, but
    // never lower than a line of the control's text.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Takes the larger of the two values, so a large font widens every band: a 16-pixel scroll bar
    // against a 13-pixel font line (15 with the 2 added) gives 16.
    return qMax(scrollBar, QFontMetrics(font_).height() + 2);
}

void CWMDateCtrl::SetDate(const QDateTime &date)
{
    sheet_.SetDate(date);
    // A new date changes every cell's date and colour, so the whole widget is repainted.
    update();
}

int CWMDateCtrl::AddItem(
    const QDateTime &start, const QDateTime &end, const QString &text, int imageIndex, const QString &idText)
{
    // No repaint is requested here or in the item setters below; the change shows at the next
    // paint.
    return sheet_.AddItem(start, end, text, imageIndex, idText);
}

void CWMDateCtrl::SetItemColor(int id, const QColor &colour)
{
    sheet_.SetItemColor(id, colour);
}

void CWMDateCtrl::SetItemStatus(int id, int status)
{
    sheet_.SetItemStatus(id, status);
}

void CWMDateCtrl::DeleteItem(int id)
{
    sheet_.DeleteItem(id);
}

void CWMDateCtrl::DeleteAllItems()
{
    sheet_.DeleteAllItems();
    update();
}

void CWMDateCtrl::SetItemImageList(const QList<QPixmap> &images)
{
    images_ = images;
    update();
}

const SheetGeometry &CWMDateCtrl::sheetGeometry()
{
    // Refreshes the client area first, so callers get geometry for the present size even when no
    // resize event has run yet.
    sheet_.SetClientArea(size(), bandHeight());
    return sheet_.geometry();
}

void CWMDateCtrl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    sheet_.SetClientArea(size(), bandHeight());
}

void CWMDateCtrl::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Style and locale changes can change the scroll-bar metric or the font, and so the band
    // height; SetClientArea marks the layout dirty only if the size or band height actually
    // differs.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::LocaleChange)
        sheet_.SetClientArea(size(), bandHeight());
}

void CWMDateCtrl::send(const std::optional<SheetNotification> &notification)
{
    // An empty optional means the sheet had nothing to report.
    if (notification && parentWidget())
        emit notified(*notification);
}

void CWMDateCtrl::mousePressEvent(QMouseEvent *event)
{
    sheet_.SetClientArea(size(), bandHeight());
    const QPoint point = event->position().toPoint();
    // A left press selects and can report NM_CLICK at once; a right press only selects, and its
    // report comes from the release.
    if (event->button() == Qt::LeftButton) {
        const std::optional<SheetNotification> n = sheet_.LeftButtonDown(point);
        update();
        send(n);
    } else if (event->button() == Qt::RightButton) {
        sheet_.RightButtonDown(point);
        update();
    }
}

void CWMDateCtrl::mouseReleaseEvent(QMouseEvent *event)
{
    // Only the right release reports anything; a left release does nothing here.
    if (event->button() != Qt::RightButton)
        return;
    sheet_.SetClientArea(size(), bandHeight());
    // RightButtonUp gives nothing when the release falls outside every cell.
    send(sheet_.RightButtonUp(event->position().toPoint()));
}

void CWMDateCtrl::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        // A quick second right press is a press like any other.
        mousePressEvent(event);
        return;
    }
    sheet_.SetClientArea(size(), bandHeight());
    const std::optional<SheetNotification> n = sheet_.LeftDoubleClick(event->position().toPoint());
    update();
    send(n);
}

void CWMDateCtrl::keyPressEvent(QKeyEvent *event)
{
    sheet_.SetClientArea(size(), bandHeight());
    // Reads the selection once, before any key changes it; the lambda uses this value.
    const int selected = sheet_.selectedCell();
    const auto moveBy = [this, selected](int days) {
        // With no cell selected, an arrow selects cell 1 rather than moving. Otherwise the move is
        // clamped to the sheet: from cell 1, Left gives 0, which is clamped back to 1.
        const int from = selected == 0 ? 1 : selected;
        sheet_.SelectCell(qBound(1, from + (selected == 0 ? 0 : days), kSheetCellCount));
        update();
    };
    switch (event->key()) {
    case Qt::Key_Left:
        moveBy(-1);
        break;
    case Qt::Key_Right:
        moveBy(+1);
        break;
    case Qt::Key_Up:
        moveBy(-7);
        break;
    case Qt::Key_Down:
        moveBy(+7);
        break;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        // StepItem does nothing without a selected cell, so cell 1 is selected first.
        if (selected == 0)
            moveBy(0);
        sheet_.StepItem(event->key() == Qt::Key_PageDown ? +1 : -1);
        update();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Activate reports nothing when no cell is selected.
        send(sheet_.Activate());
        update();
        break;
    default:
        // Unhandled keys go to the base class and are not accepted, so the event can propagate
        // further.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CWMDateCtrl::paintEvent(QPaintEvent *)
{
    // Because WA_OpaquePaintEvent is set, Qt clears nothing first; PaintSheet fills the whole
    // rectangle itself.
    QPainter painter(this);
    PaintSheet(painter);
}

void CWMDateCtrl::PaintSheet(QPainter &painter)
{
    sheet_.SetClientArea(size(), bandHeight());
    const SheetGeometry &g = sheet_.geometry();
    painter.setFont(font_);
    // Pixels no cell covers, such as the remainder below the sixth row, keep this colour.
    painter.fillRect(rect(), kThisMonthColour);
    paintTitleStrip(painter, g);
    for (int k = 1; k <= kSheetCellCount; ++k)
        paintCell(painter, sheet_.cell(k));
    paintGrid(painter, g);
}

void CWMDateCtrl::paintTitleStrip(QPainter &painter, const SheetGeometry &g)
{
    const QRect strip = g.titleStrip;
    painter.fillRect(strip, kTitleStripColour);
    // Raised edge: white at the top and left, shadow at the bottom and right.
    painter.setPen(Qt::white);
    painter.drawLine(strip.topLeft(), strip.topRight());
    painter.drawLine(strip.topLeft(), strip.bottomLeft());
    painter.setPen(kSheetShadowColour);
    painter.drawLine(strip.bottomLeft(), strip.bottomRight());
    painter.drawLine(strip.topRight(), strip.bottomRight());

    const QStringList titles = SheetColumnTitles(locale());
    for (int j = 0; j < kSheetColumns; ++j) {
        const QRect column = g.titleColumns[std::size_t(j)];
        painter.setPen(Qt::black);
        painter.drawText(column, Qt::AlignCenter | Qt::TextSingleLine,
            painter.fontMetrics().elidedText(titles.at(j), Qt::ElideRight, column.width()));
        if (j + 1 < kSheetColumns) {
            // Each separator is a shadow line with a white line one pixel to its right, giving a
            // groove; none follows the last column.
            const int x = column.right() + 1;
            painter.setPen(kSheetShadowColour);
            painter.drawLine(x, strip.top() + 1, x, strip.bottom() - 1);
            painter.setPen(Qt::white);
            painter.drawLine(x + 1, strip.top() + 1, x + 1, strip.bottom() - 1);
        }
    }
}

void CWMDateCtrl::paintGrid(QPainter &painter, const SheetGeometry &g)
{
    painter.setPen(Qt::black);
    // Vertical lines run from just under the title strip to the bottom of the sixth row.
    const int top = g.titleStrip.bottom() + 1;
    const int bottom = g.rowTops.back() + g.rowHeight;
    for (int i = 0; i < kSheetRows; ++i) {
        // Each row's line is the pixel between its cell height and the row pitch. With a 16-pixel
        // band and a height of 150, the pitch is 22 and rowHeight 21, so row 0 (top 16) has its
        // line at y 37.
        const int y = g.rowTops[std::size_t(i)] + g.rowHeight;
        painter.drawLine(0, y, g.client.width() - 1, y);
        // Saturday over Sunday.
        const QRect saturday = g.cells[std::size_t(i * 7 + 5)];
        // This y is the one pixel LayOutSheet leaves between the Saturday and Sunday halves.
        painter.drawLine(saturday.left(), saturday.bottom() + 1, saturday.right(), saturday.bottom() + 1);
    }
    for (int j = 0; j + 1 < kSheetColumns; ++j) {
        // Columns are one pixel narrower than their pitch, so right() + 1 is the free pixel at the
        // end of each of the first five.
        const int x = g.cells[std::size_t(j)].right() + 1;
        painter.drawLine(x, top, x, bottom);
    }
}

void CWMDateCtrl::paintCell(QPainter &painter, const CWVCellData &cell)
{
    // In a window too small to hold it, a cell has an empty rectangle and is skipped.
    if (cell.rect.isEmpty())
        return;
    painter.fillRect(cell.rect, cell.colour);
    painter.save();
    // Clipping keeps long item texts and the overflow marker inside the cell; save() and restore()
    // undo the clip for the next cell.
    painter.setClipRect(cell.rect);

    const QRect band = cell.band;
    // The day label keeps a 5-pixel margin from the band's right edge.
    const QRect labelArea = band.adjusted(0, 0, -5, 0);
    const QFontMetrics metrics = painter.fontMetrics();
    const QString label
        = metrics.elidedText(CellLabel(cell.index, cell.date, locale()), Qt::ElideRight, labelArea.width());
    const QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
    // Today's band gets a gradient and an underline. When today is also selected, only the label's
    // width is highlighted so the gradient stays visible; any other selected day has its whole
    // band filled.
    if (cell.date == sheet_.currentDate().date()) {
        QLinearGradient gradient(band.topLeft(), band.bottomLeft());
        gradient.setColorAt(0, kThisMonthColour);
        gradient.setColorAt(1, kCurrentDayGradientBottom);
        painter.fillRect(band, gradient);
        painter.setPen(kCurrentDayUnderline);
        painter.drawLine(band.bottomLeft(), band.bottomRight());
        if (cell.selected) {
            const int width = metrics.horizontalAdvance(label);
            painter.fillRect(QRect(labelArea.right() - width, band.top(), width + 1, band.height() - 1), highlight);
        }
    } else if (cell.selected) {
        painter.fillRect(band, highlight);
    }
    painter.setPen(Qt::black);
    painter.drawText(labelArea, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, label);

    const QColor highlightedText = Qt::white;
    for (const CWVCellDataItem &item : cell.items) {
        if (item.rect.isEmpty())
            continue;
        painter.fillRect(item.rect, item.selected ? highlight : item.colour);
        QRect textArea = item.rect;
        // An image is drawn only when the index names an entry of the list; text then starts 20
        // pixels further right, past the 16-pixel image.
        if (item.imageIndex >= 0 && item.imageIndex < images_.size()) {
            const QPixmap &image = images_.at(item.imageIndex);
            // Centres the image vertically in the item row.
            painter.drawPixmap(item.rect.left(), item.rect.top() + (item.rect.height() - image.height()) / 2, image);
            textArea.setLeft(textArea.left() + 20);
        }
        painter.setPen(item.selected ? highlightedText : item.textColour);
        painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            metrics.elidedText(ItemLabel(item.start, item.text), Qt::ElideRight, textArea.width()));
    }
    // Drawn after the items, so the marker covers the rows it stands for.
    if (cell.overflow)
        paintMarker(painter, cell.marker, cell.colour);
    painter.restore();
}

void CWMDateCtrl::paintMarker(QPainter &painter, const QRect &marker, const QColor &fill)
{
    painter.fillRect(marker, fill);
    painter.setPen(Qt::black);
    // Shrinking by one pixel keeps the 1-pixel outline inside the marker, since drawRect with a
    // 1-pixel pen spans one pixel more than the rectangle's width and height.
    painter.drawRect(marker.adjusted(0, 0, -1, -1));
    // A small downward triangle (lines of 7, 5, 3 and 1 pixels) at the left
    // and three 2 x 2 dots to its right.
    const int x = marker.left() + 2;
    const int y = marker.top() + 2;
    for (int line = 0; line < 4; ++line)
        painter.drawLine(x + line, y + line, x + 6 - line, y + line);
    for (int dot = 0; dot < 3; ++dot)
        painter.fillRect(QRect(x + 9 + dot * 3, marker.bottom() - 3, 2, 2), Qt::black);
}

} // namespace corvane
