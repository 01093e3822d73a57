#pragma once

#include <QList>
#include <QPoint>
#include <QString>

namespace corvane {

// The six flowcharts of the drawing window, one per decision tree (0 to 5),
// held as data: boxes at grid places and arrows between them.

enum class BoxKind { Question, Diagnosis };
enum class ArrowForm { Right, Down, Elbow, DownRight, RightUp };

struct ChartBox {
    int column; // 0 to 3
    int row; // from 0
    BoxKind kind;
    const char *text;
};

// An arrow from one box to another; boxes are numbered from 1 (B1, B2, ...).
struct ChartArrow {
    ArrowForm form;
    int source;
    int target;
    const char *label;
};

// An arrow that starts or ends on another arrow's line: its points in
// unscrolled client coordinates. A down arrow uses `from` and `to`; a
// right-up arrow goes right from `from` to (to.x, from.y), then up to `to`.
struct ChartSpecialArrow {
    ArrowForm form;
    QPoint from;
    QPoint to;
    const char *label;
};

struct TreeChart {
    const char *title;
    int scrollLimit; // L
    bool widened; // the window is one column step wider
    const ChartBox *boxes;
    int boxCount;
    const ChartArrow *arrows;
    int arrowCount;
    const ChartSpecialArrow *specials;
    int specialCount;
};

inline constexpr int kTreeChartCount = 6;

// The chart of a tree (0 to 5; other numbers give tree 0).
const TreeChart &TreeChartAt(int tree);

} // namespace corvane
