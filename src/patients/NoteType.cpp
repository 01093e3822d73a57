/*
 * Holds the fixed table of note types, linking each type's number to its screen caption, the
 * record and field that store it, and its template file. NoteTypes hands out the whole table, and
 * FindNoteType finds one entry by number.
 */
#include "patients/NoteType.h"

#include "patients/PatientRecord.h"

namespace corvane {

namespace {
// perVisit decides which enum the field number comes from: PatientRecord when true, ClinicalRecord
// when false.
const NoteTypeInfo kNoteTypes[] = {
    { NoteType::SoapNote, "SOAP Note", true, PatientRecord::SoapNote, "DefaultSoapNote.txt" },
    { NoteType::ProgressReport, "Progress Report", true, PatientRecord::ProgressNote, "DefaultProgressNote.txt" },
    { NoteType::MentalStatusExam, "Mental Status Exam", false, ClinicalRecord::MentalStatusNote,
        "DefaultMentalStatusExamNote.txt" },
    { NoteType::DsmDiagnosis, "5 Axis DSM Dx", false, ClinicalRecord::DsmDiagnosisNote, "DefaultFiveAxisDSMNote.txt" },
    { NoteType::Medications, "Medications", false, ClinicalRecord::MedicationsNote, "DefaultMedicationsNote.txt" },
    { NoteType::CustomReport, "Custom Report", true, PatientRecord::CustomNote, "DefaultCustomNote.txt" },
    { NoteType::LabReports, "Lab Reports", false, ClinicalRecord::LabReportsNote, "DefaultLabResultsNote.txt" },
    { NoteType::WriteReferral, "Write Referral", true, PatientRecord::ReferralNote, "DefaultReferralNote.txt" },
    { NoteType::Scratchpad, "Scratchpad", true, PatientRecord::ScratchpadNote, nullptr },
    { NoteType::Allergies, "Allergies", false, ClinicalRecord::AllergiesNote, "DefaultAllergiesNote.txt" },
};
} // namespace

const NoteTypeInfo *NoteTypes(int *count)
{
    *count = int(sizeof kNoteTypes / sizeof kNoteTypes[0]);
    return kNoteTypes;
}

const NoteTypeInfo *FindNoteType(int type)
{
    for (const NoteTypeInfo &info : kNoteTypes) {
        // Compares as int, so any number without an entry, such as 8 or 0, returns nullptr.
        if (int(info.type) == type)
            return &info;
    }
    return nullptr;
}

} // namespace corvane
