#include "appointments/AppointmentLinks.h"

#include <QWidget>

namespace corvane {

namespace {
AppointmentLinks &links()
{
    static AppointmentLinks installed;
    return installed;
}
} // namespace

void SetAppointmentLinks(const AppointmentLinks &l)
{
    links() = l;
}

const AppointmentLinks &CurrentAppointmentLinks()
{
    return links();
}

void ArrangeBesidePatientScreen(QWidget *patientScreen, QWidget *appointments)
{
    if (!patientScreen || !appointments)
        return;
    patientScreen->move(20, patientScreen->y());
    appointments->move(patientScreen->frameGeometry().right() + 1 + 20, appointments->y());
}

} // namespace corvane
