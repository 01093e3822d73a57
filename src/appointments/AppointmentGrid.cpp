/*
 * Turns a GridShape and a GridFill into a read-only table. SetShape sets the font, the column
 * count and 48 fixed-height rows, then lays the columns out. ShowFill writes the time column,
 * clears every other cell, and then writes each appointment cell with its colour, cell font,
 * tooltip and appointment number. The number goes into Qt::UserRole, where NumberInCell reads it
 * back. Cells are made on first use by itemAt. Presses and Enter, Return or Space emit leftPressed
 * instead of selecting or editing, and the scroll position is put back around each change of the
 * current cell.
 */
#include "appointments/AppointmentGrid.h"

#include "appointments/AppointmentFields.h"
#include "appointments/AppointmentWhen.h"
#include "platform/Brushes.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

namespace corvane {

namespace {
// The time column's fill; appointment cells take their own colour from the record.
const QColor kFixedCellBackground(207, 232, 255);
const QColor kGridBackground(250, 250, 250);
// What an appointment cell shows once ClearCells has emptied it.
const QColor kClearedCellBackground(240, 240, 240);
const QColor kCellText(0, 0, 255);

// A colour text that is not a number gets the default colour rather than
// black, on which the blue text could not be read.
QColor colourOf(const QString &stored)
{
    // A text that does not read as an unsigned number leaves ok false, which chooses the default
    // colour.
    bool ok = false;
    const uint value = stored.toUInt(&ok);
    // The default colour constant is read the same way, so both paths give StoredToColor a number.
    return StoredToColor(ok ? value : QString::fromLatin1(kDefaultAppointmentColour).toUInt());
}

// The 4-pixel inner margin of the appointment cells.
class MarginDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem inset(option);
        // Column 0, the time column, is painted by the base delegate unchanged, with no margin.
        if (index.column() > 0) {
            // Background over the whole cell, text inside the margin.
            painter->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QBrush>());
            // Four pixels off each side: a 100 by 32 cell draws its text in 92 by 24.
            inset.rect = option.rect.adjusted(4, 4, -4, -4);
            // The background has already been filled over the whole cell, so the base delegate
            // must not paint it again inside the smaller rect.
            inset.backgroundBrush = Qt::NoBrush;
        }
        QStyledItemDelegate::paint(painter, inset, index);
    }
};
} // namespace

AppointmentGrid::AppointmentGrid(QWidget *parent)
    : QTableWidget(parent)
{
    setObjectName(QStringLiteral("appointmentGrid"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Row and column sizes cannot be dragged; widths come only from LayOutColumns and heights from
    // SetShape.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The shared columns fill the viewport's width, so no horizontal bar is needed; the columns
    // past them stay out of sight.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Per-pixel scrolling lets a fill's scrollTo, a pixel count, land exactly on a row boundary.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    // The arrows move through the cells and Enter opens the appointment of
    // the cell, as a press does.
    setFocusPolicy(Qt::StrongFocus);
    // Tab leaves the grid instead of stepping through its cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    // The grid is the delegate's parent, so the delegate is destroyed with it.
    setItemDelegate(new MarginDelegate(this));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, kGridBackground);
    palette.setColor(QPalette::Text, kCellText);
    setPalette(palette);
    // shape_ is still default-built here, so the grid starts with five columns of 32-pixel rows
    // before any view is chosen.
    SetShape(shape_);
}

// Returns the existing item or makes one that is enabled only, neither selectable nor editable;
// setItem gives the grid ownership of it.
QTableWidgetItem *AppointmentGrid::itemAt(int row, int column)
{
    QTableWidgetItem *cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled);
        setItem(row, column, cell);
    }
    return cell;
}

void AppointmentGrid::SetShape(const GridShape &shape)
{
    shape_ = shape;
    setFont(CalibriFont(shape.gridFontPixels));
    setColumnCount(shape.columns);
    // The row count is always kSlotCount, whatever the view.
    setRowCount(kSlotCount);
    verticalHeader()->setDefaultSectionSize(shape.rowHeight);
    // Each row is also set one by one, so rows that already exist take the new height.
    for (int row = 0; row < kSlotCount; ++row)
        setRowHeight(row, shape.rowHeight);
    // This runs after setFont because the time column's width depends on the grid's font.
    LayOutColumns();
}

int AppointmentGrid::TimeColumnWidthAt(const QFont &font) const
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (int slot = 0; slot < kSlotCount; ++slot)
        widest = qMax(widest, metrics.horizontalAdvance(SlotLabel(slot)));
    // The cell's text margins on both sides and the grid line.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    // The column is never narrower than 80 pixels: a widest label of 90 pixels gives 96.
    return qMax(kTimeColumnWidth, widest + margins);
}

void AppointmentGrid::LayOutColumns()
{
    const int time = TimeColumnWidth();
    // With a viewport of 800, a time column of 80 and 3 shared columns, each column gets 240. The
    // number column gets the same width and lies past the visible edge. The width is clamped to 0
    // when the viewport is narrower than the time column.
    const int shared = qMax(0, (viewport()->width() - time) / shape_.sharedColumns);
    for (int c = 0; c < columnCount(); ++c)
        setColumnWidth(c, c == 0 ? time : shared);
    // Emitted after every layout, including each one caused by a resize.
    emit columnsLaidOut();
}

void AppointmentGrid::ClearCells()
{
    for (int row = 0; row < rowCount(); ++row) {
        // Starts at column 1, so the time column keeps its labels.
        for (int c = 1; c < columnCount(); ++c) {
            QTableWidgetItem *cell = itemAt(row, c);
            cell->setText(QString());
            cell->setBackground(kClearedCellBackground);
            cell->setForeground(kCellText);
            // Clearing the font role returns the cell to the grid's font. Clearing UserRole makes
            // NumberInCell return empty for the cell.
            cell->setData(Qt::FontRole, QVariant());
            cell->setData(Qt::UserRole, QVariant());
            cell->setToolTip(QString());
        }
    }
    clearSelection();
}

void AppointmentGrid::ShowFill(const GridFill &fill)
{
    for (int row = 0; row < rowCount(); ++row) {
        QTableWidgetItem *fixed = itemAt(row, 0);
        // QList::value gives an empty text for rows past the end of firstColumn.
        fixed->setText(fill.firstColumn.value(row));
        fixed->setBackground(kFixedCellBackground);
        fixed->setForeground(kCellText);
    }
    // Done before the cells are written, so nothing from the previous fill survives.
    ClearCells();
    const QFont cellFont = CalibriFont(shape_.cellFontPixels);
    // Cells are written in order, so a later cell at the same place overwrites an earlier one, as
    // FinalCell assumes.
    for (const GridCell &cell : fill.cells) {
        QTableWidgetItem *written = itemAt(cell.row, cell.column);
        written->setText(cell.text);
        written->setBackground(colourOf(cell.colour));
        written->setFont(cellFont);
        written->setData(Qt::UserRole, cell.number);
        // A name cut to its column is read whole in the tooltip.
        written->setToolTip(cell.text);
    }
}

int AppointmentGrid::rowUnder(const QPoint &viewportPos) const
{
    const int row = rowAt(viewportPos.y());
    if (row >= 0)
        return row;
    // A point above the rows gives row 0; a point below the last row gives the last row, 47 with
    // 48 rows; an empty grid gives 0.
    return viewportPos.y() < 0 || rowCount() == 0 ? 0 : rowCount() - 1;
}

QString AppointmentGrid::NumberInCell(int row, int column) const
{
    const QTableWidgetItem *cell = item(row, column);
    // Uses item() and not itemAt, so reading never creates a cell.
    return cell ? cell->data(Qt::UserRole).toString() : QString();
}

int AppointmentGrid::scrollPosition() const
{
    return verticalScrollBar()->value();
}

void AppointmentGrid::setScrollPosition(int pixels)
{
    // Recomputes the scroll range from the current rows first; otherwise setValue would be clamped
    // to the old maximum.
    updateGeometries();
    verticalScrollBar()->setValue(pixels);
}

void AppointmentGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The base handler is not called, so Qt neither selects nor moves the current cell itself.
        event->accept();
        const QPoint pos = event->position().toPoint();
        setFocus(Qt::MouseFocusReason);
        // The keyboard goes on from the cell pressed; the grid stays where
        // it was scrolled.
        if (const int column = columnAt(pos.x()); column >= 0) {
            // setCurrentCell can scroll to bring the cell into view; saving the value and setting
            // it back keeps the grid still.
            const int scrolled = scrollPosition();
            setCurrentCell(rowUnder(pos), column, QItemSelectionModel::NoUpdate);
            verticalScrollBar()->setValue(scrolled);
        }
        // Emitted even when the press is right of the last column, where columnAt gives -1; the
        // row is always clamped by rowUnder.
        emit leftPressed(rowUnder(pos), columnAt(pos.x()));
        return;
    }
    // Other buttons get the table's usual handling.
    QTableWidget::mousePressEvent(event);
}

void AppointmentGrid::focusInEvent(QFocusEvent *event)
{
    // Tabbed into: the keyboard starts at the first row in sight.
    if (!currentIndex().isValid() && rowCount() > 0 && columnCount() > 0) {
        const int scrolled = scrollPosition();
        // rowAt(0) is the row at the top of the viewport, or -1 when there is none, which becomes
        // row 0; the keyboard starts in the time column.
        setCurrentCell(qMax(0, rowAt(0)), 0, QItemSelectionModel::NoUpdate);
        verticalScrollBar()->setValue(scrolled);
    }
    QTableWidget::focusInEvent(event);
}

void AppointmentGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        event->accept();
        // When there is no current cell, currentRow and currentColumn give -1, which becomes 0.
        emit leftPressed(qMax(0, currentRow()), qMax(0, currentColumn()));
        return;
    }
    // The arrow keys and every other key move through the cells by the table's own handling.
    QTableWidget::keyPressEvent(event);
}

void AppointmentGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The press of a double click already went to the screen.
    if (event->button() == Qt::LeftButton) {
        // The second press of a double click arrives here rather than in mousePressEvent; stopping
        // it means a double click gives only one leftPressed.
        event->accept();
        return;
    }
    QTableWidget::mouseDoubleClickEvent(event);
}

void AppointmentGrid::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    // Runs after the base handler so that the viewport already has its new width.
    LayOutColumns();
}

} // namespace corvane
