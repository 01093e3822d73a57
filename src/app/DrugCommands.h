#pragma once

namespace corvane {

class PatientScreens;

// The patient record screen's drug picker ("Warnings", "Patient Education"):
// the drug list dialog over the data folder's drug file.
void ConnectDrugPicker(PatientScreens &screens);

} // namespace corvane
