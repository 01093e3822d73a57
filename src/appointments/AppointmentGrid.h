#pragma once

#include "appointments/AppointmentViews.h"

#include <QTableWidget>

namespace corvane {

// The half-hour grid: 48 rows under a fixed time column. It draws what a
// view's fill says and nothing else. A left press never selects a cell: it
// goes to the owning screen as a request to open the appointment in the row
// under the pointer.
class AppointmentGrid : public QTableWidget {
    Q_OBJECT

public:
    explicit AppointmentGrid(QWidget *parent = nullptr);

    // Columns, row heights, font and column widths of a view.
    void SetShape(const GridShape &shape);
    // Every cell but the time column back to empty grey.
    void ClearCells();
    // Clears, then writes the time column and the appointment cells.
    void ShowFill(const GridFill &fill);
    // Lays the columns out over the current width: the time column 80
    // pixels, the shared columns the rest.
    void LayOutColumns();
    // The first column's width: the written 80 pixels, or more where a slot
    // label ("12:30 PM") at the grid's font needs more.
    int TimeColumnWidth() const { return TimeColumnWidthAt(font()); }
    int TimeColumnWidthAt(const QFont &font) const;

    // The row under a point of the viewport, limited to the grid's rows.
    int rowUnder(const QPoint &viewportPos) const;
    // The number of the appointment written into a cell, empty for none.
    QString NumberInCell(int row, int column) const;

    int scrollPosition() const;
    // Brings the scroll range up to date with the rows first, so a position
    // set right after a fill is not cut short.
    void setScrollPosition(int pixels);

signals:
    void leftPressed(int row, int column);
    void columnsLaidOut();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QTableWidgetItem *itemAt(int row, int column);

    GridShape shape_;
};

} // namespace corvane
