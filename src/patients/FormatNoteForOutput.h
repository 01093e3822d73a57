#pragma once

#include "patients/NoteOutput.h"

namespace corvane {

class CRichEditCtrl;

// Replaces the editor's content with the formatted note: physician header,
// rule, patient block (not for a custom report) and the note text, the
// inserted texts in 10-point Trebuchet MS. The note text is the stored one
// (rich text stays formatted).
void FormatNoteForOutput(
    CRichEditCtrl &editor, int noteType, const PatientBlockValues &patient, const QString &noteText);

} // namespace corvane
