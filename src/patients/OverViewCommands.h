#pragma once

#include <vector>

namespace corvane {

// What a command button of the patient record screen does.
enum class OverViewAction {
    SelectPatient,
    AddPatient,
    DeletePatient,
    UpdateRecord,
    AddChartEntry,
    DeleteChartEntry,
    UpdateChartEntry,
    CreateMse,
    ElectronicRx,
    CheckInteractions,
    Warnings,
    PatientEducation,
    Superbill,
    Form1500,
    Appointment,
    ReportHeader,
    Calendar,
    Icd9Codes,
    Icd10Codes,
    AddPhoto,
};

// One tinted command button: its group box, label, tooltip and tint.
struct OverViewCommand {
    const char *group; // nullptr: beside the photo box
    const char *label;
    const char *toolTip;
    int red, green, blue;
    const char *objectName;
    OverViewAction action;
};

// The command column in order, then the photo button.
const std::vector<OverViewCommand> &OverViewCommands();

// The group boxes of the command column, top to bottom.
const std::vector<const char *> &OverViewGroups();

} // namespace corvane
