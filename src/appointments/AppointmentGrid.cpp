#include "appointments/AppointmentGrid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace corvane {

namespace {
// The 4-pixel inner margin of the appointment cells.
class MarginDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem inset(option);
        if (index.column() > 0) {
            // Background over the whole cell, text inside the margin.
            painter->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QBrush>());
            inset.rect = option.rect.adjusted(4, 4, -4, -4);
            inset.backgroundBrush = Qt::NoBrush;
        }
        QStyledItemDelegate::paint(painter, inset, index);
    }
};
} // namespace

AppointmentGrid::AppointmentGrid(QWidget *parent) : QTableWidget(parent)
{
    setObjectName(QStringLiteral("appointmentGrid"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(false);
    setItemDelegate(new MarginDelegate(this));
}

int AppointmentGrid::rowUnder(const QPoint &viewportPos) const
{
    const int row = rowAt(viewportPos.y());
    if (row >= 0)
        return row;
    return viewportPos.y() < 0 || rowCount() == 0 ? 0 : rowCount() - 1;
}

int AppointmentGrid::scrollPosition() const
{
    return verticalScrollBar()->value();
}

void AppointmentGrid::setScrollPosition(int pixels)
{
    updateGeometries();
    verticalScrollBar()->setValue(pixels);
}

void AppointmentGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit leftPressed(rowUnder(event->position().toPoint()));
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void AppointmentGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The press of a double click already went to the screen.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QTableWidget::mouseDoubleClickEvent(event);
}

void AppointmentGrid::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    emit resized();
}

} // namespace corvane
