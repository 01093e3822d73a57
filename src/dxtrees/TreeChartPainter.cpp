/*
 * Paints one tree's flowchart from the geometry LayoutTreeChart gives. The constructor builds the
 * layout and reads the title. It then breaks every box text into prepared lines once, storing them
 * in m_texts at the same index as the box in m_layout.boxes, so Paint only draws. Paint clears the
 * exposed area and draws the top title. It draws boxes and arrows under a translation for the
 * scroll, restores the painter, and draws the title again below the last box. TreeChartFontsFor
 * picks the three fonts from the screen's vertical resolution.
 */
#include "dxtrees/TreeChartPainter.h"

#include "platform/Fonts.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QTextLayout>
#include <QTextOption>

namespace corvane {

namespace {

const QColor kQuestionFill(219, 229, 241);
const QColor kDiagnosisFill(254, 218, 228);
constexpr int kInset = 4;

QFont ChartFont(const QString &face, int points, int dpiY)
{
    QFont font(FreeFamilyFor(face));
    // Points become pixels for the screen: 8 points at 96 dpi gives 8 * 96 / 72, about 10.7
    // pixels.
    font.setPixelSize(MulDiv(points, dpiY, 72));
    font.setWeight(QFont::Normal);
    return font;
}

QRect ToQRect(const ChartRect &r, int shift)
{
    // ChartRect's right and bottom lie outside while QRect's are inside, hence the minus ones;
    // (20, 64, 170, 144) becomes (20, 64) to (169, 143), moved up by shift.
    return QRect(QPoint(r.left, r.top - shift), QPoint(r.right - 1, r.bottom - 1 - shift));
}

} // namespace

TreeChartFonts TreeChartFontsFor(int dpiY)
{
    TreeChartFonts fonts;
    fonts.box = NewerSystemFlag() ? InterfaceFont() : ChartFont(QStringLiteral("Arial"), 8, dpiY);
    fonts.label = InterfaceFont();
    fonts.title = ChartFont(QStringLiteral("Tahoma"), 10, dpiY);
    return fonts;
}

TreeChartPainter::TreeChartPainter(int tree, const TreeChartFonts &fonts)
    : m_layout(LayoutTreeChart(tree))
    , m_title(QString::fromLatin1(TreeChartAt(tree).title))
    , m_fonts(fonts)
{
    // m_texts is filled in box order, so m_texts.at(i) belongs to m_layout.boxes.at(i), which
    // Paint relies on.
    for (const BoxShape &box : std::as_const(m_layout.boxes))
        m_texts.append(BreakBoxText(box.text));
    // drawText takes a baseline, so this ascent is added to each label's top-left corner when the
    // label is drawn.
    m_labelAscent = QFontMetrics(m_fonts.label).ascent();
}

// Breaks a box text at word boundaries (inside a word when it is longer than
// a line) and keeps only the lines that fit whole inside the inset box.
TreeChartPainter::BoxText TreeChartPainter::BreakBoxText(const QString &text) const
{
    // The text area is the box less the 4-pixel inset on each side: 142 by 72 pixels.
    const int width = chartgrid::kBoxWidth - 2 * kInset;
    const int height = chartgrid::kBoxHeight - 2 * kInset;
    QTextLayout layout(text, m_fonts.box);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const int lineHeight = QFontMetrics(m_fonts.box).height();
    BoxText result;
    layout.beginLayout();
    // Lines are taken while the next would still end within 72 pixels; with a 16-pixel line height
    // that gives tops 0, 16, 32 and 48, and any further text is dropped.
    for (int top = 0; top + lineHeight <= height; top += lineHeight) {
        QTextLine line = layout.createLine();
        // An invalid line means the text has run out, so short texts stop early.
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // Each slice is trimmed so spaces at a wrap point do not indent a line, and it is prepared
        // with the box font so each paint reuses its layout.
        QStaticText staticText(text.mid(line.textStart(), line.textLength()).trimmed());
        staticText.setTextFormat(Qt::PlainText);
        staticText.prepare(QTransform(), m_fonts.box);
        result.lines.append(staticText);
        // tops runs parallel to lines, one offset per line.
        result.tops.append(top);
    }
    layout.endLayout();
    return result;
}

QStringList TreeChartPainter::BoxLines(int index) const
{
    QStringList lines;
    // value() gives an empty BoxText for an index out of range, so the result is then an empty
    // list.
    for (const QStaticText &line : m_texts.value(index).lines)
        lines << line.text();
    return lines;
}

void TreeChartPainter::Paint(QPainter &painter, int scroll, int windowWidth, const QRect &exposed) const
{
    painter.fillRect(exposed, Qt::white);
    // The top title moves up by p, half as fast as the chart.
    PaintTitle(painter, 20 - scroll, windowWidth);
    const int shift = 2 * scroll;
    painter.save();
    painter.translate(0, -shift);
    // The exposed rectangle is moved into unscrolled chart coordinates and grown by 20 pixels each
    // side; only boxes are culled against it, and every arrow is drawn.
    const QRect area = exposed.translated(0, shift).adjusted(-20, -20, 20, 20);
    for (int i = 0; i < m_layout.boxes.size(); ++i) {
        const BoxShape &box = m_layout.boxes.at(i);
        if (area.intersects(ToQRect(box.rect, 0)))
            PaintBox(painter, box, m_texts.at(i));
    }
    // This comes after the box loop because PaintBox switches to the box font, and PaintArrow sets
    // no font of its own.
    painter.setFont(m_fonts.label);
    for (const ArrowShape &arrow : m_layout.arrows)
        PaintArrow(painter, arrow);
    // The closing title computes its own scrolled top, so it is drawn after the translation is
    // undone.
    painter.restore();
    // The closing title sits 50 pixels below the lowest box and scrolls with the chart: a lowest
    // bottom of 444 at scroll 10 gives top 444 - 20 + 50 = 474.
    PaintTitle(painter, m_layout.lowestBottom - shift + 50, windowWidth);
}

void TreeChartPainter::PaintBox(QPainter &painter, const BoxShape &box, const BoxText &text) const
{
    // Width 0 gives a cosmetic one-pixel pen.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(box.kind == BoxKind::Question ? kQuestionFill : kDiagnosisFill);
    painter.drawRect(ToQRect(box.rect, 0));
    painter.setFont(m_fonts.box);
    const QPoint origin(box.rect.left + kInset, box.rect.top + kInset);
    for (int i = 0; i < text.lines.size(); ++i)
        painter.drawStaticText(origin + QPoint(0, text.tops.at(i)), text.lines.at(i));
}

void TreeChartPainter::PaintArrow(QPainter &painter, const ArrowShape &arrow) const
{
    painter.setPen(QPen(Qt::black, 0));
    // The path is drawn as connected segments, then both head strokes run to its last point.
    painter.drawPolyline(arrow.path.constData(), int(arrow.path.size()));
    const QPoint tip = arrow.path.last();
    painter.drawLine(arrow.headStroke1, tip);
    painter.drawLine(arrow.headStroke2, tip);
    painter.drawText(arrow.labelAt + QPoint(0, m_labelAscent), arrow.label);
}

// The title centred in (20, top, W - 20, top + 20), on one line.
void TreeChartPainter::PaintTitle(QPainter &painter, int top, int windowWidth) const
{
    painter.setFont(m_fonts.title);
    painter.setPen(Qt::black);
    // The corners are inclusive, so right is W - 21 and bottom top + 19; TextDontClip lets a
    // longer title spill past the rectangle instead of being cut.
    const QRect rect(QPoint(20, top), QPoint(windowWidth - 20 - 1, top + 20 - 1));
    painter.drawText(rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, m_title);
}

} // namespace corvane
