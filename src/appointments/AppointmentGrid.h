#pragma once

#include <QTableWidget>

namespace corvane {

// The half-hour grid. A left press never selects a cell: it goes to the
// owning screen as a request to open the appointment in the row under the
// pointer.
class AppointmentGrid : public QTableWidget
{
    Q_OBJECT

public:
    explicit AppointmentGrid(QWidget *parent = nullptr);

    // The row under a point of the viewport, limited to the grid's rows.
    int rowUnder(const QPoint &viewportPos) const;

    int scrollPosition() const;
    // Brings the scroll range up to date with the rows first, so a position
    // set right after a fill is not cut short.
    void setScrollPosition(int pixels);

signals:
    void leftPressed(int row);
    void resized();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

} // namespace corvane
