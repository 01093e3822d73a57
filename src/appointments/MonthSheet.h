#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

namespace corvane {

// The month sheet behind the month calendar control: six weeks of day cells,
// the items placed in them, the geometry of a given client area and what the
// mouse does to the selection. No painting here, so every rule can be tested
// and measured without a window.

inline constexpr int kSheetCellCount = 42;
inline constexpr int kSheetRows = 6;
inline constexpr int kSheetColumns = 6; // Monday to Friday, then Saturday over Sunday

inline const QColor kThisMonthColour(255, 255, 213);
inline const QColor kOtherMonthColour(255, 244, 188);
inline const QColor kCurrentDayGradientBottom(249, 204, 95);
inline const QColor kTitleStripColour(236, 233, 216);
inline const QColor kCurrentDayUnderline(187, 85, 3);
inline const QColor kSheetShadowColour(172, 168, 153);

inline constexpr int kOverflowMarkerWidth = 20;
inline constexpr int kOverflowMarkerHeight = 9;

// What the control reports to its owner.
enum SheetNotifyCode { NM_CLICK = -2, NM_DBLCLK = -3, NM_RCLICK = -5 };

// One item inside a day cell.
struct CWVCellDataItem {
    int id = -1;
    QDateTime start;
    QDateTime end;
    QString text = QStringLiteral("Unknown Item");
    QColor colour = kThisMonthColour;
    QColor textColour = Qt::black;
    int imageIndex = -1; // below 0: no image
    int status = 0; // kept for the owner, never drawn
    bool selected = false;
    QRect rect; // empty when the item is not drawn
};

// One day cell of the sheet.
struct CWVCellData {
    int index = 0; // 1 to 42
    QDate date;
    QColor colour = kThisMonthColour;
    QList<CWVCellDataItem> items; // in order of adding
    int nextItemId = 0;
    bool selected = false;
    bool markerHit = false;
    int selectedItem = -1; // index into items, -1: none
    QRect rect;
    QRect band;
    QRect marker; // where the overflow marker goes
    bool overflow = false; // whether the marker is drawn
};

// What the control sends its owner on a click.
struct SheetNotification {
    int code = NM_CLICK;
    int cell = 0; // the selected cell, 1 to 42; 0 for none
    int item = -1; // the selected cell's selected item, -1 for none
    QPoint point; // client coordinates
    bool markerHit = false;
    int itemId = 0; // 0 when there is no item
    QDate date; // the selected cell's date (invalid without a cell)
    QString itemText; // the item's text, start and end (empty without one)
    QDateTime itemStart;
    QDateTime itemEnd;

    bool hasItem() const { return item >= 0; }
};

// The geometry of the sheet for a client area of `client` pixels with header
// bands `bandHeight` pixels high.
struct SheetGeometry {
    QSize client;
    int bandHeight = 0;
    QRect titleStrip;
    int columnWidth = 0;
    std::array<QRect, kSheetColumns> titleColumns {};
    std::array<int, kSheetRows> rowTops {};
    int rowHeight = 0; // each row's cells, without the black line below
    std::array<QRect, kSheetCellCount> cells {};
    std::array<QRect, kSheetCellCount> bands {};
};

SheetGeometry LayOutSheet(const QSize &client, int bandHeight);

// The rows of a cell's drawn items: `drawable` tells, per item, whether its
// start lies on the cell's date. Items that are not drawn get an empty
// rectangle; `overflow` tells whether some drawable item did not fit.
struct CellItemLayout {
    QList<QRect> rects;
    bool overflow = false;
    QRect marker;
};
CellItemLayout LayOutCellItems(const QRect &cell, const QRect &band, int bandHeight, const QList<bool> &drawable);

// The overflow marker's box in a cell's bottom-right corner.
QRect OverflowMarkerRect(const QRect &cell);

// 1 to 42 for the cell containing a point, 0 for none.
int SheetCellAt(const SheetGeometry &geometry, const QPoint &point);

// The Monday on or before the first of the date's month: cell 1's date.
QDate SheetStart(const QDate &date);

// The header label of a cell: the month name and day for cell 1 and for the
// first of any month ("January 1"), otherwise the day alone.
QString CellLabel(int index, const QDate &date, const QLocale &locale);

// An item's row text: its start as "%I:%M%p" (09:30AM), two spaces, its text.
QString ItemLabel(const QDateTime &start, const QString &text);

// The title strip: Monday to Friday in full, then "Sat/Sun" abbreviated.
QStringList SheetColumnTitles(const QLocale &locale);

// An id text read as a decimal integer the way the C library reads one
// (leading blanks, a sign, digits up to the first other character); text
// without digits gives 0, values beyond the signed 32-bit range are clamped.
int ItemIdFromText(const QString &text);

// The sheet: 42 cells, the current date, the selection.
class MonthSheet {
public:
    explicit MonthSheet(const QDateTime &now);

    void SetDate(const QDateTime &date);
    int AddItem(
        const QDateTime &start, const QDateTime &end, const QString &text, int imageIndex, const QString &idText);
    void SetItemColor(int id, const QColor &colour);
    void SetItemStatus(int id, int status);
    bool DeleteItem(int id);
    void DeleteAllItems();
    std::pair<QDate, QDate> GetDateRange() const;

    QDateTime currentDate() const { return current_; }
    QDate firstOfMonth() const { return firstOfMonth_; }
    // 1 to 42.
    const CWVCellData &cell(int index) const { return cells_.at(std::size_t(index - 1)); }
    int selectedCell() const { return selected_; }
    int itemCount() const;

    // Sets the client area and band height the geometry is computed for.
    void SetClientArea(const QSize &client, int bandHeight);
    // The geometry and item rectangles, brought up to date.
    const SheetGeometry &geometry();

    // Mouse handling; each gives the notification to send, if any.
    std::optional<SheetNotification> LeftButtonDown(const QPoint &point);
    std::optional<SheetNotification> LeftDoubleClick(const QPoint &point);
    void RightButtonDown(const QPoint &point);
    std::optional<SheetNotification> RightButtonUp(const QPoint &point);

    // The keyboard's way to the same: select a cell (1 to 42) with no item,
    // step through the drawn items of the selected cell (+1 / -1, past the
    // last back to none), and open what is selected as a double-click would.
    void SelectCell(int index);
    void StepItem(int direction);
    std::optional<SheetNotification> Activate();

private:
    CWVCellData &cellAt(int index) { return cells_[std::size_t(index - 1)]; }
    CWVCellDataItem *findItem(int id, int *cellIndex = nullptr, int *itemIndex = nullptr);
    void ensureLayout();
    void press(const QPoint &point, bool *itemHit);
    int hitItem(const CWVCellData &cell, const QPoint &point) const;
    SheetNotification notification(int code, const QPoint &point) const;

    QDateTime current_;
    QDate firstOfMonth_;
    std::array<CWVCellData, kSheetCellCount> cells_;
    int selected_ = 0;

    QSize client_;
    int bandHeight_ = 16;
    SheetGeometry geometry_;
    bool layoutDirty_ = true;
};

} // namespace corvane
