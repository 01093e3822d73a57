#include "richtext/RtfReaderImpl.h"

#include "richtext/RtfUnits.h"
#include "richtext/RtfWords.h"

#include <QTextDocument>
#include <QTextTable>

// Tables of the body: rows of cells (\trowd, \cellx, \cell, \row) and tables
// nested in cells (\itap, \nestcell, \nestrow), read into QTextTable.
//
// Rows and cells arrive as text: a paragraph marked \intbl (and \itapN when
// nested) belongs to the current cell of the table at its depth. The cursor
// enters a cell when its first content arrives and leaves the table after
// each \row, so that text after the last row follows the table.

namespace corvane::rtf {

namespace {

// Qt reckons a table's grid anew after each added row, so long tables are
// built of parts of this many rows.
constexpr int kTableRowPart = 1000;

} // namespace

bool Reader::needsPlacing() const
{
    const int depth = stack_.isEmpty() ? 0 : stack_.last().para.tableDepth();
    return depth != tables_.size() || (depth > 0 && !tables_.last().inCell);
}

void Reader::placeAtDepth(int depth)
{
    depth = std::clamp(depth, 0, kMaxTableDepth);
    while (tables_.size() > depth)
        closeTable();
    if (depth == 0)
        return;
    if (!tables_.isEmpty() && !tables_.last().inCell)
        enterCell();
    while (tables_.size() < depth)
        openTable();
}

void Reader::openTable()
{
    flushText();
    // The paragraph mark before a table ends the paragraph the table
    // follows: the table takes the place of the empty paragraph it opened.
    const int at = cursor_.position();
    if (!blockHasContent_ && cursor_.atBlockStart() && at > 0
        && doc_->characterAt(at - 1) == QChar::ParagraphSeparator) {
        cursor_.deletePreviousChar();
    }
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderBrush(QColor(160, 160, 160));
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(3);
    OpenTable open;
    open.table = cursor_.insertTable(1, 1, format);
    open.inCell = true;
    tables_.append(open);
    blockHasContent_ = false;
}

void Reader::enterCell()
{
    OpenTable &t = tables_.last();
    if (t.col == 0 && t.row >= kTableRowPart) {
        // The next part of a long table.
        closeTable();
        openTable();
        return;
    }
    QTextTable *table = t.table;
    if (t.row >= table->rows())
        table->appendRows(t.row + 1 - table->rows());
    const int col = qMin(t.col, kMaxTableColumns - 1);
    if (col >= table->columns())
        table->appendColumns(col + 1 - table->columns());
    cursor_.setPosition(table->cellAt(t.row, col).lastCursorPosition().position());
    t.inCell = true;
    blockHasContent_ = cursor_.block().length() > 1;
}

void Reader::closeTable()
{
    flushText();
    if (tables_.last().inCell && blockHasContent_) {
        // (At the end of the file the outermost group has closed.)
        const Group &g = stack_.isEmpty() ? outermost_ : top();
        placeParagraph(g.para, g.chr);
    }
    cursor_.setPosition(tables_.last().table->lastPosition() + 1);
    tables_.removeLast();
    blockHasContent_ = cursor_.block().length() > 1;
}

void Reader::endCell(int depth)
{
    placeAtDepth(depth);
    flushText();
    placeParagraph(top().para, top().chr);
    decoder_.reset();
    OpenTable &t = tables_.last();
    t.inCell = false;
    ++t.col;
    blockHasContent_ = false;
}

void Reader::endRow(int depth)
{
    flushText();
    depth = std::clamp(depth, 1, kMaxTableDepth);
    while (tables_.size() > depth)
        closeTable();
    if (tables_.size() < depth)
        return; // a row mark without a row
    if (tables_.last().inCell && blockHasContent_)
        endCell(depth);
    OpenTable &t = tables_.last();
    applyColumnWidths(t.table, top().rowCellx);
    ++t.row;
    t.col = 0;
    t.inCell = false;
    cursor_.setPosition(t.table->lastPosition() + 1);
    blockHasContent_ = false;
    sawPar_ = true;
}

void Reader::applyColumnWidths(QTextTable *table, const QList<int> &cellx)
{
    // The first row that defines as many cells as the table has sets the
    // widths; \cellx gives each cell's right edge.
    QTextTableFormat format = table->format();
    if (cellx.size() < table->columns() || !format.columnWidthConstraints().isEmpty())
        return;
    QList<QTextLength> widths;
    int left = 0;
    for (int i = 0; i < table->columns(); ++i) {
        const int width = std::clamp(cellx.at(i) - left, 15, kMaxTwips);
        widths.append(QTextLength(QTextLength::FixedLength, width / kTwipsPerPixel));
        left = cellx.at(i);
    }
    format.setColumnWidthConstraints(widths);
    table->setFormat(format);
}

bool Reader::tableMark(Group &g, const QByteArray &w, int p)
{
    if (Is(w, "trowd")) {
        g.rowCellx.clear();
    } else if (Is(w, "cellx")) {
        if (g.rowCellx.size() < kMaxTableColumns)
            g.rowCellx.append(ClampTwips(p));
    } else if (Is(w, "cell")) {
        if (g.para.tableDepth() == 0 && tables_.isEmpty())
            character(QLatin1Char('\t')); // a cell mark outside any table
        else
            endCell(1);
    } else if (Is(w, "nestcell")) {
        endCell(qMax(2, g.para.tableDepth()));
    } else if (Is(w, "row")) {
        if (tables_.isEmpty() && g.para.tableDepth() == 0)
            endParagraph();
        else
            endRow(1);
    } else if (Is(w, "nestrow")) {
        endRow(qMax(2, g.para.tableDepth()));
    } else {
        return false;
    }
    return true;
}

} // namespace corvane::rtf
