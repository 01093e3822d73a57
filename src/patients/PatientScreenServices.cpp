#include "patients/PatientScreenServices.h"

namespace corvane {

PatientScreenServices &PatientScreenServicesInstance()
{
    static PatientScreenServices services;
    return services;
}

PatientScreenServicesNotifier &PatientScreenServicesNotifier::instance()
{
    static PatientScreenServicesNotifier notifier;
    return notifier;
}

void NotifyPatientScreenServicesChanged()
{
    emit PatientScreenServicesNotifier::instance().changed();
}

} // namespace corvane
