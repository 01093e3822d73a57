#include "measurements/CGaussianPlot.h"

#include <QPainter>

#include <cmath>

namespace corvane {

namespace {

const QColor kPlotFill(196, 196, 196);
const QColor kCurve(0, 0, 225);
const QColor kShade(0, 210, 210);
const QColor kMarker(160, 0, 0);

} // namespace

CGaussianPlot::CGaussianPlot(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("gaussianPlot"));
    setAccessibleName(QStringLiteral("Gaussian plot"));
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void CGaussianPlot::setState(const State &state)
{
    state_ = state;
    update();
}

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
    if (r.width() < 2 || r.height() < 2)
        return;
    const ScoreScale &scale = Scale(state_.scaleIndex);
    const PlotFrame frame = FrameFor(scale, state_.view);
    const int L = r.left();
    const int R = r.right();
    const int B = r.bottom();
    const double H = 0.9 * r.height();
    const double u = (frame.high - frame.low) / double(R - L);
    const double twoVar = 2 * frame.sd * frame.sd;
    auto xOf = [&](double v) { return L + (v - frame.low) / u; };
    auto curveY = [&](double v) {
        const double d = v - frame.mean;
        return B - H * std::exp(-d * d / twoVar);
    };

    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(kPlotFill);
    painter.drawRect(r);

    const double compare = state_.conversion.compareValue;
    const bool shade = state_.scoreText && state_.shading != MeasurementSession::Shading::None;
    if (shade) {
        painter.setPen(QPen(kShade, 1));
        for (int col = L; col <= R; ++col) {
            const double v = frame.low + (col - L) * u;
            const bool inside = state_.shading == MeasurementSession::Shading::Below ? v <= compare : v >= compare;
            if (inside)
                painter.drawLine(QPointF(col, B - 2), QPointF(col, curveY(v) + 3));
        }
    }

    QPolygonF curve;
    curve.reserve(R - L + 1);
    for (int col = L; col <= R; ++col)
        curve.append(QPointF(col, curveY(frame.low + (col - L) * u)));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(kCurve, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(curve);
    painter.setRenderHint(QPainter::Antialiasing, false);

    if (state_.scoreCalculated && state_.scoreText) {
        const double x1 = xOf(frame.mean);
        const double x2 = std::clamp(xOf(compare), double(L), double(R));
        painter.setPen(QPen(kMarker, 1));
        painter.setBrush(QBrush(kMarker, Qt::BDiagPattern));
        painter.drawRect(QRectF(QPointF(std::min(x1, x2), B - 16), QPointF(std::max(x1, x2), B - 4)));
    }

    QFont small = font();
    small.setPointSizeF(7.5);
    painter.setFont(small);
    const QFontMetrics fm(small);
    const int row1 = B + 4 + fm.ascent();
    const int row2 = row1 + fm.height();

    if (state_.view == PlotView::Stanines) {
        painter.setPen(QPen(Qt::black, 1));
        for (double b : StanineBoundaries()) {
            const double x = xOf(b);
            painter.drawLine(QPointF(x, r.top()), QPointF(x, B));
        }
        for (const StanineBand &band : StanineBands()) {
            const double mid = (xOf(band.from) + xOf(band.to)) / 2;
            const QString number = QString::number(band.number);
            painter.setPen(Qt::blue);
            painter.drawText(QPointF(mid - fm.horizontalAdvance(number) / 2.0, row1), number);
            painter.setPen(Qt::red);
            painter.drawText(QPointF(mid - fm.horizontalAdvance(band.range) / 2.0, row2), band.range);
            const QString share = QString::number(band.share) + QStringLiteral(" %");
            painter.setPen(Qt::black);
            painter.drawText(QPointF(mid - fm.horizontalAdvance(share) / 2.0, r.top() - 6), share);
        }
        painter.setPen(Qt::blue);
        painter.drawText(QPointF(L - 26, row1), QStringLiteral("Stanines"));
        painter.setPen(Qt::red);
        painter.drawText(QPointF(R - fm.horizontalAdvance(QStringLiteral("Percentiles")) + 26, row2 + fm.height() - 4),
            QStringLiteral("Percentiles"));
        return;
    }

    const QList<AxisLabel> labels = SdAxisLabels(state_.scaleIndex, state_.view);
    for (int i = 0; i < labels.size(); ++i) {
        const AxisLabel &label = labels.at(i);
        const double x = xOf(label.value);
        painter.setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
        painter.drawLine(QPointF(x, r.top()), QPointF(x, B));
        painter.setPen(Qt::black);
        if (!label.text.isEmpty())
            painter.drawText(QPointF(x - fm.horizontalAdvance(label.text) / 2.0, row1), label.text);
        if (i + 1 < labels.size() && !label.bandText.isEmpty()) {
            const double next = xOf(labels.at(i + 1).value);
            const double mid = (x + next) / 2;
            painter.setPen(Qt::blue);
            painter.drawText(QPointF(mid - fm.horizontalAdvance(label.bandText) / 2.0, row2), label.bandText);
            // The band's share of the population, written upwards in white.
            painter.save();
            painter.setPen(Qt::white);
            painter.translate(mid + fm.ascent() / 2.0, B - 20);
            painter.rotate(-90);
            painter.drawText(QPointF(0, 0), label.bandShare);
            painter.restore();
        }
    }
}

} // namespace corvane
