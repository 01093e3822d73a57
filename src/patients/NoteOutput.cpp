/*
 * Produces the plain-text parts of an output note and the order they go in. It builds the patient
 * block, the underscore rule and the segment list that ComposeNoteForOutput hands to the
 * formatter. It also maps each note type to the file name of its header picture.
 */
#include "patients/NoteOutput.h"

namespace corvane {

QString PatientBlockText(const PatientBlockValues &v)
{
    // The first name comes before the last. Tabs line the values up in one column. The block
    // always has eight lines, even when values are empty.
    return QStringLiteral("Patient's Name:\t%1 %2\nDate:\t\t\t%3\nTime:\t\t\t%4\nAddress:\t\t%5\n"
                          "Occupation:\t\t%6\nDOB:\t\t\t%7\nTelephone:\t\t%8\n")
        .arg(v.firstName, v.lastName, v.date, v.time, v.address, v.occupation, v.dob, v.telephone);
}

QString NoteRuleText()
{
    // 79 underscores, followed by a line feed that ends the rule and one that leaves a blank line.
    return QString(79, u'_') + QStringLiteral("\n\n");
}

QList<NoteSegment> ComposeNoteForOutput(
    int noteType, const QString &physicianHeader, const PatientBlockValues &patient, const QString &noteText)
{
    QList<NoteSegment> out;
    // The list order is the printed order. Only the final Note segment carries the stored note
    // text; the formatter inserts that segment as rich text and the others as plain text.
    out.append({ NoteSegment::Header, physicianHeader, true, false, true });
    out.append({ NoteSegment::Rule, NoteRuleText(), true, true, false });
    // A custom report has no patient block; four line feeds hold its place below the first rule.
    if (noteType == int(NoteType::CustomReport)) {
        out.append({ NoteSegment::Spacing, QStringLiteral("\n\n\n\n"), true, true, false });
    } else {
        out.append({ NoteSegment::PatientBlock, PatientBlockText(patient), true, false, false });
        out.append({ NoteSegment::Rule, NoteRuleText(), true, true, false });
    }
    // A line holding a single blank separates the header part from the note text.
    out.append({ NoteSegment::Spacing, QStringLiteral(" \n"), true, false, false });
    out.append({ NoteSegment::Note, noteText, false, false, false });
    return out;
}

QString HeaderPictureName(NoteType type)
{
    // Referral and scratchpad share one picture. Lab reports and allergies fall through to an
    // empty name, which InsertHeaderPicture reports as a failure.
    switch (type) {
    case NoteType::SoapNote:
        return QStringLiteral("PsychiatricSoapNote.bmp");
    case NoteType::ProgressReport:
        return QStringLiteral("PsychiatricProgressNote.bmp");
    case NoteType::MentalStatusExam:
        return QStringLiteral("PsychiatricMentalStatusExam.bmp");
    case NoteType::DsmDiagnosis:
        return QStringLiteral("Psychiatric5AxisDSMDiagnosisNote.bmp");
    case NoteType::Medications:
        return QStringLiteral("PsychiatricMedicationsNote.bmp");
    case NoteType::CustomReport:
        return QStringLiteral("CustomNote.bmp");
    case NoteType::WriteReferral:
    case NoteType::Scratchpad:
        return QStringLiteral("ReferralNote.bmp");
    case NoteType::LabReports:
    case NoteType::Allergies:
        break;
    }
    return QString();
}

} // namespace corvane
