/*
 * Puts the drug list dialog into the patient screens' services and tells the open screens their
 * services changed.
 */
#include "app/DrugCommands.h"

#include "patients/PatientScreenServices.h"
#include "prescriptions/drugs/CSelectDrug.h"

namespace corvane {

void ConnectDrugPicker(PatientScreens &screens)
{
    screens.services().pickDrug = [](QWidget *parent) { return CSelectDrug::Pick(parent); };
    screens.notifyChanged();
}

} // namespace corvane
