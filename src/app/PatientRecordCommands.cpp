/*
 * Fills the patient screens' services with functions that reach the command dispatcher, the help
 * window and the mental status exam, and registers the patient record and note header commands.
 * Each dispatcher-bound function holds a QPointer, so it does nothing, or reports unavailable,
 * once the dispatcher is destroyed. The pop-up browser service is set again at each availability
 * change, and the screens are told after each one.
 */
#include "app/PatientRecordCommands.h"

#include "app/CHelpWindow.h"
#include "app/CMyInfoDialog.h"
#include "app/CommandDispatcher.h"
#include "app/CommandTable.h"
#include "patients/CChangePhysicianRecordHeader.h"
#include "patients/CMentalStatusExam.h"
#include "patients/COverView.h"
#include "patients/PatientScreenServices.h"

#include <QPointer>

namespace corvane {

void ConnectPatientRecords(CommandDispatcher *dispatcher, QWidget *mainWindow, PatientScreens &screens)
{
    const QPointer<CommandDispatcher> d(dispatcher);
    const QPointer<QWidget> frame(mainWindow);
    PatientScreenServices &s = screens.services();
    // Reports unavailable once the dispatcher is gone.
    s.commandAvailable = [d](int command) { return d && d->isAvailable(command); };
    s.sendCommand = [d](int command) {
        if (d)
            d->dispatch(command);
    };
    s.sendCommandForPatient = [d](int command, const QString &patientId) {
        if (d)
            d->dispatchForPatient(command, patientId);
    };
    s.openMentalStatusExam = [](QWidget *screen) {
        // Only a patient overview screen can open the exam; any other widget is ignored.
        if (auto *overView = qobject_cast<COverView *>(screen))
            CMentalStatusExam::Open(overView);
    };
    s.showTimedInfo = [](const QString &text) { ShowTimedInfoBox(text); };
    s.openHelpTopic = [d](const QString &topic) {
        if (d && d->context().openHelp)
            d->context().openHelp(topic);
    };
    // The pop-up browser arrives with the main window's layout; the screen's
    // buttons follow whether it is there.
    auto follow = [d, &screens] {
        PatientScreenServices &services = screens.services();
        if (d && d->context().showInPopupBrowser)
            services.showInPopupBrowser = [d](const QString &address) {
                if (d && d->context().showInPopupBrowser)
                    d->context().showInPopupBrowser(address);
            };
        else
            services.showInPopupBrowser = nullptr;
        screens.notifyChanged();
    };
    // The dispatcher is the connection's context, so following stops when it is destroyed; the
    // call below sets the starting state.
    QObject::connect(dispatcher, &CommandDispatcher::availabilityChanged, dispatcher, follow);
    follow();

    dispatcher->setHandler(cmd::PatientRecords, [frame, &screens] { COverView::Open(screens, frame); });
    dispatcher->setHandler(cmd::CustomNoteHeader, [frame, &screens] {
        // Modal dialog on the stack, given the screens so it can reach them.
        CChangePhysicianRecordHeader dialog(frame, &screens);
        dialog.exec();
    });
}

} // namespace corvane
