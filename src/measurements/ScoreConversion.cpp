/*
 * Holds the fixed tables of scales and stanines and the arithmetic that turns a score into a
 * standing. CheckScore reads and range-checks the entered text, Convert derives z, T, percentile
 * and stanine and places the score on the chosen view's axis through FrameFor, and FormatResults
 * turns those numbers into display texts. SdAxisLabels and the stanine functions give the plot its
 * grid lines and bands in the same plot units as FrameFor, so the marker and the grid agree. The
 * normal curve's area comes from erfc, and its inverse from a rational approximation refined once.
 */
#include "measurements/ScoreConversion.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace corvane {

namespace {

// Entries are reached by index, so their order matters: kWechslerIqScale, kPercentileScale and the
// 7 to 9 range in WholeSd all refer to positions here. Each entry holds a name, the lowest and
// highest accepted score, the mean and the SD.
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

// Stanine k (1 to 9) covers the percentiles from cut k-1 (inclusive) to cut k.
constexpr int kStanineCuts[8] = { 4, 11, 23, 40, 60, 77, 89, 96 };
// The shares add up to 100 and equal the gaps between neighbouring cuts; stanine 2, for example,
// covers percentiles 4 to 10, which is 7 per cent.
constexpr int kStanineShares[9] = { 4, 7, 12, 17, 20, 17, 12, 7, 4 };
const char *const kStanineRanges[9] = { "< 4", "4-10", "11-22", "23-39", "40-59", "60-76", "77-88", "89-95", "> 95" };
// The area of the normal curve, in per cent, in each one-SD band going outward from the mean; the
// first is the band between the mean and 1 SD.
constexpr double kBandShares[4] = { 34.1, 13.6, 2.1, 0.1 };

// The scales in this range have their SD shown without decimals.
bool WholeSd(int scaleIndex)
{
    return scaleIndex >= 7 && scaleIndex <= 9; // GRE, SAT, GMAT
}

} // namespace

const ScoreScale &Scale(int index)
{
    // An index outside the table falls back to the Wechsler IQ scale, so every caller receives a
    // real entry.
    if (index < 0 || index >= kScaleCount)
        index = kWechslerIqScale;
    return kScales[index];
}

// The T-score, percentile and stanine views use fixed axes whatever the scale, and the percentile
// axis is linear with mean 50 and SD 12.25. The other views span the scale's mean plus and minus 4
// SD; IQ (Wechsler) gives 40 to 160 around 100.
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

double NormalPercentile(double z)
{
    // Normal CDF written through erfc, so the tails keep their precision; z = 1 gives about 84.13.
    return 50.0 * std::erfc(-z / std::sqrt(2.0));
}

// Acklam's rational approximation of the inverse normal distribution
// (relative error below 1.2e-9), then one Halley step against erfc, which
// takes it to the precision of a double.
double NormalQuantile(double p)
{
    // The tests are negated so that NaN also lands here: p of 0 or below, or NaN, gives minus
    // infinity, and 1 or above gives plus infinity.
    if (!(p > 0.0))
        return -std::numeric_limits<double>::infinity();
    if (!(p < 1.0))
        return std::numeric_limits<double>::infinity();
    static const double a[] = { -3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
        1.383577518672690e+02, -3.066479806614716e+01, 2.506628277459239e+00 };
    static const double b[] = { -5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
        6.680131188771972e+01, -1.328068155288572e+01 };
    static const double c[] = { -7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
        -2.549732539343734e+00, 4.374664141464968e+00, 2.938163982698783e+00 };
    static const double d[]
        = { 7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00, 3.754408661907416e+00 };
    // Below kLow the lower-tail formula is used; above 1 - kLow the same formula is applied to 1 -
    // p with its sign flipped.
    constexpr double kLow = 0.02425;
    double x = 0;
    if (p < kLow) {
        const double q = std::sqrt(-2 * std::log(p));
        x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5])
            / ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    } else if (p <= 1 - kLow) {
        const double q = p - 0.5;
        const double r = q * q;
        x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q
            / (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
    } else {
        const double q = std::sqrt(-2 * std::log(1 - p));
        x = -(((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5])
            / ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    }
    // e is how far the approximation's probability is from p; the step below divides it by the
    // density to correct x.
    const double e = 0.5 * std::erfc(-x / std::sqrt(2.0)) - p;
    const double u = e * 2.5066282746310002 * std::exp(x * x / 2); // e times sqrt(2 pi) / density
    return x - u / (1 + x * u / 2);
}

double ZOfScore(int scaleIndex, double score)
{
    const ScoreScale &scale = Scale(scaleIndex);
    // A percentile is not linear in z, so that scale goes through the inverse CDF, where 84.13
    // gives about z = 1. Any other scale is linear: an IQ (Wechsler) score of 130 gives (130 -
    // 100) / 15 = 2.
    if (scaleIndex == kPercentileScale)
        return NormalQuantile(score / 100.0);
    return (score - scale.mean) / scale.sd;
}

int StanineOf(double percentile)
{
    for (int k = 0; k < 8; ++k) {
        if (percentile < kStanineCuts[k])
            return k + 1;
    }
    return 9;
}

Conversion Convert(int scaleIndex, PlotView view, double score)
{
    // The score's standing is the same in every view; a view only places it
    // on its own axis.
    const ScoreScale &scale = Scale(scaleIndex);
    const PlotFrame frame = FrameFor(scale, view);
    Conversion c;
    c.z = ZOfScore(scaleIndex, score);
    // T always has mean 50 and SD 10, so z = 2 gives 70.
    c.t = 10 * c.z + 50;
    // On the percentile scale the entered score already is the percentile, so it is kept as
    // entered instead of being sent through z and back.
    c.percentile = scaleIndex == kPercentileScale ? score : NormalPercentile(c.z);
    c.stanine = StanineOf(c.percentile);
    // IQ (Wechsler) 130 has z = 2, which is plotted at 70 in the T-score view and at 130 in the
    // test-values view.
    c.plotted = frame.mean + frame.sd * c.z;
    c.compareValue = c.plotted;
    return c;
}

double LeadingNumber(const QString &text)
{
    // An optional sign, then digits with an optional fraction, or a point followed by digits,
    // anchored at the start: "12abc" gives 12, "-.5x" gives -0.5 and "abc" gives 0.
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
    // Only the whole part is range-checked and the fraction is kept: on IQ (Wechsler), 160.7
    // truncates to 160 and is accepted, while 39.9 truncates to 39 and is refused.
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
        // The score shown is the integer score passed in. With no score entered, only the scale,
        // mean, SD and range texts are filled and the others stay empty.
        r.score = QString::number(integerScore);
        r.z = QString::asprintf("%4.2f", conversion.z);
        // lround rounds halves away from zero, so a T of 62.5 shows as 63.
        r.t = QString::number(std::lround(conversion.t));
        r.percentile
            = QString::asprintf("%3.1f", scaleIndex == kPercentileScale ? enteredScore : conversion.percentile);
        r.stanine = QString::number(conversion.stanine);
    }
    r.mean = QString::number(scale.mean);
    // GRE, SAT and GMAT show their SD as a whole number such as 100; the other scales show two
    // decimals, such as 15.00.
    r.sd = WholeSd(scaleIndex) ? QString::number(static_cast<int>(scale.sd)) : QString::asprintf("%4.2f", scale.sd);
    r.range = QStringLiteral("%1 to %2").arg(scale.lowest).arg(scale.highest);
    return r;
}

namespace {

// The percentile at k standard deviations from the mean.
QString PercentileLabel(int k)
{
    // At k = -4 the area is about 0.003, shown as "<0.1"; at k = 3 it is 99.87, shown as "99.9";
    // at k = 4 it is shown as ">99.9".
    const double p = NormalPercentile(k);
    if (p < 0.1)
        return QStringLiteral("<0.1");
    if (p > 99.9)
        return QStringLiteral(">99.9");
    return QString::asprintf("%.1f", p);
}

} // namespace

QList<AxisLabel> SdAxisLabels(int scaleIndex, PlotView view)
{
    const ScoreScale &scale = Scale(scaleIndex);
    const PlotFrame frame = FrameFor(scale, view);
    QList<AxisLabel> labels;
    // Nine lines, one for each whole k from -4 to 4, each at the frame's mean plus k of its SD.
    for (int k = -4; k <= 4; ++k) {
        AxisLabel label;
        label.value = frame.mean + k * frame.sd;
        switch (view) {
        case PlotView::StandardDeviations:
            // A non-negative k is padded to three characters, so its label lines up with the
            // negative ones.
            label.text = k >= 0 ? QString::asprintf("%3d", k) : QString::asprintf("%d", k);
            break;
        case PlotView::ZScore:
            label.text = QString::asprintf("%4.2f", double(k));
            break;
        case PlotView::Percentiles:
            label.text = PercentileLabel(k);
            break;
        default: {
            // Numbers placed evenly along the axis would misstate percentiles, so this view shows
            // the percentile at each SD line instead.
            if (view == PlotView::TestValues && scaleIndex == kPercentileScale) {
                label.text = PercentileLabel(k); // the percentile scale's scores are percentiles
                break;
            }
            const double whole = std::trunc(label.value);
            // In the test-values view, a line more than one unit outside the accepted scores keeps
            // an empty text. For Wechsler subtests (mean 10, SD 3), -4 SD gives -2, below 0, and
            // is hidden; +3 SD gives 19, not above 19, and is shown.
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
            // The %c with '%' writes the per cent sign, so a share of 34.1 reads "34.100 %".
            label.bandShare = QString::asprintf("%6.3f %c", kBandShares[band - 1], '%');
        }
        labels.append(label);
    }
    return labels;
}

QList<double> StanineBoundaries()
{
    // At the stanine cuts, so the bands drawn are the stanines given.
    QList<double> bounds;
    for (int cut : kStanineCuts)
        bounds.append(50 + NormalQuantile(cut / 100.0) * 12.25);
    return bounds;
}

QList<StanineBand> StanineBands()
{
    const QList<double> bounds = StanineBoundaries();
    QList<StanineBand> bands;
    for (int k = 0; k < 9; ++k) {
        StanineBand b;
        // The outer bands reach the axis ends at 1 and 99; every other band k runs from boundary k
        // - 1 to boundary k.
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
