/*
 * Turns a tree's chart data into drawable geometry and does the scroll arithmetic of the drawing
 * window. LayoutTreeChart first places every box on the grid with BoxRect. It then shapes each
 * box-to-box arrow with ShapeArrow from the already placed source and target rectangles, so boxes
 * must be placed before arrows are shaped. Arrows given by fixed points come last. Each arrow
 * shape is a polyline, two head strokes ending at its last point, and a label corner offset from
 * its start. ScrolledPosition and ScrollBarFor derive line, page and scroll bar sizes from the
 * tree's limit alone.
 */
#include "dxtrees/TreeChartLayout.h"

#include <algorithm>

namespace corvane {

using namespace chartgrid;

// Column 1, row 2 gives left 20 + 205 = 225 and top 64 + 200 = 264, so the rectangle is (225, 264,
// 375, 344).
ChartRect BoxRect(int column, int row)
{
    const int left = kLeft + kColumnStep * column;
    const int top = kTop + kRowStep * row;
    return { left, top, left + kBoxWidth, top + kBoxHeight };
}

namespace {

// Heads are two 10-pixel strokes meeting at the tip, 5 pixels either side.
void PointRight(ArrowShape *shape, QPoint tip)
{
    shape->headStroke1 = tip + QPoint(-10, -5);
    shape->headStroke2 = tip + QPoint(-10, 5);
}

void PointDown(ArrowShape *shape, QPoint tip)
{
    // Both strokes start 10 pixels above the tip, so the head opens upward and points down the
    // line.
    shape->headStroke1 = tip + QPoint(-5, -10);
    shape->headStroke2 = tip + QPoint(5, -10);
}

void PointUp(ArrowShape *shape, QPoint tip)
{
    // The strokes start below the tip, so the head points up, matching the last, upward leg of a
    // right-up arrow.
    shape->headStroke1 = tip + QPoint(-5, 10);
    shape->headStroke2 = tip + QPoint(5, 10);
}

ArrowShape RightArrow(QPoint from, int toX)
{
    ArrowShape shape;
    // The line keeps the start's height; only x changes, ending at the target's left edge where
    // the head is placed.
    shape.path = { from, QPoint(toX, from.y()) };
    PointRight(&shape, shape.path.last());
    // The label sits above the line, 4 pixels right of the start and 14 up.
    shape.labelAt = from + QPoint(4, -14);
    return shape;
}

ArrowShape DownArrow(QPoint from, int toY)
{
    ArrowShape shape;
    shape.path = { from, QPoint(from.x(), toY) };
    PointDown(&shape, shape.path.last());
    // The label starts 2 pixels right of the vertical line, beside it rather than on it.
    shape.labelAt = from + QPoint(2, 0);
    return shape;
}

// Down to `cornerY`, then right to the target's left edge.
ArrowShape DownRightArrow(QPoint from, int cornerY, int toX, int labelOffset)
{
    ArrowShape shape;
    // The corner lies straight below the start at cornerY, and the last leg runs horizontally to
    // toX, where the head points right.
    shape.path = { from, QPoint(from.x(), cornerY), QPoint(toX, cornerY) };
    PointRight(&shape, shape.path.last());
    // The caller picks the label's horizontal offset: 2 for elbow arrows, 8 for down-right arrows.
    shape.labelAt = from + QPoint(labelOffset, 0);
    return shape;
}

ArrowShape RightUpArrow(QPoint from, QPoint to)
{
    ArrowShape shape;
    // The corner is at the target's x on the start's height, then the line goes straight up to
    // `to`, which is also the tip.
    shape.path = { from, QPoint(to.x(), from.y()), to };
    PointUp(&shape, to);
    shape.labelAt = from + QPoint(8, 0);
    return shape;
}

} // namespace

ArrowShape ShapeArrow(const ChartArrow &arrow, const ChartRect &source, const ChartRect &target)
{
    // Down, elbow and down-right arrows leave the source at the middle of its bottom edge; right
    // and right-up arrows leave at the middle of its right edge.
    const QPoint bottomMiddle(source.middleX(), source.bottom);
    ArrowShape shape;
    switch (arrow.form) {
    case ArrowForm::Right:
        shape = RightArrow(QPoint(source.right, source.middleY()), target.left);
        break;
    case ArrowForm::Down:
        shape = DownArrow(bottomMiddle, target.top);
        break;
    case ArrowForm::Elbow: // the target lies one row lower: 60 pixels down is its middle
        // With boxes 80 high and rows 100 apart, a source with bottom 144 has its lower neighbour
        // from 164 to 244, whose middle 204 is 144 + 60.
        shape = DownRightArrow(bottomMiddle, source.bottom + 60, target.left, 2);
        break;
    case ArrowForm::DownRight:
        // Down-right arrows turn at the target's own middle height, so the target may be any
        // number of rows lower.
        shape = DownRightArrow(bottomMiddle, target.middleY(), target.left, 8);
        break;
    case ArrowForm::RightUp:
        // Right-up arrows end at the middle of the target's bottom edge, entering it from below.
        shape = RightUpArrow(QPoint(source.right, source.middleY()), QPoint(target.middleX(), target.bottom));
        break;
    }
    // The label is set after the switch so every form gets it; the chart's C string is read as
    // Latin-1.
    shape.label = QString::fromLatin1(arrow.label);
    return shape;
}

ArrowShape ShapeSpecialArrow(const ChartSpecialArrow &arrow)
{
    // Any form other than RightUp becomes a vertical arrow from `from` down to the height of `to`;
    // the x of `to` is not used.
    ArrowShape shape
        = arrow.form == ArrowForm::RightUp ? RightUpArrow(arrow.from, arrow.to) : DownArrow(arrow.from, arrow.to.y());
    shape.label = QString::fromLatin1(arrow.label);
    return shape;
}

ChartLayout LayoutTreeChart(int tree)
{
    const TreeChart &chart = TreeChartAt(tree);
    ChartLayout layout;
    for (int i = 0; i < chart.boxCount; ++i) {
        const ChartBox &box = chart.boxes[i];
        // Boxes are appended in chart order, so box number n (counted from 1) is at index n - 1.
        layout.boxes.append({ BoxRect(box.column, box.row), box.kind, QString::fromLatin1(box.text) });
    }
    for (int i = 0; i < chart.arrowCount; ++i) {
        const ChartArrow &arrow = chart.arrows[i];
        layout.arrows.append(
            ShapeArrow(arrow, layout.boxes.at(arrow.source - 1).rect, layout.boxes.at(arrow.target - 1).rect));
    }
    // Special arrows carry their own coordinates and need no boxes; they are drawn after the box
    // arrows.
    for (int i = 0; i < chart.specialCount; ++i)
        layout.arrows.append(ShapeSpecialArrow(chart.specials[i]));
    // The last box's bottom is taken, not the largest bottom, so the chart data lists its lowest
    // box last; with no boxes the value stays 0.
    if (!layout.boxes.isEmpty())
        layout.lowestBottom = layout.boxes.last().rect.bottom;
    return layout;
}

int ScrolledPosition(ScrollRequest request, int position, int limit)
{
    // Integer division: a limit of 450 gives a line of 4 and a page of 22; a limit under 100 gives
    // a line of 0, so line steps do not move.
    const int line = limit / 100;
    const int page = limit / 20;
    switch (request) {
    case ScrollRequest::LineUp:
    case ScrollRequest::PageUp: {
        if (position <= 0)
            return position;
        const int step = request == ScrollRequest::LineUp ? line : page;
        // The step is capped at the position, so from 3 with a page of 22 the result is 0, never
        // negative.
        return position - std::min(step, position);
    }
    case ScrollRequest::LineDown:
    case ScrollRequest::PageDown: {
        if (position >= limit)
            return position;
        const int step = request == ScrollRequest::LineDown ? line : page;
        // The step is capped at limit - position, so the result never passes the limit.
        return position + std::min(step, limit - position);
    }
    case ScrollRequest::Top:
        return 0;
    case ScrollRequest::Bottom:
        return limit;
    }
    // Reached only for a value outside the enum's cases; the position is left as it was.
    return position;
}

ScrollBarMetrics ScrollBarFor(int limit)
{
    // The range runs 60 past the limit: a limit of 450 gives range 510, page 51 and thumbMax 510 -
    // 50 = 460.
    const int rangeMax = limit + 60;
    const int page = rangeMax / 10;
    // The max keeps thumbMax at rangeMax when the page is 0, that is when rangeMax is under 10.
    return { rangeMax, page, rangeMax - std::max(page - 1, 0) };
}

} // namespace corvane
