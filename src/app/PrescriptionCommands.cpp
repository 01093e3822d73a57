/*
 * Wires the prescription command to a single composer window and the interaction check to the
 * pop-up browser. The command handler either raises the composer held in a shared guarded pointer
 * or builds a new one whose services forward to the dispatcher's context, so each service does
 * nothing once the dispatcher or that context entry is gone. The patient handler runs the same
 * command first and then fills in the composer it left open. While a composer exists the main
 * frame's closing stays blocked, and the composer's destruction lifts the block.
 */
#include "app/PrescriptionCommands.h"

#include "app/CMainFrame.h"
#include "app/CommandDispatcher.h"
#include "app/CommandTable.h"
#include "patients/PatientStore.h"
#include "prescriptions/CPrescriptionDialog.h"
#include "prescriptions/PrescriptionForm.h"
#include "web/CTestBrowser.h"
#include "web/CWebBrowser2.h"

#include <QPointer>
#include <QUrl>

#include <memory>

namespace corvane {

void WatchInteractionCheck(CWebBrowser2 *browser, const QString &address)
{
    if (!browser)
        return;
    // The connection is shared with its own lambda so the lambda can disconnect itself; only the
    // first DocumentComplete after this call is handled.
    auto connection = std::make_shared<QMetaObject::Connection>();
    const QPointer<CWebBrowser2> watched(browser);
    *connection = QObject::connect(browser, &CWebBrowser2::DocumentComplete, browser,
        [watched, address, connection](const QString &, bool, bool failed) {
            QObject::disconnect(*connection);
            // The guarded pointer is null if the browser was destroyed before the page finished.
            if (failed && watched)
                watched->setHtml(InteractionCheckNotMadePage(address));
        });
}

namespace {

// The patient's identity as the latest chart entry holds it.
PrescriptionPatient PatientForPrescription(const PatientStore &patients, const QString &patientId)
{
    PrescriptionPatient patient;
    // Searching from the last record backwards makes the latest entry for the id win; with no
    // match every field stays empty.
    for (qsizetype i = patients.Patients().size() - 1; i >= 0; --i) {
        const PatientRecord &p = patients.Patients().at(i);
        if (p.id() != patientId)
            continue;
        patient.name = QString(p.firstName().trimmed() + QLatin1Char(' ') + p.lastName().trimmed()).trimmed();
        patient.address = p.text(PatientRecord::Address);
        patient.telephone = p.text(PatientRecord::Telephone);
        patient.dateOfBirth = p.text(PatientRecord::Dob);
        break;
    }
    return patient;
}

} // namespace

void ConnectPrescriptions(CommandDispatcher *dispatcher, QWidget *mainWindow, PrescriptionStore &store,
    const PopupBrowser &popup, const PatientStore &patients)
{
    const QPointer<CommandDispatcher> d(dispatcher);
    const QPointer<QWidget> frame(mainWindow);
    const PopupBrowser *popupBrowser = &popup;
    // One composer at a time: the command brings the open one forward.
    auto open = std::make_shared<QPointer<CPrescriptionDialog>>();
    // What the composers of this window keep for the whole program run.
    auto memory = std::make_shared<PrescriptionMemory>();
    dispatcher->setPatientHandler(cmd::WritePrescription, [d, open, &patients](const QString &patientId) {
        // Running the command opens or raises the composer, so after it the shared pointer holds
        // the one to fill.
        if (!d || !d->dispatch(cmd::WritePrescription))
            return;
        if (CPrescriptionDialog *composer = open->data())
            composer->FillPatient(PatientForPrescription(patients, patientId));
    });
    dispatcher->setHandler(cmd::WritePrescription, [d, frame, &store, popupBrowser, open, memory] {
        if (CPrescriptionDialog *composer = open->data()) {
            composer->showNormal();
            composer->raise();
            composer->activateWindow();
            return;
        }
        PrescriptionServices services;
        // All composers of this window share one memory, so what one keeps is still there for the
        // next.
        services.memory = memory;
        services.showLocalPage = [d](const QString &name) {
            if (d && d->context().showLocalPage)
                d->context().showLocalPage(name);
        };
        services.showInPopupBrowser = [d](const QString &address) {
            if (d && d->context().showInPopupBrowser)
                d->context().showInPopupBrowser(address);
        };
        services.checkInteractions = [d, popupBrowser](const QString &address) {
            if (!d || !d->context().showInPopupBrowser)
                return;
            // The page is shown first so that current() returns the window now loading the
            // address.
            d->context().showInPopupBrowser(address);
            if (CTestBrowser *window = popupBrowser->current())
                WatchInteractionCheck(window->browser(), address);
        };
        auto *composer = new CPrescriptionDialog(std::move(services), store, frame);
        *open = composer;
        if (auto *main = qobject_cast<CMainFrame *>(frame.data())) {
            main->blockClosing();
            const QPointer<CMainFrame> blocked(main);
            QObject::connect(composer, &QObject::destroyed, [blocked] {
                if (blocked)
                    blocked->unblockClosing();
            });
        }
        composer->show();
    });
}

} // namespace corvane
