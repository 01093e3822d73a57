#include "measurements/ScoreConversion.h"

#include <QRegularExpression>

#include <cmath>
#include <memory>
#include <vector>

namespace corvane {

namespace {

const ScoreScale kScales[kScaleCount] = {
    { "Subtest (Wechsler) test", 1, 18, 10, 3.0f },
    { "IQ (Wechsler) test", 40, 160, 100, 15.0f },
    { "IQ (Binet) test", 44, 156, 100, 16.0f },
    { "Percentile", 1, 99, 50, 12.25f },
    { "z-score", -4, 4, 0, 1.0f },
    { "T-score", 10, 99, 50, 10.0f },
    { "NCE test", 1, 99, 50, 21.0f },
    { "GRE test", 100, 900, 500, 100.0f },
    { "SAT test", 100, 900, 500, 100.0f },
    { "GMAT test", 100, 900, 500, 100.0f },
    { "ACT (highschool) test", 1, 36, 16, 5.0f },
    { "ACT (college) test", 0, 39, 19, 5.0f },
    { "LSAT", 120, 180, 150, 10.0f },
};

// Stanine k covers the percentiles from kStanineBounds[k-1] to kStanineBounds[k].
constexpr int kStanineBounds[10] = { 1, 5, 12, 24, 41, 60, 77, 89, 96, 100 };
constexpr int kStanineShares[9] = { 4, 7, 12, 17, 20, 17, 12, 7, 4 };
const char *const kStanineRanges[9] = { "< 4", "4-10", "11-22", "23-39", "40-59", "60-76", "77-88", "89-95", "> 95" };
constexpr double kBandShares[4] = { 34.1, 13.6, 2.1, 0.1 };
constexpr double kStep = 0.001;

bool WholeSd(int scaleIndex)
{
    return scaleIndex >= 7 && scaleIndex <= 9; // GRE, SAT, GMAT
}

} // namespace

const ScoreScale &Scale(int index)
{
    if (index < 0 || index >= kScaleCount)
        index = kWechslerIqScale;
    return kScales[index];
}

PlotFrame FrameFor(const ScoreScale &scale, PlotView view)
{
    switch (view) {
    case PlotView::TScore:
        return { 10, 90, 50, 10 };
    case PlotView::Percentiles:
    case PlotView::Stanines:
        return { 1, 99, 50, 12.25 };
    default:
        return { scale.mean - 4.0 * scale.sd, scale.mean + 4.0 * scale.sd, double(scale.mean), double(scale.sd) };
    }
}

double PlottedScore(const ScoreScale &scale, PlotView view, double score)
{
    switch (view) {
    case PlotView::TScore:
        return 50 + 10 * (score - scale.mean) / scale.sd;
    case PlotView::Percentiles:
    case PlotView::Stanines:
        return 50 + 98 * (score - scale.mean) / (scale.highest - scale.lowest);
    default:
        return score;
    }
}

namespace {

// The running sum of the curve over a frame, kept every kStepsPerBlock steps,
// so a percentile sums at most one block afresh. The frames are few (one per
// scale and view), and each is summed in full once.
constexpr long long kStepsPerBlock = 1000;

struct CurveSums {
    PlotFrame frame;
    long long steps = 0;
    std::vector<double> before; // sum of the steps before each block
    double whole = 0;
};

double Density(const PlotFrame &frame, long long i)
{
    // Each step's value comes from its index, so rounding does not accumulate
    // over the hundreds of thousands of steps of a wide range.
    const double d = frame.low + i * kStep - frame.mean;
    return std::exp(-d * d / (2 * frame.sd * frame.sd));
}

const CurveSums &SumsFor(const PlotFrame &frame)
{
    static std::vector<std::unique_ptr<CurveSums>> cache;
    for (const auto &sums : cache) {
        const PlotFrame &f = sums->frame;
        if (f.low == frame.low && f.high == frame.high && f.mean == frame.mean && f.sd == frame.sd)
            return *sums;
    }
    auto sums = std::make_unique<CurveSums>();
    sums->frame = frame;
    sums->steps = static_cast<long long>(std::ceil((frame.high - frame.low) / kStep - 1e-9));
    double total = 0;
    for (long long i = 0; i < sums->steps; ++i) {
        if (i % kStepsPerBlock == 0)
            sums->before.push_back(total);
        total += Density(frame, i);
    }
    sums->whole = total;
    cache.push_back(std::move(sums));
    return *cache.back();
}

} // namespace

double PercentileOf(const PlotFrame &frame, double p)
{
    const CurveSums &sums = SumsFor(frame);
    if (sums.whole <= 0)
        return 0.0;
    // The steps whose value is at most p: those with index up to (p - low) / step.
    long long last = -1;
    if (p >= frame.low) {
        last = static_cast<long long>(std::floor((p - frame.low) / kStep));
        while (last + 1 < sums.steps && frame.low + (last + 1) * kStep <= p)
            ++last;
        while (last >= 0 && frame.low + last * kStep > p)
            --last;
        last = std::min(last, sums.steps - 1);
    }
    if (last < 0)
        return 0.0;
    const long long block = last / kStepsPerBlock;
    double below = sums.before[static_cast<size_t>(block)];
    for (long long i = block * kStepsPerBlock; i <= last; ++i)
        below += Density(frame, i);
    return 100.0 * below / sums.whole;
}

int StanineOf(double percentile)
{
    if (percentile < kStanineBounds[0])
        return 1;
    for (int k = 1; k <= 9; ++k) {
        if (percentile < kStanineBounds[k])
            return k;
    }
    return 9;
}

Conversion Convert(int scaleIndex, PlotView view, double score)
{
    const ScoreScale &scale = Scale(scaleIndex);
    const PlotFrame frame = FrameFor(scale, view);
    Conversion c;
    c.plotted = PlottedScore(scale, view, score);
    c.percentile = PercentileOf(frame, c.plotted);
    c.z = (c.plotted - frame.mean) / frame.sd;
    c.t = 10 * c.z + 50;
    c.stanine = StanineOf(c.percentile);
    c.compareValue = view == PlotView::Percentiles ? c.percentile : c.plotted;
    return c;
}

double LeadingNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(?:\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(0).toDouble() : 0.0;
}

bool CheckScore(const QString &text, int scaleIndex, double *score, QString *message)
{
    if (text.isEmpty()) {
        *message = QStringLiteral("Please enter a score in the range shown.");
        return false;
    }
    const ScoreScale &scale = Scale(scaleIndex);
    const double value = LeadingNumber(text);
    const double truncated = std::trunc(value);
    if (truncated < scale.lowest || truncated > scale.highest) {
        *message
            = QStringLiteral("Please enter a score in the range from %1 to %2").arg(scale.lowest).arg(scale.highest);
        return false;
    }
    *score = value;
    return true;
}

ResultTexts FormatResults(
    int scaleIndex, bool scoreEntered, int integerScore, double enteredScore, const Conversion &conversion)
{
    const ScoreScale &scale = Scale(scaleIndex);
    ResultTexts r;
    r.scale = QString::fromLatin1(scale.name);
    if (scoreEntered) {
        r.score = QString::number(integerScore);
        r.z = QString::asprintf("%4.2f", conversion.z);
        r.t = QString::number(static_cast<int>(std::trunc(conversion.t)));
        r.percentile
            = QString::asprintf("%3.1f", scaleIndex == kPercentileScale ? enteredScore : conversion.percentile);
        r.stanine = QString::number(conversion.stanine);
    }
    r.mean = QString::number(scale.mean);
    r.sd = WholeSd(scaleIndex) ? QString::number(static_cast<int>(scale.sd)) : QString::asprintf("%4.2f", scale.sd);
    r.range = QStringLiteral("%1 to %2").arg(scale.lowest).arg(scale.highest);
    return r;
}

QList<AxisLabel> SdAxisLabels(int scaleIndex, PlotView view)
{
    const ScoreScale &scale = Scale(scaleIndex);
    const PlotFrame frame = FrameFor(scale, view);
    QList<AxisLabel> labels;
    for (int k = -4; k <= 4; ++k) {
        AxisLabel label;
        label.value = frame.mean + k * frame.sd;
        switch (view) {
        case PlotView::StandardDeviations:
            label.text = k >= 0 ? QString::asprintf("%3d", k) : QString::asprintf("%d", k);
            break;
        case PlotView::ZScore:
            label.text = QString::asprintf("%4.2f", double(k));
            break;
        default: {
            const double whole = std::trunc(label.value);
            const bool hidden
                = view == PlotView::TestValues && (label.value > scale.highest + 1 || label.value < scale.lowest - 1);
            if (!hidden)
                label.text = QString::asprintf("%3.0f", whole);
            break;
        }
        }
        if (k < 4) {
            // The band between this line and the next: outward from the mean.
            const int band = k >= 0 ? k + 1 : -k;
            label.bandText = k >= 0 ? QStringLiteral("+%1sd").arg(band) : QStringLiteral("-%1sd").arg(band);
            label.bandShare = QString::asprintf("%6.3f %c", kBandShares[band - 1], '%');
        }
        labels.append(label);
    }
    return labels;
}

QList<double> StanineBoundaries()
{
    QList<double> bounds;
    for (double f : { -1.75, -1.25, -0.75, -0.25, 0.25, 0.75, 1.25, 1.75 })
        bounds.append(50 + f * 12.25);
    return bounds;
}

QList<StanineBand> StanineBands()
{
    const QList<double> bounds = StanineBoundaries();
    QList<StanineBand> bands;
    for (int k = 0; k < 9; ++k) {
        StanineBand b;
        b.from = k == 0 ? 1.0 : bounds.at(k - 1);
        b.to = k == 8 ? 99.0 : bounds.at(k);
        b.number = k + 1;
        b.range = QString::fromLatin1(kStanineRanges[k]);
        b.share = kStanineShares[k];
        bands.append(b);
    }
    return bands;
}

} // namespace corvane
