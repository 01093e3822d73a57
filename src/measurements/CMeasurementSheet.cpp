/*
 * Builds the modal sheet with the test catalogue and the score conversion as two tabs, each given
 * the same session and address opener, so both pages read and write one client age and one last
 * conversion. Close is its only button, and it rejects the dialog.
 */
#include "measurements/CMeasurementSheet.h"

#include "measurements/CMeasurementGraph.h"
#include "measurements/CMeasurementTypes.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace corvane {

CMeasurementSheet::CMeasurementSheet(
    MeasurementSession *session, std::function<void(const QString &)> openAddress, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("measurementSheet"));
    setWindowTitle(QStringLiteral(" Measurements and Assessments"));
    auto *layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    types_ = new CMeasurementTypes(session, openAddress, pages_);
    graph_ = new CMeasurementGraph(session, openAddress, pages_);
    pages_->addTab(types_, QStringLiteral(" Measurements and Tests "));
    pages_->addTab(graph_, QStringLiteral(" Scaling and Score Conversion "));
    layout->addWidget(pages_, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Opens at a size that fits the screen it is on, and can shrink with it.
    QSize size(960, 620);
    // The parent's screen is used first, then the primary screen; each side is capped at that
    // screen's free area less a margin, so 1280 by 600 free gives 960 by 540.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 60));
    resize(size);
}

} // namespace corvane
