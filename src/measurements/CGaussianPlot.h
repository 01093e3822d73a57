#pragma once

#include "measurements/MeasurementSession.h"
#include "measurements/ScoreConversion.h"

#include <QFrame>

namespace corvane {

// The normal curve of a scale with the score marked on it, labelled by the
// chosen view. It paints from the state it is given; the conversion itself
// is computed by the page that owns it.
class CGaussianPlot : public QFrame {
    Q_OBJECT
public:
    struct State {
        int scaleIndex = kWechslerIqScale;
        PlotView view = PlotView::StandardDeviations;
        MeasurementSession::Shading shading = MeasurementSession::Shading::None;
        bool scoreText = false; // the score field is not empty
        bool scoreCalculated = false; // a score has been calculated at least once
        Conversion conversion;
    };

    explicit CGaussianPlot(QWidget *parent = nullptr);

    void setState(const State &state);
    const State &state() const { return state_; }

    // The curve's rectangle inside the widget (room for labels around it).
    QRect plotRect() const;

    QSize sizeHint() const override { return { 520, 260 }; }
    QSize minimumSizeHint() const override { return { 360, 200 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    State state_;
};

} // namespace corvane
