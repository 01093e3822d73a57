/*
 * Models a six-week month sheet as cells, each holding its items, plus the day, item and
 * overflow-marker selection. Layout is lazy: SetDate, SetClientArea and the item changes set
 * layoutDirty_, and ensureLayout rebuilds the geometry and each item's row before any hit test or
 * geometry read. Input methods go through press(), which clears every selection and selects by
 * point; notification() then builds a report from the selected cell.
 */
#include "appointments/MonthSheet.h"

#include "appointments/LeadingInteger.h"

namespace corvane {

SheetGeometry LayOutSheet(const QSize &client, int bandHeight)
{
    SheetGeometry g;
    g.client = client;
    g.bandHeight = bandHeight;
    const int width = qMax(0, client.width());
    const int height = qMax(0, client.height());
    const int h = qMax(1, bandHeight);
    g.titleStrip = QRect(0, 0, width, h);
    // With a width of 200, c is 33: the first five columns start at 0, 33 … 132 and are 32 wide,
    // and the last starts at 165 and is 35 wide.
    g.columnWidth = width / kSheetColumns;
    const int c = g.columnWidth;

    // Columns: 1-pixel black lines at the right of the first five, the
    // sixth takes what the integer division leaves over.
    std::array<int, kSheetColumns> left {};
    std::array<int, kSheetColumns> columnWidth {};
    for (int j = 0; j < kSheetColumns; ++j) {
        left[std::size_t(j)] = j * c;
        columnWidth[std::size_t(j)] = j + 1 < kSheetColumns ? qMax(0, c - 1) : qMax(0, width - j * c);
        g.titleColumns[std::size_t(j)] = QRect(left[std::size_t(j)], 0, columnWidth[std::size_t(j)], h);
    }

    // Rows share the height below the title strip so that the sixth week
    // and its overflow markers stay inside the window; each row ends in a
    // 1-pixel black line.
    const int pitch = qMax(0, (height - h) / kSheetRows);
    g.rowHeight = qMax(0, pitch - 1);
    for (int i = 0; i < kSheetRows; ++i) {
        const int top = h + i * pitch;
        g.rowTops[std::size_t(i)] = top;
        for (int j = 0; j < 5; ++j)
            g.cells[std::size_t(i * 7 + j)]
                = QRect(left[std::size_t(j)], top, columnWidth[std::size_t(j)], g.rowHeight);
        // Saturday over Sunday, a black line between them.
        const int upper = g.rowHeight / 2;
        g.cells[std::size_t(i * 7 + 5)] = QRect(left[5], top, columnWidth[5], upper);
        g.cells[std::size_t(i * 7 + 6)]
            = QRect(left[5], top + upper + 1, columnWidth[5], qMax(0, g.rowHeight - upper - 1));
    }
    for (int k = 0; k < kSheetCellCount; ++k) {
        const QRect &cell = g.cells[std::size_t(k)];
        // Cell k is row * 7 + weekday with Monday as 0. Its header band is inset 2 pixels left, 1
        // top and 3 in width, and is always one band high.
        g.bands[std::size_t(k)] = QRect(cell.left() + 2, cell.top() + 1, qMax(0, cell.width() - 3), h);
    }
    return g;
}

QRect OverflowMarkerRect(const QRect &cell)
{
    // The marker sits in the bottom-right corner and leaves the cell's last pixel column and row
    // free.
    return QRect(cell.right() - kOverflowMarkerWidth, cell.bottom() - kOverflowMarkerHeight, kOverflowMarkerWidth,
        kOverflowMarkerHeight);
}

CellItemLayout LayOutCellItems(const QRect &cell, const QRect &band, int bandHeight, const QList<bool> &drawable)
{
    CellItemLayout out;
    out.rects.resize(drawable.size());
    out.marker = OverflowMarkerRect(cell);
    const int h = qMax(1, bandHeight);
    // The first item row starts 3 pixels below the header band.
    int y = band.top() + h + 3;
    for (qsizetype i = 0; i < drawable.size(); ++i) {
        if (!drawable.at(i))
            continue;
        const QRect row(cell.left() + 1, y, qMax(0, cell.width() - 2), h);
        // A row is drawn when its bottom-left corner lies in the cell; the
        // first one that does not fit ends the rows and brings the marker.
        if (out.overflow || !cell.contains(row.bottomLeft())) {
            out.overflow = true;
            continue;
        }
        // Items not drawn keep an empty rectangle, which hit tests and painting skip.
        out.rects[i] = row;
        y += h;
    }
    return out;
}

int SheetCellAt(const SheetGeometry &geometry, const QPoint &point)
{
    for (int k = 0; k < kSheetCellCount; ++k) {
        if (geometry.cells[std::size_t(k)].contains(point))
            return k + 1;
    }
    return 0;
}

QDate SheetStart(const QDate &date)
{
    const QDate first(date.year(), date.month(), 1);
    // Steps back to the Monday on or before the 1st: 1 March 2015 is a Sunday, so the sheet starts
    // on 23 February 2015.
    return first.addDays(-(first.dayOfWeek() - Qt::Monday));
}

QString CellLabel(int index, const QDate &date, const QLocale &locale)
{
    // The first cell and each 1st of a month carry the month's name, e.g. "March 1".
    if (index == 1 || date.day() == 1)
        return locale.monthName(date.month(), QLocale::LongFormat) + u' ' + QString::number(date.day());
    return QString::number(date.day());
}

QString ItemLabel(const QDateTime &start, const QString &text)
{
    const QTime t = start.time();
    // Midnight shows as 12 AM and 13:05 as 01:05 PM.
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1:%2%3  %4")
        .arg(hour12, 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.hour() < 12 ? QLatin1String("AM") : QLatin1String("PM"), text);
}

QStringList SheetColumnTitles(const QLocale &locale)
{
    QStringList titles;
    for (int day = Qt::Monday; day <= Qt::Friday; ++day)
        titles << locale.dayName(day, QLocale::LongFormat);
    titles << locale.dayName(Qt::Saturday, QLocale::ShortFormat) + u'/'
            + locale.dayName(Qt::Sunday, QLocale::ShortFormat);
    return titles;
}

int ItemIdFromText(const QString &text)
{
    return ReadLeadingInteger(text);
}

MonthSheet::MonthSheet(const QDateTime &now)
{
    // Cell indexes are 1-based and set only here; SetDate changes dates, not indexes.
    for (int k = 0; k < kSheetCellCount; ++k)
        cells_[std::size_t(k)].index = k + 1;
    SetDate(now);
}

void MonthSheet::SetDate(const QDateTime &date)
{
    current_ = date;
    firstOfMonth_ = QDate(date.date().year(), date.date().month(), 1);
    const QDate start = SheetStart(firstOfMonth_);
    for (int k = 0; k < kSheetCellCount; ++k) {
        CWVCellData &cell = cells_[std::size_t(k)];
        cell.date = start.addDays(k);
        // Both month and year are compared, so December of another year counts as another month.
        const bool thisMonth = cell.date.month() == firstOfMonth_.month() && cell.date.year() == firstOfMonth_.year();
        cell.colour = thisMonth ? kThisMonthColour : kOtherMonthColour;
        cell.selected = false;
        cell.markerHit = false;
        cell.selectedItem = -1;
        // Items stay in their cells across a date change; only their colour follows the cell, and
        // ensureLayout gives no row to items whose start date no longer matches their cell.
        for (CWVCellDataItem &item : cell.items) {
            item.colour = cell.colour;
            item.selected = false;
        }
    }
    selected_ = 0;
    layoutDirty_ = true;
}

int MonthSheet::AddItem(
    const QDateTime &start, const QDateTime &end, const QString &text, int imageIndex, const QString &idText)
{
    // An item whose start date is not on the sheet goes to the last cell and, having another date,
    // gets no row there.
    CWVCellData *target = &cells_.back();
    for (CWVCellData &cell : cells_) {
        if (cell.date == start.date()) {
            target = &cell;
            break;
        }
    }
    CWVCellDataItem item;
    item.start = start;
    item.end = end;
    item.text = text;
    item.imageIndex = imageIndex;
    item.colour = target->colour;
    item.id = target->nextItemId++;
    item.id = ItemIdFromText(idText);
    target->items.append(item);
    layoutDirty_ = true;
    return item.id;
}

CWVCellDataItem *MonthSheet::findItem(int id, int *cellIndex, int *itemIndex)
{
    for (CWVCellData &cell : cells_) {
        for (qsizetype i = 0; i < cell.items.size(); ++i) {
            if (cell.items[i].id == id) {
                if (cellIndex)
                    *cellIndex = cell.index;
                if (itemIndex)
                    *itemIndex = int(i);
                return &cell.items[i];
            }
        }
    }
    return nullptr;
}

void MonthSheet::SetItemColor(int id, const QColor &colour)
{
    if (CWVCellDataItem *item = findItem(id))
        item->colour = colour;
}

void MonthSheet::SetItemStatus(int id, int status)
{
    if (CWVCellDataItem *item = findItem(id))
        item->status = status;
}

bool MonthSheet::DeleteItem(int id)
{
    int cellIndex = 0;
    int itemIndex = -1;
    if (!findItem(id, &cellIndex, &itemIndex))
        return false;
    CWVCellData &cell = cellAt(cellIndex);
    cell.items.removeAt(itemIndex);
    // Keeps the selection on the same item after removal shifts the indexes: removing item 1 moves
    // a selection at 3 to 2.
    if (cell.selectedItem == itemIndex)
        cell.selectedItem = -1;
    else if (cell.selectedItem > itemIndex)
        --cell.selectedItem;
    layoutDirty_ = true;
    return true;
}

void MonthSheet::DeleteAllItems()
{
    for (CWVCellData &cell : cells_) {
        cell.items.clear();
        cell.selectedItem = -1;
    }
    layoutDirty_ = true;
}

std::pair<QDate, QDate> MonthSheet::GetDateRange() const
{
    return { cells_.front().date, cells_.back().date };
}

int MonthSheet::itemCount() const
{
    int count = 0;
    for (const CWVCellData &cell : cells_)
        count += int(cell.items.size());
    return count;
}

void MonthSheet::SetClientArea(const QSize &client, int bandHeight)
{
    // An unchanged size and band height leave the layout alone, which lets the widget call this on
    // every event.
    if (client == client_ && bandHeight == bandHeight_)
        return;
    client_ = client;
    bandHeight_ = bandHeight;
    layoutDirty_ = true;
}

const SheetGeometry &MonthSheet::geometry()
{
    ensureLayout();
    return geometry_;
}

void MonthSheet::ensureLayout()
{
    if (!layoutDirty_)
        return;
    geometry_ = LayOutSheet(client_, bandHeight_);
    QList<bool> drawable;
    for (int k = 0; k < kSheetCellCount; ++k) {
        CWVCellData &cell = cells_[std::size_t(k)];
        cell.rect = geometry_.cells[std::size_t(k)];
        cell.band = geometry_.bands[std::size_t(k)];
        drawable.resize(cell.items.size());
        for (qsizetype i = 0; i < cell.items.size(); ++i)
            drawable[i] = cell.items.at(i).start.date() == cell.date;
        const CellItemLayout rows = LayOutCellItems(cell.rect, cell.band, bandHeight_, drawable);
        for (qsizetype i = 0; i < cell.items.size(); ++i)
            cell.items[i].rect = rows.rects.at(i);
        cell.overflow = rows.overflow;
        cell.marker = rows.marker;
    }
    layoutDirty_ = false;
}

int MonthSheet::hitItem(const CWVCellData &cell, const QPoint &point) const
{
    // The overflow marker lies over the items it stands for.
    if (cell.overflow && cell.marker.contains(point))
        return -1;
    int hit = -1;
    // Rows do not overlap, so at most one item matches.
    for (qsizetype i = 0; i < cell.items.size(); ++i) {
        if (!cell.items.at(i).rect.isEmpty() && cell.items.at(i).rect.contains(point))
            hit = int(i);
    }
    return hit;
}

void MonthSheet::press(const QPoint &point, bool *itemHit)
{
    ensureLayout();
    *itemHit = false;
    // Clears every cell, so at most one day and one item are selected at a time.
    for (CWVCellData &cell : cells_) {
        cell.selected = false;
        cell.selectedItem = -1;
        for (CWVCellDataItem &item : cell.items)
            item.selected = false;
    }
    selected_ = SheetCellAt(geometry_, point);
    if (selected_ == 0)
        return;
    CWVCellData &cell = cellAt(selected_);
    cell.selected = true;
    // A press on the marker selects the day but no item, and LeftButtonDown reports nothing for
    // it.
    if (cell.overflow && cell.marker.contains(point)) {
        cell.markerHit = true;
        return;
    }
    cell.markerHit = false;
    cell.selectedItem = hitItem(cell, point);
    if (cell.selectedItem >= 0) {
        cell.items[cell.selectedItem].selected = true;
        *itemHit = true;
    }
}

SheetNotification MonthSheet::notification(int code, const QPoint &point) const
{
    SheetNotification n;
    n.point = point;
    n.cell = selected_;
    if (selected_ > 0) {
        const CWVCellData &c = cell(selected_);
        n.date = c.date;
        n.markerHit = c.markerHit;
        n.item = c.selectedItem;
        if (c.selectedItem >= 0) {
            const CWVCellDataItem &item = c.items.at(c.selectedItem);
            n.itemId = item.id;
            n.itemText = item.text;
            n.itemStart = item.start;
            n.itemEnd = item.end;
        }
    }
    // A marker press turns any report into NM_DBLCLK: a right click or a double-click on the
    // marker reports NM_DBLCLK with markerHit set.
    n.code = n.markerHit ? NM_DBLCLK : code;
    return n;
}

std::optional<SheetNotification> MonthSheet::LeftButtonDown(const QPoint &point)
{
    bool itemHit = false;
    press(point, &itemHit);
    // A left press is reported only when it lands on an item.
    if (!itemHit)
        return std::nullopt;
    return notification(NM_CLICK, point);
}

std::optional<SheetNotification> MonthSheet::LeftDoubleClick(const QPoint &point)
{
    ensureLayout();
    const int index = SheetCellAt(geometry_, point);
    // The press before a double-click has selected its cell; a double-click
    // that arrives alone selects it the same way.
    if (index != selected_) {
        bool itemHit = false;
        press(point, &itemHit);
    }
    if (index > 0) {
        CWVCellData &cell = cellAt(index);
        for (CWVCellDataItem &item : cell.items)
            item.selected = false;
        // Re-picks the item under the point, leaving markerHit as the preceding press set it.
        cell.selectedItem = hitItem(cell, point);
        if (cell.selectedItem >= 0)
            cell.items[cell.selectedItem].selected = true;
    }
    return notification(NM_DBLCLK, point);
}

void MonthSheet::RightButtonDown(const QPoint &point)
{
    bool itemHit = false;
    press(point, &itemHit);
}

std::optional<SheetNotification> MonthSheet::RightButtonUp(const QPoint &point)
{
    ensureLayout();
    // The report uses the cell selected by the press, not the cell under the release point.
    if (SheetCellAt(geometry_, point) == 0)
        return std::nullopt;
    return notification(NM_RCLICK, point);
}

void MonthSheet::SelectCell(int index)
{
    if (index < 1 || index > kSheetCellCount)
        return;
    ensureLayout();
    bool itemHit = false;
    // A press on the day's header band: the day, no item, no marker.
    press(cell(index).band.center(), &itemHit);
    if (selected_ != index) { // a cell too small to have a band
        selected_ = index;
        cellAt(index).selected = true;
        cellAt(index).markerHit = false;
    }
}

void MonthSheet::StepItem(int direction)
{
    if (selected_ == 0)
        return;
    ensureLayout();
    CWVCellData &c = cellAt(selected_);
    QList<int> drawn;
    for (qsizetype i = 0; i < c.items.size(); ++i) {
        c.items[i].selected = false;
        if (!c.items.at(i).rect.isEmpty())
            drawn.append(int(i));
    }
    c.markerHit = false;
    if (drawn.isEmpty()) {
        c.selectedItem = -1;
        return;
    }
    // Positions 0 .. n-1 are the drawn items, n is "no item".
    const int n = int(drawn.size());
    // With drawn items [0, 2] and none selected, at is 2: Page Down gives 0 (item 0), then 1 (item
    // 2), then 2 (no item); Page Up from no item gives 1 (item 2).
    int at = c.selectedItem < 0 ? n : int(drawn.indexOf(c.selectedItem));
    if (at < 0)
        at = n;
    at = (at + (direction < 0 ? n : 1)) % (n + 1);
    c.selectedItem = at == n ? -1 : drawn.at(at);
    if (c.selectedItem >= 0)
        c.items[c.selectedItem].selected = true;
}

std::optional<SheetNotification> MonthSheet::Activate()
{
    if (selected_ == 0)
        return std::nullopt;
    ensureLayout();
    const CWVCellData &c = cell(selected_);
    // The report's point is the selected item's centre, or the header band's centre when no item
    // is selected.
    const QPoint point = c.selectedItem >= 0 ? c.items.at(c.selectedItem).rect.center() : c.band.center();
    return notification(NM_DBLCLK, point);
}

} // namespace corvane
