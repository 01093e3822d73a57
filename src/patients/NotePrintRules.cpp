/*
 * Looks up each note type's printed banner and e-mail subject in one table, and works out the
 * rectangle the printed text fills from the bottom margin. Every type lookup is a linear scan of
 * that table, and a type missing from it gets a zero banner and an empty subject.
 */
#include "patients/NotePrintRules.h"

namespace corvane {

namespace {
struct TypeOutput {
    NoteType type;
    NoteBanner banner;
    const char *subject; // nullptr: empty subject
};

// Subjects containing "%1" take the patient's name; the scratchpad subject has none and is
// returned as written.
const TypeOutput kOutputs[] = {
    { NoteType::SoapNote, { 182, "SOAP NOTE" }, "Formatted SOAP Note for %1 attached." },
    { NoteType::ProgressReport, { 602, "PROGRESS REPORT" }, "Formatted Progress Note for %1 attached." },
    { NoteType::MentalStatusExam, { 603, "MENTAL STATUS EXAM" }, "Formatted Mental Status Exam Note for %1 attached." },
    { NoteType::DsmDiagnosis, { 604, "5-AXIS DSM DIAGNOSIS" }, "Formatted 5-Axis DSM Diagnosis Note for %1 attached." },
    { NoteType::Medications, { 605, "MEDICATIONS" }, "Formatted Patient Medications Note for %1 attached." },
    { NoteType::CustomReport, { 192, "CUSTOM REPORT" }, "Formatted Custom Note for %1 attached." },
    { NoteType::WriteReferral, { 1192, "REFERRAL" }, "Referral Note for %1 attached." },
    { NoteType::Scratchpad, { 0, nullptr }, "Scratchpad Note" },
    { NoteType::LabReports, { 0, nullptr }, nullptr },
    { NoteType::Allergies, { 0, nullptr }, nullptr },
};

const TypeOutput *outputOf(NoteType type)
{
    for (const TypeOutput &o : kOutputs) {
        if (o.type == type)
            return &o;
    }
    return nullptr;
}

constexpr int kMaxSubject = 199;
} // namespace

int NoteLayoutBottom(double bottomMarginInches)
{
    // For example, a 1.25 inch margin gives (11 - 1.25) * 1000 / 11 = 886.36, which truncates to
    // 886.
    const float bottom = (11.0f - float(bottomMarginInches)) * 1000.0f / 11.0f;
    return int(bottom);
}

QRect NoteTextRect(int page, double bottomMarginInches)
{
    // Page 1, and any page number below it, starts under the banner; every later page starts at
    // the layout top.
    const int top = page <= 1 ? kNoteFirstPageTop : kNoteLayoutTop;
    const int bottom = NoteLayoutBottom(bottomMarginInches) + kNoteBottomSlack;
    // QRect's two-point form includes both corners, so subtracting 1 ends the edges just before
    // 718 and B + 13; with a 1.25 inch margin the bottom edge is 886 + 13 - 1 = 898.
    return QRect(QPoint(kNoteLayoutLeft, top), QPoint(kNoteLayoutRight - 1, bottom - 1));
}

NoteBanner BannerOf(NoteType type)
{
    const TypeOutput *o = outputOf(type);
    return o ? o->banner : NoteBanner { 0, nullptr };
}

QString EmailNoteSubject(NoteType type, const QString &patientName)
{
    const TypeOutput *o = outputOf(type);
    if (!o || !o->subject)
        return QString();
    QString subject = QString::fromLatin1(o->subject);
    if (subject.contains(QLatin1String("%1")))
        subject = subject.arg(patientName);
    if (subject.size() > kMaxSubject) {
        subject.truncate(kMaxSubject);
        // Dropping a trailing high surrogate keeps the cut from splitting a surrogate pair, so the
        // result can be 198 characters long.
        if (subject.back().isHighSurrogate())
            subject.chop(1);
    }
    return subject;
}

QString EmailNoteFileName(const QString &patientName, long number)
{
    // "%-8ld" left-justifies the number and pads it with blanks to eight characters: 42 becomes
    // "42" plus six blanks, placed straight after the name.
    return QStringLiteral("Patient Record for ") + patientName + QString::asprintf("%-8ld", number)
        + QStringLiteral(".rtf");
}

} // namespace corvane
