/*
 * Exercises the appointment month sheet with Qt Test: how a date becomes a grid of 42 days
 * starting on a Monday, how a client area is split into cells, title bands and a title strip, how
 * items are added, found by id, recoloured and deleted, and how mouse and key input become click
 * and double-click notifications. Most tests build a sheet through marchSheet and call geometry()
 * after adding items, because item rectangles and overflow flags are checked only after that call.
 * The rest checks free helpers for appointment records, captions, names, month steps and a session
 * countdown.
 */
#include "appointments/AppointmentStore.h"
#include "appointments/MonthCalendarFill.h"
#include "appointments/MonthSheet.h"
#include "appointments/SessionCountdown.h"

#include <QtTest>

#include <limits>

using namespace corvane;

namespace {
// A fixed English locale keeps the month and day names that tests compare independent of the
// machine's locale.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
// With a width of 700 the expected column width is 700 / 6 = 116, as geometryCoversTheDays checks.
const QSize kClient(700, 616);
// Height of each cell's title band and of the strip of column titles above the cells.
constexpr int kBand = 16;

// Hour and minute default to 9:00 so tests that care only about the day can leave them out.
QDateTime at(int y, int m, int d, int hour = 9, int minute = 0)
{
    return QDateTime(QDate(y, m, d), QTime(hour, minute));
}

// A sheet for March 2015 (1 March is a Sunday) laid out on kClient.
MonthSheet marchSheet()
{
    // The client area is set after construction, and cell and item rectangles are laid out from
    // it.
    MonthSheet sheet(at(2015, 3, 14));
    sheet.SetClientArea(kClient, kBand);
    return sheet;
}

// Scans cells 1 to kSheetCellCount and returns the 1-based index of the first cell holding the
// date, or 0 when none does, the same 0 the sheet uses for no cell.
int cellOf(MonthSheet &sheet, const QDate &date)
{
    for (int k = 1; k <= kSheetCellCount; ++k) {
        if (sheet.cell(k).date == date)
            return k;
    }
    return 0;
}

// A point inside a cell below its items.
QPoint blankPointIn(const CWVCellData &cell)
{
    // Four pixels in from the left and two up from the bottom keeps the point inside the cell
    // rectangle, away from items laid out near the top.
    return QPoint(cell.rect.left() + 4, cell.rect.bottom() - 2);
}
} // namespace

class TestMonthSheet : public QObject {
    Q_OBJECT

private slots:
    void sheetOfMonth_data();
    void sheetOfMonth();
    void geometryCoversTheDays();
    void titlesFollowTheLocale();
    void itemLabel_data();
    void itemLabel();
    void idFromText_data();
    void idFromText();
    void addItemFindsItsDay();
    void itemsOutsideTheSheetGoToTheLastCell();
    void duplicateIdsActOnTheFirst();
    void setDateRecoloursItems();
    void overflowMarkerThenRightClick();
    void clicksAndDoubleClicks();
    void rightClickOnDay();
    void pressOutsideTheDays();
    void keyboardSelection();
    void calendarEntries();
    void captionAndNames_data();
    void captionAndNames();
    void monthStep();
    void sessionTicks_data();
    void sessionTicks();
    void counterWraps();
};

// Each row gives a shown date, the expected date and label of cell 1, the index of the cell
// holding the 1st of the month, and the date of cell 42.
void TestMonthSheet::sheetOfMonth_data()
{
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QDate>("cell1");
    QTest::addColumn<QString>("label1");
    QTest::addColumn<int>("firstCell");
    QTest::addColumn<QDate>("cell42");
    // 1 June 2015 is a Monday, 1 March 2015 a Sunday.
    QTest::newRow("starts on Monday") << QDate(2015, 6, 17) << QDate(2015, 6, 1) << "June 1" << 1 << QDate(2015, 7, 12);
    // March 2015 begins on a Sunday, so six February days fill the first row: 23 February plus 6
    // days lands 1 March in cell 7, and cell 42 is 23 February plus 41 days, 5 April.
    QTest::newRow("starts on Sunday") << QDate(2015, 3, 14) << QDate(2015, 2, 23) << "February 23" << 7
                                      << QDate(2015, 4, 5);
    // The 42 cells cross the year end: 1 December 2014 plus 41 days is 11 January 2015.
    QTest::newRow("December into January")
        << QDate(2014, 12, 15) << QDate(2014, 12, 1) << "December 1" << 1 << QDate(2015, 1, 11);
}

void TestMonthSheet::sheetOfMonth()
{
    QFETCH(QDate, shown);
    QFETCH(QDate, cell1);
    QFETCH(QString, label1);
    QFETCH(int, firstCell);
    QFETCH(QDate, cell42);
    // The sheet is built for another date first, so the rows check that SetDate rebuilds the whole
    // grid.
    MonthSheet sheet(at(2000, 1, 1));
    sheet.SetDate(QDateTime(shown, QTime(0, 0)));
    QCOMPARE(sheet.cell(1).date, cell1);
    QCOMPARE(sheet.cell(42).date, cell42);
    QCOMPARE(sheet.GetDateRange(), std::make_pair(cell1, cell42));
    QCOMPARE(sheet.firstOfMonth(), QDate(shown.year(), shown.month(), 1));
    // Cell 1 and the 1st of a month show the month name before the day, while other cells show the
    // bare day number, as the check on firstCell + 1 shows.
    QCOMPARE(CellLabel(1, cell1, kEnglish), label1);
    const CWVCellData &first = sheet.cell(firstCell);
    QCOMPARE(first.date, QDate(shown.year(), shown.month(), 1));
    QCOMPARE(CellLabel(firstCell, first.date, kEnglish), kEnglish.monthName(shown.month()) + QStringLiteral(" 1"));
    QCOMPARE(first.colour, kThisMonthColour);
    QCOMPARE(CellLabel(firstCell + 1, first.date.addDays(1), kEnglish), QStringLiteral("2"));
    // Cells run Monday to Sunday row by row; every day follows the last.
    for (int k = 1; k <= kSheetCellCount; ++k) {
        const QDate d = sheet.cell(k).date;
        QCOMPARE(d, cell1.addDays(k - 1));
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, so cell k falls on (k - 1) % 7 + 1;
        // cell 20 gives 19 % 7 + 1 = 6, a Saturday.
        QCOMPARE(d.dayOfWeek(), (k - 1) % 7 + 1);
        const bool inMonth = d.month() == shown.month();
        QCOMPARE(sheet.cell(k).colour, inMonth ? kThisMonthColour : kOtherMonthColour);
    }
    if (firstCell > 1)
        QCOMPARE(sheet.cell(1).colour, kOtherMonthColour);
    // After SetDate no cell is selected; 0 stands for no selection.
    QCOMPARE(sheet.selectedCell(), 0);
}

void TestMonthSheet::geometryCoversTheDays()
{
    // LayOutSheet depends only on the size and band height, so its result can be checked without a
    // sheet.
    const SheetGeometry g = LayOutSheet(kClient, kBand);
    QCOMPARE(g.titleStrip, QRect(0, 0, 700, kBand));
    // Six columns, because Saturday and Sunday share the last one.
    QCOMPARE(g.columnWidth, 700 / 6);
    const QRect client(QPoint(0, 0), kClient);
    for (int k = 0; k < kSheetCellCount; ++k) {
        const QRect cell = g.cells[std::size_t(k)];
        QVERIFY2(client.contains(cell), qPrintable(QString::number(k + 1)));
        QVERIFY(cell.top() >= kBand);
        // SheetCellAt answers with 1-based indices, so the rectangle at array index k maps to k +
        // 1.
        QCOMPARE(SheetCellAt(g, cell.center()), k + 1);
        // The band: 2 pixels in from the left, 1 from the top and right.
        const QRect band = g.bands[std::size_t(k)];
        QCOMPARE(band.left(), cell.left() + 2);
        QCOMPARE(band.top(), cell.top() + 1);
        QCOMPARE(band.right(), cell.right() - 1);
        QCOMPARE(band.height(), kBand);
        // Checks every pair of cells once, so no two day rectangles overlap.
        for (int other = 0; other < k; ++other)
            QVERIFY(!cell.intersects(g.cells[std::size_t(other)]));
    }
    // Monday of the first row at the top left; Saturday over Sunday in the
    // sixth column, each half as high as a weekday.
    QCOMPARE(g.cells[0].topLeft(), QPoint(0, kBand));
    const QRect monday = g.cells[0];
    const QRect saturday = g.cells[5];
    const QRect sunday = g.cells[6];
    QCOMPARE(saturday.left(), sunday.left());
    QCOMPARE(saturday.top(), monday.top());
    QVERIFY(sunday.top() > saturday.bottom());
    QCOMPARE(sunday.bottom(), monday.bottom());
    // One pixel of slack allows for rounding when an odd weekday height is halved.
    QVERIFY(qAbs(saturday.height() - monday.height() / 2) <= 1);
    // The sixth column reaches the last pixel column of the client area.
    QCOMPARE(saturday.right(), kClient.width() - 1);
    // The lines between cells belong to no cell.
    QCOMPARE(SheetCellAt(g, QPoint(monday.right() + 1, monday.center().y())), 0);
    QCOMPARE(SheetCellAt(g, QPoint(monday.center().x(), monday.bottom() + 1)), 0);
    // This point lies in the title strip, which is 16 pixels high, and belongs to no cell.
    QCOMPARE(SheetCellAt(g, QPoint(10, 5)), 0);
    // The last row ends inside the window, so its markers show.
    QVERIFY(g.cells[41].bottom() < kClient.height());
    // The overflow marker is derived from a cell's rectangle, so the last cell's marker must fit
    // inside the client area too.
    QVERIFY(client.contains(OverflowMarkerRect(g.cells[41])));
}

void TestMonthSheet::titlesFollowTheLocale()
{
    // English titles are five full weekday names and a sixth title joining the short names of
    // Saturday and Sunday with a slash.
    QCOMPARE(
        SheetColumnTitles(kEnglish), QStringLiteral("Monday,Tuesday,Wednesday,Thursday,Friday,Sat/Sun").split(u','));
    const QLocale french(QLocale::French, QLocale::France);
    const QStringList titles = SheetColumnTitles(french);
    QCOMPARE(titles.first(), french.dayName(Qt::Monday));
    QCOMPARE(titles.last(),
        french.dayName(Qt::Saturday, QLocale::ShortFormat) + u'/' + french.dayName(Qt::Sunday, QLocale::ShortFormat));
    // The month name in a cell label comes from the locale passed in.
    QCOMPARE(CellLabel(1, QDate(2015, 3, 2), french), french.monthName(3) + QStringLiteral(" 2"));
}

void TestMonthSheet::itemLabel_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");
    // Times show as a zero-padded 12-hour clock with AM or PM, then two spaces, then the item
    // text.
    QTest::newRow("morning") << QTime(9, 30) << "09:30AM  John Smith";
    QTest::newRow("afternoon") << QTime(14, 30) << "02:30PM  John Smith";
    // 00:05 shows as 12:05AM and noon as 12:00PM, so hour 0 becomes 12 and hour 12 counts as PM.
    QTest::newRow("midnight") << QTime(0, 5) << "12:05AM  John Smith";
    QTest::newRow("noon") << QTime(12, 0) << "12:00PM  John Smith";
    QTest::newRow("late") << QTime(23, 59) << "11:59PM  John Smith";
}

void TestMonthSheet::itemLabel()
{
    QFETCH(QTime, time);
    QFETCH(QString, expected);
    QCOMPARE(ItemLabel(QDateTime(QDate(2015, 3, 14), time), QStringLiteral("John Smith")), expected);
}

void TestMonthSheet::idFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("id");
    // Text is read as a leading integer: leading blanks are skipped, reading stops at the first
    // non-digit, and text without digits gives 0.
    QTest::newRow("number") << "12345678" << 12345678;
    QTest::newRow("not a number") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("blanks and tail") << "  42x" << 42;
    QTest::newRow("negative") << "-7" << -7;
    // Values beyond the int range saturate at the int maximum or minimum rather than wrapping.
    QTest::newRow("too large") << "99999999999" << std::numeric_limits<int>::max();
    QTest::newRow("just too large") << "2147483648" << std::numeric_limits<int>::max();
    QTest::newRow("largest") << "2147483647" << std::numeric_limits<int>::max();
    QTest::newRow("too small") << "-99999999999999999999" << std::numeric_limits<int>::min();
    QTest::newRow("smallest") << "-2147483648" << std::numeric_limits<int>::min();
}

void TestMonthSheet::idFromText()
{
    QFETCH(QString, text);
    QFETCH(int, id);
    QCOMPARE(ItemIdFromText(text), id);
    // ReadTimerNumber must agree with ItemIdFromText on every row.
    QCOMPARE(ReadTimerNumber(text), id);
}

void TestMonthSheet::addItemFindsItsDay()
{
    MonthSheet sheet = marchSheet();
    // The id is read from the last argument with the same parsing as ItemIdFromText and returned.
    const int id = sheet.AddItem(
        at(2015, 3, 14, 14, 30), at(2015, 3, 14, 14, 30), QStringLiteral("John Smith"), 0, QStringLiteral("4711"));
    QCOMPARE(id, 4711);
    const int k = cellOf(sheet, QDate(2015, 3, 14));
    // Cell 1 is 23 February, so 14 March, 19 days later, is cell 20.
    QCOMPARE(k, 20); // third row, Saturday
    const CWVCellData &cell = sheet.cell(k);
    QCOMPARE(cell.items.size(), 1);
    QCOMPARE(cell.items.first().id, 4711);
    // A new item takes the colour of its day cell and keeps the image index and zero status it was
    // given.
    QCOMPARE(cell.items.first().colour, kThisMonthColour);
    QCOMPARE(cell.items.first().imageIndex, 0);
    QCOMPARE(cell.items.first().status, 0);
    sheet.SetItemColor(4711, kMonthItemColour);
    sheet.SetItemStatus(4711, 1);
    QCOMPARE(sheet.cell(k).items.first().colour, kMonthItemColour);
    QCOMPARE(sheet.cell(k).items.first().status, 1);
    // Item rectangles are filled in only by geometry(), so the rectangle checks come after this
    // call.
    sheet.geometry();
    QVERIFY(!sheet.cell(k).items.first().rect.isEmpty());
    QVERIFY(sheet.cell(k).rect.contains(sheet.cell(k).items.first().rect));
    // Unknown ids change nothing.
    sheet.SetItemColor(1, Qt::blue);
    // An unknown id makes DeleteItem return false and leaves the item count unchanged.
    QVERIFY(!sheet.DeleteItem(1));
    QCOMPARE(sheet.itemCount(), 1);
}

void TestMonthSheet::itemsOutsideTheSheetGoToTheLastCell()
{
    MonthSheet sheet = marchSheet();
    // 1 May lies past 5 April, the last day on March's sheet, so the item is stored in cell 42 but
    // gets an empty rectangle and does not set the cell's overflow flag.
    sheet.AddItem(at(2015, 5, 1), at(2015, 5, 1), QStringLiteral("Far"), -1, QStringLiteral("1"));
    QCOMPARE(sheet.cell(42).items.size(), 1);
    sheet.geometry();
    QVERIFY(sheet.cell(42).items.first().rect.isEmpty()); // never drawn
    QVERIFY(!sheet.cell(42).overflow);
}

void TestMonthSheet::duplicateIdsActOnTheFirst()
{
    MonthSheet sheet = marchSheet();
    sheet.AddItem(at(2015, 3, 3), at(2015, 3, 3), QStringLiteral("First"), 0, QStringLiteral("9"));
    // Both items carry id 9, on neighbouring days.
    sheet.AddItem(at(2015, 3, 2), at(2015, 3, 2), QStringLiteral("Second"), 0, QStringLiteral("9"));
    const int third = cellOf(sheet, QDate(2015, 3, 3));
    const int second = cellOf(sheet, QDate(2015, 3, 2));
    // The first in cell order is the one on 2 March, though added later.
    sheet.SetItemColor(9, Qt::green);
    sheet.SetItemStatus(9, 3);
    QCOMPARE(sheet.cell(second).items.first().colour, QColor(Qt::green));
    QCOMPARE(sheet.cell(second).items.first().status, 3);
    QCOMPARE(sheet.cell(third).items.first().colour, kThisMonthColour);
    QCOMPARE(sheet.cell(third).items.first().status, 0);
    // DeleteItem also removes only the first match, leaving the item on 3 March in place.
    QVERIFY(sheet.DeleteItem(9));
    QVERIFY(sheet.cell(second).items.isEmpty());
    QCOMPARE(sheet.cell(third).items.size(), 1);
    // DeleteAllItems empties every cell.
    sheet.DeleteAllItems();
    QCOMPARE(sheet.itemCount(), 0);
}

void TestMonthSheet::setDateRecoloursItems()
{
    MonthSheet sheet = marchSheet();
    sheet.AddItem(at(2015, 3, 31), at(2015, 3, 31), QStringLiteral("X"), 0, QStringLiteral("5"));
    sheet.SetItemColor(5, kMonthItemColour);
    const int k = cellOf(sheet, QDate(2015, 3, 31));
    // On March's sheet 31 March is cell 37; April's sheet starts on Monday 30 March, so cell 37
    // becomes 5 May, outside April, and the item takes that cell's colour over the one set by
    // SetItemColor.
    sheet.SetDate(at(2015, 4, 1, 0, 0));
    // The item stays in its cell, now a day of April's sheet, in its colour.
    QCOMPARE(sheet.cell(k).items.size(), 1);
    QCOMPARE(sheet.cell(k).items.first().colour, sheet.cell(k).colour);
}

void TestMonthSheet::overflowMarkerThenRightClick()
{
    MonthSheet sheet = marchSheet();
    const QDate day(2015, 3, 11); // a Wednesday
    // Twelve items an hour apart from 8:00 on one day are more than the cell shows at this size.
    for (int i = 0; i < 12; ++i)
        sheet.AddItem(at(2015, 3, 11, 8 + i), at(2015, 3, 11, 8 + i), QStringLiteral("Patient %1").arg(i), 0,
            QString::number(100 + i));
    const int k = cellOf(sheet, day);
    sheet.geometry();
    const CWVCellData &cell = sheet.cell(k);
    // overflow is set once some items get no rectangle.
    QVERIFY(cell.overflow);
    int drawn = 0;
    for (const CWVCellDataItem &item : cell.items) {
        if (!item.rect.isEmpty()) {
            ++drawn;
            QVERIFY(cell.rect.contains(item.rect.bottomLeft()));
        }
    }
    QVERIFY(drawn > 0 && drawn < 12);
    // Rows are drawn in order: the first ones, then none.
    QVERIFY(!cell.items.at(drawn - 1).rect.isEmpty());
    QVERIFY(cell.items.at(drawn).rect.isEmpty());
    // The marker rectangle is stored on the cell and matches the free OverflowMarkerRect helper.
    QCOMPARE(cell.marker, OverflowMarkerRect(cell.rect));
    QVERIFY(cell.rect.contains(cell.marker));

    const QPoint onMarker = cell.marker.center();
    // A press on the marker hits no item, so it gives no notification, yet it still selects the
    // cell and sets markerHit.
    QVERIFY(!sheet.LeftButtonDown(onMarker)); // no item: no click
    QCOMPARE(sheet.selectedCell(), k);
    QVERIFY(sheet.cell(k).selected);
    QVERIFY(sheet.cell(k).markerHit);
    sheet.RightButtonDown(onMarker);
    // Releasing the right button on the marker reports NM_DBLCLK rather than NM_RCLICK, with the
    // cell's date and no item.
    const std::optional<SheetNotification> n = sheet.RightButtonUp(onMarker);
    QVERIFY(n);
    QCOMPARE(n->code, int(NM_DBLCLK));
    QCOMPARE(n->cell, k);
    QVERIFY(n->markerHit);
    QVERIFY(!n->hasItem());
    QCOMPARE(n->itemId, 0);
    QCOMPARE(n->date, day);
    // A press beside the marker clears the flag again.
    QVERIFY(!sheet.LeftButtonDown(sheet.cell(k).band.center()));
    QVERIFY(!sheet.cell(k).markerHit);
    sheet.RightButtonDown(sheet.cell(k).band.center());
    // With markerHit cleared, the same right-button gesture reports NM_RCLICK.
    QCOMPARE(sheet.RightButtonUp(sheet.cell(k).band.center())->code, int(NM_RCLICK));
}

void TestMonthSheet::clicksAndDoubleClicks()
{
    MonthSheet sheet = marchSheet();
    sheet.AddItem(at(2015, 3, 10, 9, 30), at(2015, 3, 10, 9, 30), QStringLiteral("Ann Lee"), 0, QStringLiteral("321"));
    const int k = cellOf(sheet, QDate(2015, 3, 10));
    sheet.geometry();
    // The item's rectangle is known only after geometry().
    const QPoint onItem = sheet.cell(k).items.first().rect.center();
    const QPoint blank = blankPointIn(sheet.cell(k));

    // A double-click on an empty part of the day: no item.
    QVERIFY(!sheet.LeftButtonDown(blank));
    // A double-click away from the item still reports NM_DBLCLK with the cell and its date, but
    // itemId 0.
    std::optional<SheetNotification> n = sheet.LeftDoubleClick(blank);
    QVERIFY(n);
    QCOMPARE(n->code, int(NM_DBLCLK));
    QCOMPARE(n->cell, k);
    QCOMPARE(n->date, QDate(2015, 3, 10));
    QVERIFY(!n->hasItem());
    QCOMPARE(n->itemId, 0);

    // A press on the item reports a click with its id and selects it.
    n = sheet.LeftButtonDown(onItem);
    QVERIFY(n);
    QCOMPARE(n->code, int(NM_CLICK));
    QCOMPARE(n->itemId, 321);
    QVERIFY(sheet.cell(k).items.first().selected);
    n = sheet.LeftDoubleClick(onItem);
    QVERIFY(n);
    QCOMPARE(n->code, int(NM_DBLCLK));
    // item is the index in the cell's list, 0 for its only item, while itemId is the parsed id.
    QCOMPARE(n->item, 0);
    QCOMPARE(n->itemId, 321);
    QCOMPARE(n->itemText, QStringLiteral("Ann Lee"));
    QCOMPARE(n->itemStart, at(2015, 3, 10, 9, 30));
    QCOMPARE(n->point, onItem);

    // A press elsewhere clears the item's selection.
    sheet.LeftButtonDown(sheet.cell(1).rect.center());
    QVERIFY(!sheet.cell(k).items.first().selected);
    QVERIFY(!sheet.cell(k).selected);
    // The selection moves to cell 1, and the day and item selected before are both cleared.
    QCOMPARE(sheet.selectedCell(), 1);
}

void TestMonthSheet::rightClickOnDay()
{
    MonthSheet sheet = marchSheet();
    // cells[3] is the fourth cell, Thursday of the first row, which notifications report as cell
    // 4.
    const QPoint p = sheet.geometry().cells[3].center();
    sheet.RightButtonDown(p);
    const std::optional<SheetNotification> n = sheet.RightButtonUp(p);
    QVERIFY(n);
    QCOMPARE(n->code, int(NM_RCLICK));
    QCOMPARE(n->cell, 4);
    // A release outside every cell gives no notification.
    QVERIFY(!sheet.RightButtonUp(QPoint(5, 5))); // on the title strip
}

void TestMonthSheet::pressOutsideTheDays()
{
    MonthSheet sheet = marchSheet();
    sheet.LeftButtonDown(sheet.geometry().cells[0].center());
    QCOMPARE(sheet.selectedCell(), 1);
    // A press outside the days returns nothing and clears the selection to 0.
    QVERIFY(!sheet.LeftButtonDown(QPoint(5, 5)));
    QCOMPARE(sheet.selectedCell(), 0);
    // A double-click outside the days still gives a notification, with cell 0 and an invalid date,
    // so receivers must check both.
    const std::optional<SheetNotification> n = sheet.LeftDoubleClick(QPoint(5, 5));
    QVERIFY(n);
    QCOMPARE(n->cell, 0);
    QVERIFY(!n->date.isValid());
}

void TestMonthSheet::keyboardSelection()
{
    MonthSheet sheet = marchSheet();
    for (int i = 0; i < 2; ++i)
        sheet.AddItem(at(2015, 3, 4, 9 + i), at(2015, 3, 4, 9 + i), QStringLiteral("P"), 0, QString::number(70 + i));
    const int k = cellOf(sheet, QDate(2015, 3, 4));
    // Activate gives nothing while no cell is selected.
    QVERIFY(!sheet.Activate()); // nothing selected
    sheet.SelectCell(k);
    QCOMPARE(sheet.selectedCell(), k);
    QVERIFY(sheet.cell(k).selected);
    std::optional<SheetNotification> n = sheet.Activate();
    QVERIFY(n);
    QCOMPARE(n->code, int(NM_DBLCLK));
    QVERIFY(!n->hasItem());
    QCOMPARE(n->date, QDate(2015, 3, 4));
    // StepItem moves through the selected cell's items: the first step reaches item 0 (id 70), the
    // second item 1 (id 71).
    sheet.StepItem(+1);
    sheet.StepItem(+1);
    n = sheet.Activate();
    QCOMPARE(n->itemId, 71);
    sheet.StepItem(+1); // past the last: no item
    QVERIFY(!sheet.Activate()->hasItem());
    sheet.StepItem(-1); // back to the last
    QCOMPARE(sheet.Activate()->itemId, 71);
    QVERIFY(sheet.cell(k).items.at(1).selected);
    QVERIFY(!sheet.cell(k).items.at(0).selected);
}

void TestMonthSheet::calendarEntries()
{
    // Every record shares the same names and colour; only the date text, time text and number
    // change.
    const auto record = [](const QString &date, const QString &time, const char *number) {
        return MakeAppointmentRecord(QStringLiteral("Smith"), QStringLiteral("John"), time, date, QStringLiteral("50"),
            QString(), QLatin1String(number), QString(), QLatin1String(kDefaultAppointmentColour));
    };
    // Only records 2 and 4 are expected: 28 February and 1 April are dropped though they appear on
    // March's sheet, the record with an unreadable time is dropped, and so is the one from 2014.
    const QList<AppointmentRecord> records {
        record(QStringLiteral("Saturday, February 28, 2015"), QStringLiteral("9:00:00 AM"), "1"),
        record(QStringLiteral("Saturday, March 14, 2015"), QStringLiteral(" 2:30:00 PM"), "2"),
        record(QStringLiteral("Wednesday, April 01, 2015"), QStringLiteral("9:00:00 AM"), "3"),
        record(QStringLiteral("Sunday, March 01, 2015"), QStringLiteral("09:15:00 AM"), "4"),
        record(QStringLiteral("Friday, March 13, 2015"), QStringLiteral("soon"), "5"),
        record(QStringLiteral("Friday, March 13, 2014"), QStringLiteral("9:00:00 AM"), "6"),
    };
    // Entries keep the order of the records, so number 2 comes before number 4 though 4 is the
    // earlier day; the leading blank in 2's time is accepted.
    const QList<MonthCalendarEntry> entries = MonthCalendarEntries(records, QDate(2015, 3, 20));
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).number, QStringLiteral("2"));
    QCOMPARE(entries.at(0).start, at(2015, 3, 14, 14, 30));
    QCOMPARE(entries.at(0).text, QStringLiteral("John Smith"));
    QCOMPARE(entries.at(0).position, 1);
    QCOMPARE(entries.at(1).number, QStringLiteral("4"));
}

void TestMonthSheet::captionAndNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    // The name splits at the first blank: the part before is the first name and the rest the last
    // name, so with no blank, or a leading one, the first name is empty.
    QTest::newRow("two words") << "John Smith"
                               << "John"
                               << "Smith";
    QTest::newRow("three words") << "Mary Ann Smith"
                                 << "Mary"
                                 << "Ann Smith";
    QTest::newRow("one word") << "Cher"
                              << ""
                              << "Cher";
    QTest::newRow("leading space") << " Smith"
                                   << ""
                                   << "Smith";
}

void TestMonthSheet::captionAndNames()
{
    QFETCH(QString, name);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QString f, l;
    SplitCalendarName(name, &f, &l);
    QCOMPARE(f, first);
    QCOMPARE(l, last);
    // The caption shows both ends of the sheet's range in the same month/day/year form that
    // SlashDateText gives.
    QCOMPARE(MonthCalendarCaption(QDate(2015, 2, 23), QDate(2015, 4, 5)),
        QStringLiteral("Add or Edit Appointments: Date Range: 02/23/2015 - 04/05/2015"));
    QCOMPARE(SlashDateText(QDate(2015, 3, 14)), QStringLiteral("03/14/2015"));
}

void TestMonthSheet::monthStep()
{
    // MonthStep returns the 1st of the neighbouring month, so stepping back from 31 March gives 1
    // February.
    QCOMPARE(MonthStep(QDate(2015, 1, 20), -1), QDate(2014, 12, 1));
    QCOMPARE(MonthStep(QDate(2014, 12, 31), +1), QDate(2015, 1, 1));
    QCOMPARE(MonthStep(QDate(2015, 3, 31), -1), QDate(2015, 2, 1));
}

void TestMonthSheet::sessionTicks_data()
{
    QTest::addColumn<qint64>("length");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("display");
    QTest::addColumn<bool>("green");
    QTest::addColumn<bool>("red");
    // Thirty minutes in milliseconds; first and second are the warning thresholds in minutes.
    const qint64 half = 30 * 60000;
    // One second into thirty minutes leaves 29:59; minutes are not zero-padded, seconds are.
    QTest::newRow("first second") << half << qint64(1000) << 10 << 5 << "29:59" << false << false;
    QTest::newRow("ten minutes left") << half << qint64(20 * 60000) << 10 << 5 << "10:00" << false << false;
    // A warning turns on only when the time left drops below its threshold: 10:00 left leaves the
    // first off, 9:59 turns it on, and 5:00 and 4:59 do the same for the second.
    QTest::newRow("9:59") << half << qint64(20 * 60000 + 1000) << 10 << 5 << "9:59" << true << false;
    QTest::newRow("5:00") << half << qint64(25 * 60000) << 10 << 5 << "5:00" << true << false;
    QTest::newRow("4:59") << half << qint64(25 * 60000 + 1000) << 10 << 5 << "4:59" << true << true;
    // 60000 - 1999 = 58001 ms left shows as 0:58, so part of a second is dropped.
    QTest::newRow("late tick") << qint64(60000) << qint64(1999) << 10 << 5 << "0:58" << true << true;
    // With a second threshold of 0 the second warning stays off, here with a minute left.
    QTest::newRow("second at zero") << half << qint64(29 * 60000) << 10 << 0 << "1:00" << true << false;
    QTest::newRow("seven seconds") << half << qint64(half - 7000) << 10 << 5 << "0:07" << true << true;
}

void TestMonthSheet::sessionTicks()
{
    QFETCH(qint64, length);
    QFETCH(qint64, elapsed);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, display);
    QFETCH(bool, green);
    QFETCH(bool, red);
    const SessionTick tick = ComputeSessionTick(length, elapsed, first, second);
    QVERIFY(!tick.timeUp);
    QCOMPARE(tick.display, display);
    QCOMPARE(tick.firstWarning, green);
    QCOMPARE(tick.secondWarning, red);
    // Elapsed time equal to the length is time up, and so is any elapsed time against a length of
    // 0.
    QVERIFY(ComputeSessionTick(length, length, first, second).timeUp);
    QVERIFY(ComputeSessionTick(0, 1000, first, second).timeUp);
    QCOMPARE(MinutesLeftLabel(first), QStringLiteral("%1 minutes left").arg(first));
}

void TestMonthSheet::counterWraps()
{
    // A start value larger than the end models a counter that has wrapped; the elapsed time of
    // 2000 is counted through the wrap, while the unwrapped case is a plain difference.
    QCOMPARE(CounterElapsed(0xFFFFFC18u, 1000u), qint64(2000));
    QCOMPARE(CounterElapsed(5000u, 6000u), qint64(1000));
}

// The tests run without a window or event loop of their own, so layout and input are driven only
// by direct calls.
QTEST_GUILESS_MAIN(TestMonthSheet)
#include "test_month_sheet.moc"
