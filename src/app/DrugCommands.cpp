#include "app/DrugCommands.h"

#include "patients/PatientScreenServices.h"
#include "prescriptions/drugs/CSelectDrug.h"

namespace corvane {

void ConnectDrugPicker()
{
    PatientScreenServicesInstance().pickDrug = [](QWidget *parent) { return CSelectDrug::Pick(parent); };
    NotifyPatientScreenServicesChanged();
}

} // namespace corvane
