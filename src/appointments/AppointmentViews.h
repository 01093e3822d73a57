#pragma once

#include "appointments/AppointmentRecord.h"

#include <QDate>
#include <QList>
#include <QStringList>

namespace corvane {

// The views of the appointments screen; the order is that of its radio
// buttons.
enum class AppointmentView { DaysAgenda, Day, Week, Month };

// How the grid is laid out for a view. Columns are counted from 0; column 0
// is the fixed time column, 80 pixels wide; `sharedColumns` columns after it
// share the rest of the grid's width, so the number column lies beyond the
// visible width.
struct GridShape {
    int columns = 5;
    int rowHeight = 32;
    int gridFontPixels = 20;
    int cellFontPixels = 20; // appointment cells
    int sharedColumns = 3;
    int numberColumn = 4; // holds the appointment number of its row
    QStringList titles;
};

GridShape ShapeOfView(AppointmentView view);

inline constexpr int kTimeColumnWidth = 80;

// One cell written with an appointment's text and colour.
struct GridCell {
    int row = 0;
    int column = 0;
    QString text;
    QString colour;
    int record = -1; // store position
    QString number; // the appointment's number
};

// What showing a view writes into the grid. Cells are in writing order: a
// later cell at the same place overwrites an earlier one, as a later
// appointment in the same slot overwrites an earlier one on screen.
struct GridFill {
    QStringList firstColumn; // one text per row
    QList<GridCell> cells;
    int lastMatched = -1; // store position whose values the edit fields take, -1: none
    int scrollTo = -1; // vertical scroll position in pixels, -1: keep the current one
};

// The Sunday on or before a date: the start of its week.
QDate WeekStart(const QDate &date);

GridFill FillView(AppointmentView view, const QList<AppointmentRecord> &records, const QDate &selected);

// The cell at a place after every write, or nullptr when none was written.
const GridCell *FinalCell(const GridFill &fill, int row, int column);

// The date Prev (-1) or Next (+1) moves to: a day, a week, or the first of
// the month before or after.
QDate NavigateDate(AppointmentView view, const QDate &date, int direction);

} // namespace corvane
