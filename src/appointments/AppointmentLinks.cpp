#include "appointments/AppointmentLinks.h"

#include "platform/ScreenFit.h"

#include <QWidget>

namespace corvane {

void ArrangeBesidePatientScreen(QWidget *patientScreen, QWidget *appointments)
{
    if (!patientScreen || !appointments)
        return;
    // Both on the screen the patient record screen is on; a window that
    // would leave it is pulled back into its available area.
    const SideBySide placed = ArrangeSideBySide(patientScreen->frameGeometry(), appointments->frameGeometry(),
        ScreenAreaOf(patientScreen), AvailableAreaOf(patientScreen), 20, 20);
    SetWindowFrame(patientScreen, placed.first);
    SetWindowFrame(appointments, placed.second);
}

} // namespace corvane
