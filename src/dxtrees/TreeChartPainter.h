#pragma once

#include "dxtrees/TreeChartLayout.h"

#include <QFont>
#include <QList>
#include <QStaticText>

class QPainter;
class QRect;

namespace corvane {

// The fonts of a chart: box texts, arrow labels and the two titles.
struct TreeChartFonts {
    QFont box;
    QFont label;
    QFont title;
};

// The fonts for a screen of `dpiY` dots per inch: box texts in the
// interface font on newer systems (8-point Arial otherwise), labels in the
// interface font, titles in 10-point Tahoma.
TreeChartFonts TreeChartFontsFor(int dpiY);

// Paints one tree's chart: the title, the boxes with their texts, the
// arrows with their labels and the closing title. Box texts are broken into
// lines once; a paint only draws.
class TreeChartPainter {
public:
    TreeChartPainter(int tree, const TreeChartFonts &fonts);

    // `scroll` is the scroll position p (the chart moves up by 2 p, the top
    // title by p); `windowWidth` the outer width the titles are centred in;
    // `exposed` the part of the client area to draw.
    void Paint(QPainter &painter, int scroll, int windowWidth, const QRect &exposed) const;

    const ChartLayout &layout() const { return m_layout; }
    const QString &title() const { return m_title; }
    // The lines of a box's text that fit inside the box.
    QStringList BoxLines(int index) const;

private:
    struct BoxText {
        QList<QStaticText> lines;
        QList<int> tops; // each line's top, from the box's inset top
    };

    BoxText BreakBoxText(const QString &text) const;
    void PaintBox(QPainter &painter, const BoxShape &box, const BoxText &text) const;
    void PaintArrow(QPainter &painter, const ArrowShape &arrow) const;
    void PaintTitle(QPainter &painter, int top, int windowWidth) const;

    ChartLayout m_layout;
    QString m_title;
    TreeChartFonts m_fonts;
    QList<BoxText> m_texts;
    int m_labelAscent = 0;
};

} // namespace corvane
