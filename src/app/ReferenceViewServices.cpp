#include "app/ReferenceViewServices.h"

#include "app/Clipboard.h"
#include "patients/COverView.h"
#include "web/WebNavigator.h"

namespace corvane {

ReferenceServices MainWindowReferenceServices()
{
    ReferenceServices services;
    services.showInBrowser = [](const QString &address) { ShowInBrowser(address); };
    services.copyToClipboard = [](const QString &text) { return CopyTextToClipboard(text); };
    services.patientScreenOpen = [] { return COverView::Current() != nullptr; };
    return services;
}

} // namespace corvane
