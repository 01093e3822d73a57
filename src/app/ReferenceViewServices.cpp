/*
 * Builds the reference views' services: the clipboard copy goes to CopyTextToClipboard, and the
 * open check asks whether `screens` has a current screen.
 */
#include "app/ReferenceViewServices.h"

#include "app/Clipboard.h"
#include "patients/PatientScreenServices.h"

namespace corvane {

ReferenceServices MainWindowReferenceServices(const PatientScreens &screens)
{
    ReferenceServices services;
    services.copyToClipboard = [](const QString &text) { return CopyTextToClipboard(text); };
    services.patientScreenOpen = [&screens] { return screens.current() != nullptr; };
    return services;
}

} // namespace corvane
