/*
 * Builds the grid contents for each view from the store's records. Each record's date and time
 * texts are parsed and matched against the selected date, or its Sunday-to-Saturday week. Matching
 * records are written as cells: in their slot row for Day, in their slot row and weekday column
 * for Week, and packed in start order with a blank row between entries for the agenda. Month gets
 * an empty fill. ShapeOfView gives each view's columns, fonts and titles. NavigateDate gives the
 * date the Prev and Next buttons move to.
 */
#include "appointments/AppointmentViews.h"

#include "appointments/AppointmentStore.h"
#include "appointments/EnglishNames.h"

#include <algorithm>

namespace corvane {

namespace {
// The last row index an agenda entry may use, 47.
constexpr int kMaxAgendaRow = kSlotCount - 1;

QStringList slotLabels(bool wholeHoursOnly)
{
    QStringList labels;
    for (int k = 0; k < kSlotCount; ++k)
        labels.append(wholeHoursOnly && k % 2 ? QString() : SlotLabel(k));
    return labels;
}

QString nameOf(const AppointmentRecord &r)
{
    return r.firstName() + QLatin1Char(' ') + r.lastName();
}

void addCell(GridFill &fill, int row, int column, const QString &text, int record, const AppointmentRecord &r)
{
    // Every cell carries its record's colour and number, so any cell of a row can open the
    // appointment.
    fill.cells.append(GridCell { row, column, text, r.colour(), record, r.number() });
}

// Name, length, type and number in the columns of the Day view.
void addDayRow(GridFill &fill, int row, int record, const AppointmentRecord &r)
{
    addCell(fill, row, 1, nameOf(r), record, r);
    addCell(fill, row, 2, r.length(), record, r);
    addCell(fill, row, 3, r.type(), record, r);
    // Column 4 is the Day shape's numberColumn.
    addCell(fill, row, 4, r.number(), record, r);
}

// Opens the earliest matched slot one row below the top.
int scrollToSlot(int smallestSlot, int rowHeight)
{
    // Slot 18 with 32-pixel rows gives 17 × 32 = 544, slot 0 gives 0, and no match gives -1, which
    // keeps the current scroll.
    return smallestSlot < 0 ? -1 : std::max(0, (smallestSlot - 1) * rowHeight);
}

GridFill fillDay(const QList<AppointmentRecord> &records, const QDate &selected)
{
    GridFill fill;
    fill.firstColumn = slotLabels(false);
    int smallest = -1;
    for (int i = 0; i < records.size(); ++i) {
        const AppointmentWhen w = AppointmentStore::ParseWhen(records.at(i));
        // Records without a readable time, or on another date, are left out.
        if (w.slot < 0 || w.date() != selected)
            continue;
        addDayRow(fill, w.slot, i, records.at(i));
        // The last match in store order, not the one with the latest slot.
        fill.lastMatched = i;
        smallest = smallest < 0 ? w.slot : std::min(smallest, w.slot);
    }
    fill.scrollTo = scrollToSlot(smallest, ShapeOfView(AppointmentView::Day).rowHeight);
    return fill;
}

GridFill fillWeek(const QList<AppointmentRecord> &records, const QDate &selected)
{
    GridFill fill;
    fill.firstColumn = slotLabels(true);
    const QDate first = WeekStart(selected);
    // Sunday to Saturday, seven days in all.
    const QDate last = first.addDays(6);
    int smallest = -1;
    for (int i = 0; i < records.size(); ++i) {
        const AppointmentWhen w = AppointmentStore::ParseWhen(records.at(i));
        const QDate date = w.date();
        if (w.slot < 0 || !date.isValid() || date < first || date > last)
            continue;
        // weekday runs from 1 for Sunday to 7 for Saturday, which are exactly columns 1 to 7 after
        // the time column; the number goes in column 8.
        addCell(fill, w.slot, w.weekday, nameOf(records.at(i)), i, records.at(i));
        addCell(fill, w.slot, 8, records.at(i).number(), i, records.at(i));
        fill.lastMatched = i;
        smallest = smallest < 0 ? w.slot : std::min(smallest, w.slot);
    }
    fill.scrollTo = scrollToSlot(smallest, ShapeOfView(AppointmentView::Week).rowHeight);
    return fill;
}

GridFill fillAgenda(const QList<AppointmentRecord> &records, const QDate &selected)
{
    GridFill fill;
    for (int k = 0; k < kSlotCount; ++k)
        fill.firstColumn.append(QString());
    QList<int> slotOf(records.size(), -1);
    for (int i = 0; i < records.size(); ++i) {
        const AppointmentWhen w = AppointmentStore::ParseWhen(records.at(i));
        // A record on the date without a readable time keeps a slot of -1 and is never listed.
        if (w.date() == selected)
            slotOf[i] = w.slot;
    }
    // By start slot, ties in store order; each entry is followed by a blank
    // row, so the 48 rows hold at most 24 entries.
    int row = 0;
    // Scanning the slots outside and the records inside gives start order, with ties in store
    // order.
    for (int s = 0; s < kSlotCount && row <= kMaxAgendaRow; ++s) {
        for (int i = 0; i < records.size() && row <= kMaxAgendaRow; ++i) {
            if (slotOf.at(i) != s)
                continue;
            fill.firstColumn[row] = SlotLabel(s);
            addDayRow(fill, row, i, records.at(i));
            // With two rows per entry, a 25th entry would start at row 48, past kMaxAgendaRow, and
            // is dropped.
            row += 2;
        }
    }
    // The agenda always opens at the top.
    fill.scrollTo = 0;
    return fill;
}
} // namespace

GridShape ShapeOfView(AppointmentView view)
{
    GridShape shape;
    switch (view) {
    case AppointmentView::Day:
    // Month shares Day's titles and default sizes, though FillView writes nothing for it.
    case AppointmentView::Month:
        shape.titles = { QStringLiteral("    TIME"), QStringLiteral("NAME"), QStringLiteral("LENGTH"),
            QStringLiteral("TYPE OF APPOINTMENT"), QStringLiteral("PATIENT ID") };
        break;
    case AppointmentView::Week:
        // Nine columns: the time column, the seven days in columns 1 to 7, and the number in
        // column 8, which lies beyond the visible width.
        shape.columns = 9;
        shape.gridFontPixels = 14;
        shape.sharedColumns = 7;
        shape.numberColumn = 8;
        shape.titles = { QStringLiteral("TIME") };
        for (int d = 0; d < 7; ++d)
            shape.titles.append(EnglishWeekdayName(d));
        shape.titles.append(QStringLiteral("Patient ID"));
        break;
    case AppointmentView::DaysAgenda:
        shape.rowHeight = 24;
        shape.gridFontPixels = 14;
        shape.cellFontPixels = 16;
        shape.titles = { QStringLiteral("    TIME"), QStringLiteral("NAME"), QStringLiteral("LENGTH"),
            QStringLiteral("TYPE OF APPOINTMENT"), QStringLiteral("Patient ID") };
        break;
    }
    return shape;
}

QDate WeekStart(const QDate &date)
{
    // dayOfWeek gives Monday 1 to Sunday 7, so % 7 makes Sunday 0. A Wednesday (3) goes back three
    // days, and a Sunday stays put.
    return date.addDays(-(date.dayOfWeek() % 7));
}

GridFill FillView(AppointmentView view, const QList<AppointmentRecord> &records, const QDate &selected)
{
    switch (view) {
    case AppointmentView::Day:
        return fillDay(records, selected);
    case AppointmentView::Week:
        return fillWeek(records, selected);
    case AppointmentView::DaysAgenda:
        return fillAgenda(records, selected);
    case AppointmentView::Month:
        break;
    }
    return GridFill();
}

const GridCell *FinalCell(const GridFill &fill, int row, int column)
{
    // Searches from the end, so the last cell written at the place is found.
    for (auto it = fill.cells.crbegin(); it != fill.cells.crend(); ++it) {
        if (it->row == row && it->column == column)
            return &*it;
    }
    return nullptr;
}

QDate NavigateDate(AppointmentView view, const QDate &date, int direction)
{
    switch (view) {
    case AppointmentView::Week:
        return date.addDays(7 * direction);
    case AppointmentView::Month: {
        // Starting from the 1st means adding months never has to clamp the day: the 31st of
        // January with +1 gives the 1st of February.
        const QDate first(date.year(), date.month(), 1);
        return first.addMonths(direction);
    }
    case AppointmentView::Day:
    case AppointmentView::DaysAgenda:
        break;
    }
    // Day and the agenda move by one day.
    return date.addDays(direction);
}

} // namespace corvane
