#pragma once

#include <QList>
#include <QString>

namespace corvane {

// A standard score scale: its accepted scores, mean and standard deviation.
struct ScoreScale {
    const char *name;
    int lowest;
    int highest;
    int mean;
    float sd;
};

inline constexpr int kScaleCount = 13;
inline constexpr int kWechslerIqScale = 1;
inline constexpr int kPercentileScale = 3;

const ScoreScale &Scale(int index);

// How the curve is labelled ("Show:").
enum class PlotView { StandardDeviations, TestValues, ZScore, TScore, Percentiles, Stanines };

// The curve in plot units: its range, mean and standard deviation.
struct PlotFrame {
    double low = 0;
    double high = 0;
    double mean = 0;
    double sd = 1;
};

PlotFrame FrameFor(const ScoreScale &scale, PlotView view);

// The standard normal distribution: 100 times the area below z, and the z
// below which a share p (0 to 1) of the area lies.
double NormalPercentile(double z);
double NormalQuantile(double p);

// Where a score stands, in standard deviations from the mean: a percentile
// through the inverse normal distribution, any other score by its scale's
// mean and standard deviation.
double ZOfScore(int scaleIndex, double score);

// Stanine 1 to 9 from a percentile by the standard cuts 4, 11, 23, 40, 60,
// 77, 89 and 96 (a cut begins the next stanine).
int StanineOf(double percentile);

// One score's standing: z, T, percentile and stanine are the same in every
// view; only where it is drawn depends on the view.
struct Conversion {
    double plotted = 0; // the score on the view's axis: the view's mean plus z of its SD
    double z = 0;
    double t = 0;
    double percentile = 0;
    int stanine = 0;
    double compareValue = 0; // where shading and the marker end (the plotted score)
};

Conversion Convert(int scaleIndex, PlotView view, double score);

// The longest leading part of a text that reads as a decimal number; 0 when
// there is none.
double LeadingNumber(const QString &text);

// Checks an entered score against a scale. Empty text and out-of-range
// scores give the message to show and false.
bool CheckScore(const QString &text, int scaleIndex, double *score, QString *message);

// The texts of the "Calculated Results" group.
struct ResultTexts {
    QString scale, score, mean, sd, range, z, t, percentile, stanine;
};
ResultTexts FormatResults(
    int scaleIndex, bool scoreEntered, int integerScore, double enteredScore, const Conversion &conversion);

// One vertical line of the plot with the text written under it, and the
// labels of the band to its right.
struct AxisLabel {
    double value = 0; // in plot units
    QString text; // under the line (may be empty)
    QString bandText; // "+1sd", "-2sd"... of the band to the right (empty for the last line)
    QString bandShare; // "34.100 %"
};

// The grid lines and their labels of the non-stanine views: the mean and
// the mean plus and minus one to four SD.
QList<AxisLabel> SdAxisLabels(int scaleIndex, PlotView view);

// The stanine view: eight boundaries, nine bands.
struct StanineBand {
    double from = 0, to = 0; // plot units
    int number = 0;
    QString range; // "< 4", "4-10"...
    int share = 0; // per cent of the population
};
QList<double> StanineBoundaries();
QList<StanineBand> StanineBands();

} // namespace corvane
