#pragma once

#include "dxtrees/TreeCharts.h"

#include <QList>
#include <QPoint>
#include <QString>

namespace corvane {

// Grid of the drawing window, in client pixels before scrolling.
namespace chartgrid {
inline constexpr int kBoxWidth = 150;
inline constexpr int kBoxHeight = 80;
inline constexpr int kColumnStep = 205;
inline constexpr int kDoubleColumnStep = 410;
inline constexpr int kRowStep = 100;
inline constexpr int kLeft = 20;
inline constexpr int kTop = 64;
} // namespace chartgrid

// A rectangle as the drawing uses it: right and bottom lie just outside.
struct ChartRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int middleX() const { return (left + right) / 2; }
    int middleY() const { return (top + bottom) / 2; }
    bool operator==(const ChartRect &o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// The place of the box in grid column `column` and row `row`.
ChartRect BoxRect(int column, int row);

struct BoxShape {
    ChartRect rect;
    BoxKind kind;
    QString text;
};

// An arrow ready to draw: its line through `path`, its head of two strokes
// meeting at the last point of the path, its label's top-left corner.
struct ArrowShape {
    QList<QPoint> path;
    QPoint headStroke1;
    QPoint headStroke2;
    QPoint labelAt;
    QString label;
};

struct ChartLayout {
    QList<BoxShape> boxes;
    QList<ArrowShape> arrows;
    int lowestBottom = 0; // bottom of the chart's last box
};

// The shape of an arrow between two boxes of a chart (boxes numbered from 1).
ArrowShape ShapeArrow(const ChartArrow &arrow, const ChartRect &source, const ChartRect &target);
ArrowShape ShapeSpecialArrow(const ChartSpecialArrow &arrow);

// Every box and arrow of a tree's chart, placed.
ChartLayout LayoutTreeChart(int tree);

// Vertical scrolling of the drawing: the position p runs from 0 to the
// tree's limit L.
enum class ScrollRequest { LineUp, LineDown, PageUp, PageDown, Top, Bottom };

// The position after a request; a line is L / 100, a page L / 20.
int ScrolledPosition(ScrollRequest request, int position, int limit);

// The scroll bar: range 0 to L + 60 with a page of a tenth of that; the
// thumb stops at the last position that range and page allow.
struct ScrollBarMetrics {
    int rangeMax;
    int pageSize;
    int thumbMax;
};
ScrollBarMetrics ScrollBarFor(int limit);

} // namespace corvane
