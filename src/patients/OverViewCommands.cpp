/*
 * Lists the patient record screen's command buttons and their group boxes as static tables. Each
 * command names its group with the same text as an entry of OverViewGroups. The commands of one
 * group sit next to each other, in the same order as the groups, so both lists can be walked
 * together to fill the boxes. There are 20 commands, one for each OverViewAction; the last has no
 * group and goes beside the photo box.
 */
#include "patients/OverViewCommands.h"

namespace corvane {

const std::vector<OverViewCommand> &OverViewCommands()
{
    using A = OverViewAction;
    // The three numbers after the tooltip are the button's red, green and blue tint, from 0 to
    // 255. A function-local static is built once, on the first call, and lives until the program
    // ends, so the returned reference stays valid; C++ makes that first construction thread-safe.
    static const std::vector<OverViewCommand> commands = {
        { "Patient Record", "Select Patient", "Select Patient From Database", 255, 255, 0, "selectPatientButton",
            A::SelectPatient },
        { "Patient Record", "Add New Patient Record", "Add New Patient to Database", 255, 0, 255, "addPatientButton",
            A::AddPatient },
        { "Patient Record", "Delete Patient", "Delete Patient From Database", 0, 255, 255, "deletePatientButton",
            A::DeletePatient },
        { "Patient Record", "Update Record", "Update Patient Record in Database", 255, 0, 0, "updateRecordButton",
            A::UpdateRecord },
        { "Patient Chart", "Add New Chart Entry", "Add New Chart Record to Database", 255, 0, 255,
            "addChartEntryButton", A::AddChartEntry },
        { "Patient Chart", "Delete Chart Entry", "Delete Chart Record From Database", 0, 255, 255,
            "deleteChartEntryButton", A::DeleteChartEntry },
        { "Patient Chart", "Update Chart Entry", "Update Chart Record in Database", 255, 0, 0, "updateChartEntryButton",
            A::UpdateChartEntry },
        { "Progress Report", "Create MSE", "Create Mental Status Exam", 255, 128, 128, "createMseButton",
            A::CreateMse },
        { "Prescriptions", "Electronic Rx", "Write Electronic Prescription", 255, 255, 128, "electronicRxButton",
            A::ElectronicRx },
        { "Prescriptions", "Check Interactions", "Check Potential Drug Interactions", 128, 255, 128,
            "checkInteractionsButton", A::CheckInteractions },
        { "Prescriptions", "Warnings", "Check Drug Warnings", 128, 128, 255, "warningsButton", A::Warnings },
        { "Prescriptions", "Patient Education", "Patient Education Information", 255, 128, 255,
            "patientEducationButton", A::PatientEducation },
        { "Billing", "Superbill", "Show Superbill Form", 255, 0, 255, "superbillButton", A::Superbill },
        { "Billing", "Form 1500", "Show Medicare Form 1500", 180, 255, 255, "form1500Button", A::Form1500 },
        { "Setup", "Appointment", "Setup Appointment With Patient", 0, 255, 255, "appointmentButton", A::Appointment },
        { "Setup", "Report Header", "Setup Physician Header", 0, 255, 0, "reportHeaderButton", A::ReportHeader },
        { "Setup", "Calendar", "Show Calendar", 255, 0, 255, "calendarButton", A::Calendar },
        { "Setup", "ICD-9 Codes", "Show ICD-9 Codes", 255, 255, 0, "icd9Button", A::Icd9Codes },
        { "Setup", "ICD-10 Codes", "Show ICD-10 Codes", 0, 255, 255, "icd10Button", A::Icd10Codes },
        { nullptr, "Add Photo", "Paste (Ctrl-v) photo then click here to add photo to patient database.", 0, 255, 255,
            "addPhotoButton", A::AddPhoto },
    };
    return commands;
}

const std::vector<const char *> &OverViewGroups()
{
    // The same text, in the same order, as the group fields of OverViewCommands.
    static const std::vector<const char *> groups
        = { "Patient Record", "Patient Chart", "Progress Report", "Prescriptions", "Billing", "Setup" };
    return groups;
}

} // namespace corvane
