#pragma once

#include <QString>

namespace corvane {

// The kinds of note a chart keeps; the values are the note type numbers the
// screens use (8 is not used).
enum class NoteType {
    SoapNote = 1,
    ProgressReport = 2,
    MentalStatusExam = 3,
    DsmDiagnosis = 4,
    Medications = 5,
    CustomReport = 6,
    LabReports = 7,
    WriteReferral = 9,
    Scratchpad = 10,
    Allergies = 11,
};

struct NoteTypeInfo {
    NoteType type;
    const char *caption; // the screen's radio button
    bool perVisit; // kept in the chart entry (else in the clinical record)
    int field; // field of PatientRecord or ClinicalRecord
    const char *templateName; // the text a new note starts from (nullptr: fixed text)
};

// The ten note types in number order.
const NoteTypeInfo *NoteTypes(int *count);
// The entry of a type, or nullptr for a number that is not a note type.
const NoteTypeInfo *FindNoteType(int type);

// Text of a new note that has no template.
inline constexpr const char *kEmptyNoteText = "Data not yet entered.";

} // namespace corvane
