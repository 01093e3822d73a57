/*
 * Registers the measurement command. Each run opens a modal measurement sheet over one
 * MeasurementSession shared by every opening, and addresses go to the desktop's default handler.
 */
#include "app/MeasurementCommands.h"

#include "app/CommandDispatcher.h"
#include "app/CommandTable.h"
#include "measurements/CMeasurementSheet.h"

#include <QDesktopServices>
#include <QPointer>
#include <QUrl>

#include <memory>

namespace corvane {

void ConnectMeasurements(CommandDispatcher *dispatcher, QWidget *mainWindow)
{
    const QPointer<QWidget> frame(mainWindow);
    // Created once, when connecting; the handler's copy of the shared pointer keeps it alive
    // between openings.
    auto session = std::make_shared<MeasurementSession>();
    dispatcher->setHandler(cmd::Measurement, [frame, session] {
        // Tests and the web search go to the user's own browser.
        auto open = [](const QString &address) { QDesktopServices::openUrl(QUrl(address)); };
        CMeasurementSheet sheet(session.get(), open, frame);
        sheet.exec();
    });
}

} // namespace corvane
