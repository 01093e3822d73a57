#pragma once

#include "patients/NoteType.h"

#include <QList>
#include <QString>

namespace corvane {

// The patient values the formatted note shows, as the record screen's fields
// hold them.
struct PatientBlockValues {
    QString firstName;
    QString lastName;
    QString date;
    QString time;
    QString address;
    QString occupation;
    QString dob;
    QString telephone;
};

// The patient block: name, date, time, address, occupation, DOB and
// telephone, tab-aligned, one a line.
QString PatientBlockText(const PatientBlockValues &values);

// The rule under the header and under the patient block.
QString NoteRuleText();

// One insertion of a formatted note, in order.
struct NoteSegment {
    enum Kind { Header, Rule, PatientBlock, Spacing, Note };
    Kind kind;
    QString text;
    bool bold = false;
    bool underline = false;
    bool centred = false;
};

// A formatted note: the physician header (bold, centred), the rule, the
// patient block and the rule again (or, for a custom report, blank lines
// only), a blank line and the note text. Note type 8 takes the progress
// report's text, which the caller passes.
QList<NoteSegment> ComposeNoteForOutput(
    int noteType, const QString &physicianHeader, const PatientBlockValues &patient, const QString &noteText);

// The picture file that heads an e-mailed note of that type; empty for the
// types that have none (lab reports, allergies).
QString HeaderPictureName(NoteType type);

} // namespace corvane
