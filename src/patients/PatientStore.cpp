#include "patients/PatientStore.h"

#include "patients/EntryDateTime.h"
#include "patients/NoteTemplates.h"
#include "platform/Messages.h"
#include "storage/NumberSource.h"
#include "storage/Windows1252.h"

#include <QSet>

#include <algorithm>

namespace corvane {

namespace {
    // Refuses, with a message naming them, texts with characters a record file
    // cannot hold, before any list is changed.
    bool checkStorable(std::initializer_list<const TaggedRecord *> records)
    {
        QString bad;
        for (const TaggedRecord *r : records) {
            for (int i = 0; i < r->fieldCount(); ++i) {
                for (QChar c : UnstorableCharacters(r->text(i))) {
                    if (!bad.contains(c))
                        bad.append(c);
                }
            }
        }
        if (bad.isEmpty())
            return true;
        ShowImportantMessage(UnstorableTextMessage(bad));
        return false;
    }

    void setIdentity(TaggedRecord &r, const PatientIdentity &p)
    {
        r.setText(PatientRecord::LastName, p.lastName);
        r.setText(PatientRecord::FirstName, p.firstName);
        r.setText(PatientRecord::Dob, p.dob);
        r.setText(PatientRecord::Address, p.address);
        r.setText(PatientRecord::Occupation, p.occupation);
        r.setText(PatientRecord::Telephone, p.telephone);
        r.setText(PatientRecord::Ssn, p.ssn);
        r.setText(PatientRecord::Insurance1, p.insurance1);
        r.setText(PatientRecord::Insurance2, p.insurance2);
        r.setText(PatientRecord::Contact, p.contact);
        r.setText(PatientRecord::Email, p.email);
    }

    PatientIdentity identityOf(const PatientRecord &r)
    {
        return { r.text(PatientRecord::LastName), r.text(PatientRecord::FirstName),
            r.text(PatientRecord::Dob), r.text(PatientRecord::Address), r.text(PatientRecord::Occupation),
            r.text(PatientRecord::Telephone), r.text(PatientRecord::Ssn), r.text(PatientRecord::Insurance1),
            r.text(PatientRecord::Insurance2), r.text(PatientRecord::Contact), r.text(PatientRecord::Email) };
    }
} // namespace

PatientStore &PatientStore::instance()
{
    static PatientStore store;
    return store;
}

PatientStore::PatientStore()
    : patientFile_(QLatin1String(kPatientFileName), PatientRecord::FieldCount)
    , clinicalFile_(QLatin1String(kClinicalFileName), ClinicalRecord::FieldCount)
{
}

void PatientStore::Reset()
{
    patients_.clear();
    clinicals_.clear();
    current_ = CurrentPatient();
    patientFile_ = TaggedStoreFile(QLatin1String(kPatientFileName), PatientRecord::FieldCount);
    clinicalFile_ = TaggedStoreFile(QLatin1String(kClinicalFileName), ClinicalRecord::FieldCount);
}

void PatientStore::ReloadPatientStore()
{
    patients_.clear();
    clinicals_.clear();
    QList<TaggedRecord> entries = patientFile_.load();
    patients_.reserve(entries.size());
    for (TaggedRecord &r : entries)
        patients_.append(PatientRecord(std::move(r)));
    entries = clinicalFile_.load();
    clinicals_.reserve(entries.size());
    for (TaggedRecord &r : entries)
        clinicals_.append(ClinicalRecord(std::move(r)));
    emit patientStoreReloaded();
}

bool PatientStore::SavePatientStore()
{
    // One change: a chart entry never reaches the disk without its clinical
    // record, nor a patient file without the clinical file it belongs with.
    return SaveStoreFilesTogether(patientFile_, patients_, clinicalFile_, clinicals_);
}

QString PatientStore::NewPatientId() const
{
    QSet<quint32> used;
    auto note = [&used](const QString &id) {
        bool ok = false;
        const uint value = id.toUInt(&ok);
        if (ok)
            used.insert(value);
    };
    for (const PatientRecord &r : patients_)
        note(r.id());
    for (const ClinicalRecord &r : clinicals_)
        note(r.id());
    const quint32 id = NumberSource::NextNumber([&used](quint32 n) { return used.contains(n); });
    return QString::number(id);
}

void PatientStore::resetNotes(CurrentPatient &target, bool perVisitOnly) const
{
    int count = 0;
    const NoteTypeInfo *types = NoteTypes(&count);
    for (int i = 0; i < count; ++i) {
        const NoteTypeInfo &info = types[i];
        if (perVisitOnly && !info.perVisit)
            continue;
        target.setNote(info.type,
            info.templateName ? ReadNoteTemplate(QLatin1String(info.templateName))
                              : QLatin1String(kEmptyNoteText));
    }
}

PatientRecord PatientStore::buildPatientRecord(const CurrentPatient &from) const
{
    PatientRecord r;
    r.setText(PatientRecord::Id, from.id);
    setIdentity(r, from.identity);
    r.setText(PatientRecord::Date, from.date);
    r.setText(PatientRecord::Time, from.time);
    r.setText(PatientRecord::SoapNote, from.note(NoteType::SoapNote));
    r.setText(PatientRecord::ProgressNote, from.note(NoteType::ProgressReport));
    r.setText(PatientRecord::CustomNote, from.note(NoteType::CustomReport));
    r.setText(PatientRecord::ReferralNote, from.note(NoteType::WriteReferral));
    r.setText(PatientRecord::ScratchpadNote, from.note(NoteType::Scratchpad));
    r.setText(PatientRecord::Reserved19, from.patientReserved19);
    r.setText(PatientRecord::Reserved20, from.patientReserved20);
    return r;
}

ClinicalRecord PatientStore::buildClinicalRecord(const CurrentPatient &from) const
{
    ClinicalRecord r;
    r.setText(ClinicalRecord::Id, from.id);
    r.setText(ClinicalRecord::LastName, from.identity.lastName);
    r.setText(ClinicalRecord::FirstName, from.identity.firstName);
    r.setText(ClinicalRecord::DsmDiagnosisNote, from.note(NoteType::DsmDiagnosis));
    r.setText(ClinicalRecord::MedicationsNote, from.note(NoteType::Medications));
    r.setText(ClinicalRecord::LabReportsNote, from.note(NoteType::LabReports));
    r.setText(ClinicalRecord::Reserved6, from.clinicalReserved6);
    r.setText(ClinicalRecord::AllergiesNote, from.note(NoteType::Allergies));
    r.setText(ClinicalRecord::MentalStatusNote, from.note(NoteType::MentalStatusExam));
    r.setText(ClinicalRecord::Photo, from.photo);
    r.setText(ClinicalRecord::Reserved10, from.clinicalReserved10);
    return r;
}

bool PatientStore::AddPatient(const PatientIdentity &identity, const QString &date, const QString &time)
{
    CurrentPatient next = current_;
    next.identity = identity;
    next.date = date;
    next.time = time;
    next.id = NewPatientId();
    resetNotes(next, false);
    next.photo.clear();
    next.clinicalReserved6 = QStringLiteral("Current Medications");
    const PatientRecord entry = buildPatientRecord(next);
    const ClinicalRecord clinical = buildClinicalRecord(next);
    if (!checkStorable({ &entry, &clinical }))
        return false;

    // A failed save changes nothing, in memory as on disk, so a retry adds
    // the patient once.
    const Snapshot before = snapshot();
    current_ = next;
    patients_.append(entry);
    clinicals_.append(clinical);
    if (!SavePatientStore()) {
        restore(before);
        ShowImportantMessage(QStringLiteral("Error in adding new patient."));
        return false;
    }
    ReloadPatientStore();
    return true;
}

bool PatientStore::AddChartEntry(const QString &date, const QString &time)
{
    // Without a patient shown the entry would belong to nobody.
    if (current_.id.isEmpty()) {
        Beep();
        return false;
    }
    CurrentPatient next = current_;
    next.date = date;
    next.time = time;
    resetNotes(next, true);
    const PatientRecord entry = buildPatientRecord(next);
    if (!checkStorable({ &entry }))
        return false;

    const Snapshot before = snapshot();
    current_ = next;
    patients_.append(entry);
    if (!SavePatientStore()) {
        restore(before);
        ShowImportantMessage(QStringLiteral("Error in creating new chart entry."));
        return false;
    }
    ReloadPatientStore();
    return true;
}

UpdateResult PatientStore::UpdateChartEntry(const ChartEntryEdit &edit)
{
    UpdateResult result;
    QString datePart;
    QString timePart;
    // Two patients may have entries at the same date and time; only the
    // current patient's entry may be replaced.
    const int entryIndex = SplitChartEntryText(edit.selectedEntryText, &datePart, &timePart)
        ? findEntryOf(current_.id, datePart, timePart)
        : -1;
    if (entryIndex < 0) {
        Beep();
        return result;
    }
    result.attempted = true;
    // A date or time the lists cannot read would sort and list wrongly.
    QString unreadable;
    if (!ReadEntryDate(edit.date))
        unreadable = UnreadableEntryDateMessage(edit.date);
    else if (!ReadEntryTime(edit.time))
        unreadable = UnreadableEntryTimeMessage(edit.time);
    if (!unreadable.isEmpty()) {
        ShowImportantMessage(unreadable);
        return result;
    }

    CurrentPatient next = current_;
    next.identity = edit.identity;
    next.date = edit.date;
    next.time = edit.time;
    next.setNote(edit.shownNote, edit.editorRichText + QStringLiteral(" \n"));
    const PatientRecord entry = buildPatientRecord(next);
    const ClinicalRecord clinical = buildClinicalRecord(next);
    if (!checkStorable({ &entry, &clinical })) {
        result.resultText = QStringLiteral("Record Not Saved (Bad Vector Index, line 3129");
        return result;
    }

    const int clinicalIndex = FindClinicalById(current_.id);
    patients_.removeAt(entryIndex);
    if (clinicalIndex >= 0)
        clinicals_.removeAt(clinicalIndex);
    patients_.append(entry);
    clinicals_.append(clinical);

    result.saved = SavePatientStore();
    if (!result.saved)
        ShowImportantMessage(QStringLiteral("Error in updating record."));
    ReloadPatientStore();

    // Found again by what was written, so a changed date or time still finds
    // it. After a failed save the files hold the entry as it was: the edit is
    // only on the screen, so it stays marked unsaved.
    const int found = FindChartEntry(next.id, next.date, next.time);
    if (found >= 0 && result.saved) {
        SelectChartEntry(found);
        result.resultText = QStringLiteral("Record Saved.");
    } else {
        const int previous = FindChartEntry(current_.id, current_.date, current_.time);
        current_.chartIndex = previous;
        current_.unsavedChanges = true;
        result.resultText = QStringLiteral("Record Not Saved (Bad Vector Index, line 3129");
    }
    return result;
}

PatientStore::Snapshot PatientStore::snapshot() const
{
    return { patients_, clinicals_, current_ };
}

void PatientStore::restore(const Snapshot &before)
{
    patients_ = before.patients;
    clinicals_ = before.clinicals;
    current_ = before.current;
}

QString UnreadableEntryDateMessage(const QString &text)
{
    return QStringLiteral("The Date: field \"%1\" cannot be read as a date. Nothing was saved. "
                          "Please enter the date like Tuesday, March 04, 2014, with the weekday of that date.")
        .arg(text);
}

QString UnreadableEntryTimeMessage(const QString &text)
{
    return QStringLiteral("The Time: field \"%1\" cannot be read as a time. Nothing was saved. "
                          "Please enter the time like 2:05:33 PM.")
        .arg(text);
}

bool PatientStore::SelectChartEntry(int index)
{
    if (index < 0 || index >= patients_.size())
        return false;
    const PatientRecord &r = patients_.at(index);
    current_.id = r.id();
    current_.date = r.date();
    current_.time = r.time();
    current_.identity = identityOf(r);
    current_.setNote(NoteType::SoapNote, r.text(PatientRecord::SoapNote));
    current_.setNote(NoteType::ProgressReport, r.text(PatientRecord::ProgressNote));
    current_.setNote(NoteType::CustomReport, r.text(PatientRecord::CustomNote));
    current_.setNote(NoteType::WriteReferral, r.text(PatientRecord::ReferralNote));
    current_.setNote(NoteType::Scratchpad, r.text(PatientRecord::ScratchpadNote));
    current_.patientReserved19 = r.text(PatientRecord::Reserved19);
    current_.patientReserved20 = r.text(PatientRecord::Reserved20);
    current_.chartIndex = index;
    current_.clinicalIndex = FindClinicalById(current_.id);
    if (current_.clinicalIndex >= 0) {
        const ClinicalRecord &c = clinicals_.at(current_.clinicalIndex);
        current_.setNote(NoteType::DsmDiagnosis, c.text(ClinicalRecord::DsmDiagnosisNote));
        current_.setNote(NoteType::Medications, c.text(ClinicalRecord::MedicationsNote));
        current_.setNote(NoteType::LabReports, c.text(ClinicalRecord::LabReportsNote));
        current_.setNote(NoteType::Allergies, c.text(ClinicalRecord::AllergiesNote));
        current_.setNote(NoteType::MentalStatusExam, c.text(ClinicalRecord::MentalStatusNote));
        current_.photo = c.text(ClinicalRecord::Photo);
        current_.clinicalReserved6 = c.text(ClinicalRecord::Reserved6);
        current_.clinicalReserved10 = c.text(ClinicalRecord::Reserved10);
    }
    current_.unsavedChanges = false;
    return true;
}

bool PatientStore::DeleteChartEntry()
{
    const int index = current_.chartIndex;
    if (index < 0 || index >= patients_.size())
        return false;
    const PatientRecord &r = patients_.at(index);
    const QString question
        = QStringLiteral("Are you sure you want to the chart record for %1 %2 on %3 at %4?")
              .arg(r.firstName(), r.lastName(), r.date(), r.time());
    if (AskImportantQuestion(question) != Answer::Yes)
        return false;
    const Snapshot before = snapshot();
    patients_.removeAt(index);
    if (!SavePatientStore()) {
        restore(before);
        return false;
    }
    ReloadPatientStore();
    current_.chartIndex = -1;
    current_.unsavedChanges = false;
    return true;
}

bool PatientStore::DeletePatient(const QString &id)
{
    const int index = current_.chartIndex;
    if (index < 0 || index >= patients_.size())
        return false;
    const QString first = patients_.at(index).firstName();
    const QString last = patients_.at(index).lastName();
    if (AskImportantQuestion(
            QStringLiteral("Are you sure you want to delete all of the chart records for %1 %2?")
                .arg(first, last))
        != Answer::Yes)
        return false;

    const Snapshot before = snapshot();
    const int clinicalIndex = FindClinicalById(id);
    if (clinicalIndex >= 0)
        clinicals_.removeAt(clinicalIndex);
    patients_.erase(std::remove_if(patients_.begin(), patients_.end(),
                        [&id](const PatientRecord &r) { return r.fieldEquals(PatientRecord::Id, id); }),
        patients_.end());
    if (!SavePatientStore()) {
        restore(before);
        ShowImportantMessage(QStringLiteral("Error in deleting chart records for %1 %2").arg(first, last));
        return false;
    }
    ReloadPatientStore();
    current_.chartIndex = -1;
    current_.clinicalIndex = -1;
    current_.unsavedChanges = false;
    return true;
}

} // namespace corvane
