#include "app/BillingCommands.h"

#include "app/CHelpWindow.h"
#include "app/CMyInfoDialog.h"
#include "app/CommandDispatcher.h"
#include "app/CommandTable.h"
#include "billing/CBillingCodeListView.h"
#include "billing/CNewSuperbill.h"

#include <QPointer>

#include <memory>

namespace corvane {

void ConnectBilling(
    CommandDispatcher *dispatcher, QWidget *mainWindow, BillingStore &bills, const PatientStore &patients)
{
    const QPointer<CommandDispatcher> d(dispatcher);
    const QPointer<QWidget> frame(mainWindow);
    // The provider's header, shared by the screens this window opens.
    auto header = std::make_shared<BillingHeader>(BillingHeader::Sample());
    // The practice's fee schedule likewise: read when the first screen opens,
    // and a change made on one screen shows on all.
    auto fees = std::make_shared<FeeScheduleStore>();
    auto open = [d, frame, &bills, &patients, header, fees] {
        SuperbillServices services;
        services.header = header;
        services.fees = fees;
        services.showTimedInfo = [](const QString &text) { ShowTimedInfoBox(text); };
        services.openHelpTopic = [d](const QString &topic) {
            if (d && d->context().openHelp)
                d->context().openHelp(topic);
        };
        return CNewSuperbill::Open(bills, patients, std::move(services), frame);
    };
    dispatcher->setHandler(cmd::Superbill, [open] { open(); });
    // From a patient's record: the new screen starts with that patient chosen.
    dispatcher->setPatientHandler(
        cmd::Superbill, [open](const QString &patientId) { open()->SelectPatientById(patientId); });

    // The billing code lists show their pages in the main web view, which
    // arrives with the main window's layout.
    auto follow = [d, frame] {
        if (!frame)
            return;
        for (CBillingCodeListView *view : frame->findChildren<CBillingCodeListView *>())
            view->SetNavigate([d](const QString &address) {
                if (d && d->context().showInBrowser)
                    d->context().showInBrowser(address);
            });
    };
    QObject::connect(dispatcher, &CommandDispatcher::availabilityChanged, dispatcher, follow);
    follow();
}

} // namespace corvane
