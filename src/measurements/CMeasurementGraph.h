#pragma once

#include "measurements/CGaussianPlot.h"
#include "measurements/MeasurementSession.h"

#include <QWidget>

#include <functional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvane {

// The score conversion page: a score on one of the standard scales becomes
// a z-score, T-score, percentile and stanine, marked on the normal curve.
class CMeasurementGraph : public QWidget {
    Q_OBJECT
public:
    CMeasurementGraph(
        MeasurementSession *session, std::function<void(const QString &)> openAddress, QWidget *parent = nullptr);

    // "Calculate". Shows its messages through the message service and
    // returns false when it stopped on one.
    bool CalculateScore();
    void ShowResults();
    void SelectScale(int index);
    void SelectView(PlotView view);
    void SelectShading(MeasurementSession::Shading shading);

    QComboBox *scaleCombo() const { return scaleCombo_; }
    QLineEdit *scoreEdit() const { return scoreEdit_; }
    QComboBox *linksCombo() const { return linksCombo_; }
    CGaussianPlot *plot() const { return plot_; }
    QRadioButton *viewButton(PlotView view) const;
    QLabel *resultLabel(const QString &caption) const;

    // The reference addresses listed after the scale names in "External Links".
    static QStringList ReferenceAddresses();

private:
    // The page's parts, built once by the constructor.
    QWidget *scoreEntry();
    QWidget *plotTabs();
    QLayout *shadingChoice();
    QLayout *resultsColumn();
    // Recomputes the conversion for the current view and repaints the plot.
    void DrawGaussianPlot();
    void refreshScaleLabels();
    QLabel *addValue(QLayout *layout, const QString &caption, const QColor &colour, int row);

    MeasurementSession *session_;
    std::function<void(const QString &)> openAddress_;
    PlotView view_ = PlotView::StandardDeviations;
    QComboBox *scaleCombo_ = nullptr;
    QLineEdit *scoreEdit_ = nullptr;
    QComboBox *linksCombo_ = nullptr;
    CGaussianPlot *plot_ = nullptr;
    QButtonGroup *viewGroup_ = nullptr;
    QButtonGroup *shadingGroup_ = nullptr;
    QList<QPair<QString, QLabel *>> values_; // caption → value label
    QLabel *plotScaleName_ = nullptr;
    QLabel *plotLowest_ = nullptr;
    QLabel *plotHighest_ = nullptr;
    QLabel *plotMean_ = nullptr;
    QLabel *plotSd_ = nullptr;
};

} // namespace corvane
