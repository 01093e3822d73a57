/*
 * Paints a normal curve for the chosen scale inside a grey plot rectangle. It can add shading to
 * one side of the compared value, a hatched bar from the mean to that value, and labels around the
 * plot. PlotGeometry maps values to x linearly over the frame's low-to-high range. It gives the
 * curve's height as a Gaussian that peaks at 90 % of the rectangle's height at the mean.
 * paintEvent builds one PlotGeometry from the state given to setState and draws in layers: frame,
 * shading, curve, marker, then either stanine or axis labels.
 */
#include "measurements/CGaussianPlot.h"

#include <QPainter>

#include <cmath>

namespace corvane {

namespace {

const QColor kPlotFill(196, 196, 196);
const QColor kCurve(0, 0, 225);
const QColor kShade(0, 210, 210);
const QColor kMarker(160, 0, 0);

// Where the curve lies in the widget, and how values map onto it.
struct PlotGeometry {
    PlotGeometry(const QRect &rect, const PlotFrame &plotFrame)
        : r(rect)
        , frame(plotFrame)
        , L(rect.left())
        , R(rect.right())
        , B(rect.bottom())
        , H(0.9 * rect.height())
        , u((plotFrame.high - plotFrame.low) / double(R - L))
        , twoVar(2 * plotFrame.sd * plotFrame.sd)
    {
    }

    // xOf and valueAt are inverses: valueAt(L) is frame.low and xOf(frame.high) is R.
    double xOf(double v) const { return L + (v - frame.low) / u; }
    double valueAt(int col) const { return frame.low + (col - L) * u; }
    double curveY(double v) const
    {
        const double d = v - frame.mean;
        // The height is H at the mean; one SD away the exponent is -1/2, giving about 0.61 H.
        return B - H * std::exp(-d * d / twoVar);
    }

    const QRect r;
    const PlotFrame frame;
    const int L;
    const int R;
    const int B;
    const double H;
    const double u; // value per pixel
    const double twoVar;
};

// The baselines of the two label rows under the plot.
struct LabelRows {
    explicit LabelRows(const PlotGeometry &g, const QFontMetrics &fm)
        : row1(g.B + 4 + fm.ascent())
        , row2(row1 + fm.height())
    {
    }
    const int row1;
    const int row2;
};

void PaintShading(QPainter &painter, const PlotGeometry &g, MeasurementSession::Shading shading, double compare)
{
    painter.setPen(QPen(kShade, 1));
    for (int col = g.L; col <= g.R; ++col) {
        const double v = g.valueAt(col);
        // Below shades columns whose value is at most the compared value; any other shading shades
        // values at or above it.
        const bool inside = shading == MeasurementSession::Shading::Below ? v <= compare : v >= compare;
        if (inside)
            painter.drawLine(QPointF(col, g.B - 2), QPointF(col, g.curveY(v) + 3));
    }
}

void PaintCurve(QPainter &painter, const PlotGeometry &g)
{
    QPolygonF curve;
    // One point per pixel column, L to R inclusive.
    curve.reserve(g.R - g.L + 1);
    for (int col = g.L; col <= g.R; ++col)
        curve.append(QPointF(col, g.curveY(g.valueAt(col))));
    // Antialiasing is switched on only for the curve and off again, so the later straight lines
    // and texts are drawn without it.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(kCurve, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(curve);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

// The bar from the mean to the score.
void PaintScoreMarker(QPainter &painter, const PlotGeometry &g, double compare)
{
    const double x1 = g.xOf(g.frame.mean);
    // Only the score end is clamped, so a score outside the frame still gives a bar reaching the
    // plot's edge.
    const double x2 = std::clamp(g.xOf(compare), double(g.L), double(g.R));
    painter.setPen(QPen(kMarker, 1));
    painter.setBrush(QBrush(kMarker, Qt::BDiagPattern));
    // min and max let the bar work with the score on either side of the mean; it spans from 16 to
    // 4 pixels above the bottom.
    painter.drawRect(QRectF(QPointF(std::min(x1, x2), g.B - 16), QPointF(std::max(x1, x2), g.B - 4)));
}

// Text centred on x with its baseline at y.
void DrawCentred(QPainter &painter, const QFontMetrics &fm, double x, double y, const QString &text)
{
    painter.drawText(QPointF(x - fm.horizontalAdvance(text) / 2.0, y), text);
}

void PaintStanineLabels(QPainter &painter, const PlotGeometry &g, const QFontMetrics &fm)
{
    const LabelRows rows(g, fm);
    painter.setPen(QPen(Qt::black, 1));
    // A line at each stanine boundary runs the full height of the plot.
    for (double b : StanineBoundaries()) {
        const double x = g.xOf(b);
        painter.drawLine(QPointF(x, g.r.top()), QPointF(x, g.B));
    }
    for (const StanineBand &band : StanineBands()) {
        const double mid = (g.xOf(band.from) + g.xOf(band.to)) / 2;
        painter.setPen(Qt::blue);
        DrawCentred(painter, fm, mid, rows.row1, QString::number(band.number));
        painter.setPen(Qt::red);
        DrawCentred(painter, fm, mid, rows.row2, band.range);
        painter.setPen(Qt::black);
        // The share goes 6 pixels above the plot, in the 22-pixel top margin plotRect leaves.
        DrawCentred(painter, fm, mid, g.r.top() - 6, QString::number(band.share) + QStringLiteral(" %"));
    }
    painter.setPen(Qt::blue);
    // The row captions reach into the 28-pixel side margins: Stanines starts 26 pixels left of the
    // plot, and Percentiles ends 26 past its right, a line below the second row.
    painter.drawText(QPointF(g.L - 26, rows.row1), QStringLiteral("Stanines"));
    painter.setPen(Qt::red);
    painter.drawText(
        QPointF(g.R - fm.horizontalAdvance(QStringLiteral("Percentiles")) + 26, rows.row2 + fm.height() - 4),
        QStringLiteral("Percentiles"));
}

void PaintAxisLabels(QPainter &painter, const PlotGeometry &g, const QFontMetrics &fm, const QList<AxisLabel> &labels)
{
    const LabelRows rows(g, fm);
    for (int i = 0; i < labels.size(); ++i) {
        const AxisLabel &label = labels.at(i);
        const double x = g.xOf(label.value);
        painter.setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
        painter.drawLine(QPointF(x, g.r.top()), QPointF(x, g.B));
        painter.setPen(Qt::black);
        if (!label.text.isEmpty())
            DrawCentred(painter, fm, x, rows.row1, label.text);
        // Band texts belong to the gap between this label and the next, so the last label never
        // has one.
        if (i + 1 < labels.size() && !label.bandText.isEmpty()) {
            const double mid = (x + g.xOf(labels.at(i + 1).value)) / 2;
            painter.setPen(Qt::blue);
            DrawCentred(painter, fm, mid, rows.row2, label.bandText);
            // The band's share of the population, written upwards in white.
            painter.save();
            painter.setPen(Qt::white);
            // Rotating by -90 makes the text run upward from 20 pixels above the bottom; half the
            // ascent centres its height on mid.
            painter.translate(mid + fm.ascent() / 2.0, g.B - 20);
            painter.rotate(-90);
            painter.drawText(QPointF(0, 0), label.bandShare);
            painter.restore();
        }
    }
}

} // namespace

CGaussianPlot::CGaussianPlot(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("gaussianPlot"));
    setAccessibleName(QStringLiteral("Gaussian plot"));
    setFrameShape(QFrame::NoFrame);
    // With the white window colour, auto-fill paints everything outside the grey plot white.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void CGaussianPlot::setState(const State &state)
{
    // Painting only reads state_, so a new state just schedules a repaint.
    state_ = state;
    update();
}

// The margins are 28 at each side, 22 on top and 40 below: a 520 by 260 widget gives a plot of 464
// by 198.
QRect CGaussianPlot::plotRect() const
{
    // Room above for the stanine shares, below for two label rows.
    return rect().adjusted(28, 22, -28, -40);
}

void CGaussianPlot::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect r = plotRect();
    // Below 2 pixels nothing is drawn; this also keeps R - L above 0 for PlotGeometry's division.
    if (r.width() < 2 || r.height() < 2)
        return;
    const PlotGeometry g(r, FrameFor(Scale(state_.scaleIndex), state_.view));

    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(kPlotFill);
    painter.drawRect(r);
    // Shading needs text in the score field and a shading other than None.
    if (state_.scoreText && state_.shading != MeasurementSession::Shading::None)
        PaintShading(painter, g, state_.shading, state_.conversion.compareValue);
    PaintCurve(painter, g);
    // The marker needs a calculated score and a non-empty score field.
    if (state_.scoreCalculated && state_.scoreText)
        PaintScoreMarker(painter, g, state_.conversion.compareValue);

    QFont small = font();
    // All labels use the widget's font at 7.5 points.
    small.setPointSizeF(7.5);
    painter.setFont(small);
    const QFontMetrics fm(small);
    if (state_.view == PlotView::Stanines)
        PaintStanineLabels(painter, g, fm);
    else
        PaintAxisLabels(painter, g, fm, SdAxisLabels(state_.scaleIndex, state_.view));
}

} // namespace corvane
