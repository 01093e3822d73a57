#pragma once

#include "measurements/MeasurementSession.h"

#include <QDialog>

#include <functional>

class QTabWidget;

namespace corvane {

class CMeasurementGraph;
class CMeasurementTypes;

// " Measurements and Assessments": the test catalogue and the score
// conversion, two pages of one modal sheet.
class CMeasurementSheet : public QDialog {
    Q_OBJECT
public:
    CMeasurementSheet(
        MeasurementSession *session, std::function<void(const QString &)> openAddress, QWidget *parent = nullptr);

    CMeasurementTypes *typesPage() const { return types_; }
    CMeasurementGraph *graphPage() const { return graph_; }
    QTabWidget *pages() const { return pages_; }

private:
    QTabWidget *pages_ = nullptr;
    CMeasurementTypes *types_ = nullptr;
    CMeasurementGraph *graph_ = nullptr;
};

} // namespace corvane
