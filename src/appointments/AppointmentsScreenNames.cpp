/*
 * Gives each field, list and grid of the appointments screen an accessible name: the pairs match a
 * label's text with the object name of the control it belongs to, and the grid and its column
 * titles are named directly.
 */
#include "appointments/AppointmentsScreenNames.h"

#include "platform/AccessibleNames.h"

#include <QWidget>

namespace corvane {

void NameAppointmentsScreenControls(QWidget *screen)
{
    // The label texts must match the captions the screen shows, colons included, or the pair names
    // nothing.
    NameControlsByLabels(screen,
        {
            { "First Name:", "firstNameEdit" },
            { "Last Name:", "lastNameEdit" },
            { "Date:", "dateEdit" },
            { "Time:", "timeEdit" },
            { "Length:", "lengthEdit" },
            { "Type:", "typeList" },
            { "Comment:", "commentEdit" },
            { "Patient's Appointments:", "patientAppointmentsList" },
        });
    NameControl(screen, "appointmentGrid", QStringLiteral("Appointments"));
    NameControl(screen, "columnTitles", QStringLiteral("Appointment columns"));
}

} // namespace corvane
