/*
 * Keeps the chart entries and the clinical records in memory as two lists, each mirrored by a
 * tagged store file, and carries out the add, update and delete operations on them. A changing
 * operation first builds its new records from a copy of the current selection. It then refuses
 * text the files cannot hold before any list is touched, changes the lists and saves both files
 * together. Add and delete take a snapshot first and restore it when the save fails. A finished
 * operation reloads both files, which raises the generation counter and emits changed(). Each note
 * type's perVisit flag from NoteTypes() decides whether that note lives in the chart entry or in
 * the clinical record.
 */
#include "patients/PatientStore.h"

#include "patients/EntryDateTime.h"
#include "patients/NoteTemplates.h"
#include "platform/Windows1252.h"
#include "storage/NumberSource.h"

#include <QSet>

#include <algorithm>

namespace corvane {

// Each row pairs a PatientIdentity member pointer with the PatientRecord field that stores it;
// setIdentity and identityOf walk the table in opposite directions, so an identity part is copied
// both ways once it has a row here.
const IdentityPart kIdentityParts[kIdentityPartCount] = {
    { &PatientIdentity::lastName, PatientRecord::LastName },
    { &PatientIdentity::firstName, PatientRecord::FirstName },
    { &PatientIdentity::dob, PatientRecord::Dob },
    { &PatientIdentity::address, PatientRecord::Address },
    { &PatientIdentity::occupation, PatientRecord::Occupation },
    { &PatientIdentity::telephone, PatientRecord::Telephone },
    { &PatientIdentity::ssn, PatientRecord::Ssn },
    { &PatientIdentity::insurance1, PatientRecord::Insurance1 },
    { &PatientIdentity::insurance2, PatientRecord::Insurance2 },
    { &PatientIdentity::contact, PatientRecord::Contact },
    { &PatientIdentity::email, PatientRecord::Email },
};

namespace {
// Refuses, with a message naming them, texts with characters a record file
// cannot hold, before any list is changed.
bool checkStorable(std::initializer_list<const TaggedRecord *> records, UserMessages *messages)
{
    // Each unstorable character is collected once, in order of first appearance across all records
    // and fields, so a character found in several notes is named once in the message.
    QString bad;
    for (const TaggedRecord *r : records) {
        for (int i = 0; i < r->fieldCount(); ++i) {
            for (QChar c : UnstorableCharacters(r->text(i))) {
                if (!bad.contains(c))
                    bad.append(c);
            }
        }
    }
    // Empty means every field of every record can be written, and nothing is told.
    if (bad.isEmpty())
        return true;
    Tell(messages, UnstorableTextMessage(bad));
    return false;
}

// Copies every identity part into a chart entry; clinical records get only the two names, which
// buildClinicalRecord sets itself.
void setIdentity(TaggedRecord &r, const PatientIdentity &p)
{
    for (const IdentityPart &part : kIdentityParts)
        r.setText(part.field, p.*part.member);
}

// The reverse of setIdentity: reads each identity part back out of a chart entry's fields.
PatientIdentity identityOf(const PatientRecord &r)
{
    PatientIdentity p;
    for (const IdentityPart &part : kIdentityParts)
        p.*part.member = r.text(part.field);
    return p;
}

// The note types, each kept in the chart entry (per visit) or in the
// clinical record, at the field the table names.
template <class Visit> void forEachNoteType(Visit visit)
{
    // NoteTypes hands back the table and reports its length through count; visit is then called
    // once per entry, in table order.
    int count = 0;
    const NoteTypeInfo *types = NoteTypes(&count);
    for (int i = 0; i < count; ++i)
        visit(types[i]);
}
} // namespace

PatientStore::~PatientStore() = default;

// Each file gets its name, its record's field count and the plural wording its messages use.
PatientStore::PatientStore()
    : patientFile_(QLatin1String(kPatientFileName), PatientRecord::FieldCount, QStringLiteral("chart entries"))
    , clinicalFile_(QLatin1String(kClinicalFileName), ClinicalRecord::FieldCount, QStringLiteral("clinical records"))
{
}

// The file objects are replaced by fresh ones built as in the constructor, so any state kept from
// earlier loads or saves goes with the lists; generation_ is kept and changed() is not emitted.
void PatientStore::Reset()
{
    patients_.clear();
    clinicals_.clear();
    current_ = CurrentPatient();
    patientFile_
        = TaggedStoreFile(QLatin1String(kPatientFileName), PatientRecord::FieldCount, QStringLiteral("chart entries"));
    clinicalFile_ = TaggedStoreFile(
        QLatin1String(kClinicalFileName), ClinicalRecord::FieldCount, QStringLiteral("clinical records"));
}

void PatientStore::ReloadPatientStore(UserMessages *messages)
{
    // Both loads start from empty lists.
    patients_.clear();
    clinicals_.clear();
    // A damaged file is told once, when it is first read: one message for
    // each file, after both are read.
    QString patientNotice;
    QString clinicalNotice;
    // Read straight into the lists: a list in between would be memory
    // touched for the first time at every first load.
    patientFile_.loadInto(patients_, &patientNotice);
    clinicalFile_.loadInto(clinicals_, &clinicalNotice);
    // Notices are told in file order, the patient file's first.
    Tell(messages, patientNotice);
    Tell(messages, clinicalNotice);
    // Raised on every reload, including the one after a failed update, so a screen comparing
    // generations sees each re-read.
    ++generation_;
    emit changed();
}

bool PatientStore::SavePatientStore(UserMessages *messages)
{
    // One change: a chart entry never reaches the disk without its clinical
    // record, nor a patient file without the clinical file it belongs with.
    return SaveStoreFilesTogether(patientFile_, patients_, clinicalFile_, clinicals_, messages);
}

QString PatientStore::NewPatientId() const
{
    // Every identifier in either list that reads as an unsigned number counts as taken;
    // identifiers that do not read as a number are skipped.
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
    // NextNumber receives the taken-test as a callback; the number it returns is written in plain
    // decimal, e.g. 1234567 becomes "1234567".
    const quint32 id = NumberSource::NextNumber([&used](quint32 n) { return used.contains(n); });
    return QString::number(id);
}

// perVisitOnly true, as for a new chart entry, resets only the notes kept per visit and leaves the
// clinical notes the patient carries between visits; false, as for a new patient, resets all
// notes. A type with a template name is filled from that template, any other type with
// kEmptyNoteText.
void PatientStore::resetNotes(CurrentPatient &target, bool perVisitOnly) const
{
    int count = 0;
    const NoteTypeInfo *types = NoteTypes(&count);
    for (int i = 0; i < count; ++i) {
        const NoteTypeInfo &info = types[i];
        if (perVisitOnly && !info.perVisit)
            continue;
        target.setNote(info.type,
            info.templateName ? ReadNoteTemplate(QLatin1String(info.templateName)) : QLatin1String(kEmptyNoteText));
    }
}

// Only per-visit notes go into the chart entry; buildClinicalRecord takes the others, so the two
// builders together write each note type exactly once.
PatientRecord PatientStore::buildPatientRecord(const CurrentPatient &from) const
{
    PatientRecord r;
    r.setText(PatientRecord::Id, from.id);
    setIdentity(r, from.identity);
    r.setText(PatientRecord::Date, from.date);
    r.setText(PatientRecord::Time, from.time);
    forEachNoteType([&](const NoteTypeInfo &info) {
        if (info.perVisit)
            r.setText(info.field, from.note(info.type));
    });
    r.setText(PatientRecord::Reserved19, from.patientReserved19);
    r.setText(PatientRecord::Reserved20, from.patientReserved20);
    return r;
}

// Of the identity, only the last and first names are kept in the clinical record; the other parts
// live in the chart entries.
ClinicalRecord PatientStore::buildClinicalRecord(const CurrentPatient &from) const
{
    ClinicalRecord r;
    r.setText(ClinicalRecord::Id, from.id);
    r.setText(ClinicalRecord::LastName, from.identity.lastName);
    r.setText(ClinicalRecord::FirstName, from.identity.firstName);
    forEachNoteType([&](const NoteTypeInfo &info) {
        if (!info.perVisit)
            r.setText(info.field, from.note(info.type));
    });
    r.setText(ClinicalRecord::Reserved6, from.clinicalReserved6);
    r.setText(ClinicalRecord::Photo, from.photo);
    r.setText(ClinicalRecord::Reserved10, from.clinicalReserved10);
    return r;
}

bool PatientStore::AddPatient(
    const PatientIdentity &identity, const QString &date, const QString &time, UserMessages *messages)
{
    // next starts as a copy of current_, so fields not set below, such as patientReserved19,
    // patientReserved20 and clinicalReserved10, carry over from the selection.
    CurrentPatient next = current_;
    next.identity = identity;
    next.date = date;
    next.time = time;
    next.id = NewPatientId();
    resetNotes(next, false);
    next.photo.clear();
    // A new patient's clinical record starts with "Current Medications" in this field.
    next.clinicalReserved6 = QStringLiteral("Current Medications");
    const PatientRecord entry = buildPatientRecord(next);
    const ClinicalRecord clinical = buildClinicalRecord(next);
    // The check comes before the snapshot, so a refusal leaves the lists, the selection and the
    // files as they were.
    if (!checkStorable({ &entry, &clinical }, messages))
        return false;

    // A failed save changes nothing, in memory as on disk, so a retry adds
    // the patient once.
    const Snapshot before = snapshot();
    // The new patient becomes the selection before the save; restore puts the previous selection
    // back when the save fails.
    current_ = next;
    patients_.append(entry);
    clinicals_.append(clinical);
    if (!SavePatientStore(messages)) {
        restore(before);
        Tell(messages, QStringLiteral("Error in adding new patient."));
        return false;
    }
    // After a good save both lists are read back, so memory holds exactly what the files hold.
    ReloadPatientStore(messages);
    return true;
}

bool PatientStore::AddChartEntry(const QString &date, const QString &time, UserMessages *messages)
{
    // Without a patient shown the entry would belong to nobody.
    if (current_.id.isEmpty()) {
        // With no messages object the beep is simply not requested; false is returned either way.
        if (messages)
            messages->beep = true;
        return false;
    }
    CurrentPatient next = current_;
    next.date = date;
    next.time = time;
    // Only the per-visit notes start over; the identity and the clinical notes come from the
    // patient shown.
    resetNotes(next, true);
    const PatientRecord entry = buildPatientRecord(next);
    // Only the chart entry is checked and written; the clinical record in the list stays as it is.
    if (!checkStorable({ &entry }, messages))
        return false;

    const Snapshot before = snapshot();
    current_ = next;
    patients_.append(entry);
    if (!SavePatientStore(messages)) {
        restore(before);
        Tell(messages, QStringLiteral("Error in creating new chart entry."));
        return false;
    }
    ReloadPatientStore(messages);
    return true;
}

UpdateResult PatientStore::UpdateChartEntry(const ChartEntryEdit &edit, UserMessages *messages)
{
    UpdateResult result;
    QString datePart;
    QString timePart;
    // Two patients may have entries at the same date and time; only the
    // current patient's entry may be replaced.
    const int entryIndex = SplitChartEntryText(edit.selectedEntryText, &datePart, &timePart)
        ? findEntryOf(current_.id, datePart, timePart)
        : -1;
    // -1 both when the selected text has no tab and when no entry of the current patient matches
    // it; either way the screen beeps and attempted stays false.
    if (entryIndex < 0) {
        if (messages)
            messages->beep = true;
        return result;
    }
    // From here on a real entry was targeted, so the caller can tell a refused or failed save from
    // an empty selection.
    result.attempted = true;
    // A date or time the lists cannot read would sort and list wrongly.
    QString unreadable;
    // The date is checked before the time, and only the first unreadable value is told: with both
    // bad, only the date message appears.
    if (!ReadEntryDate(edit.date))
        unreadable = UnreadableEntryDateMessage(edit.date);
    else if (!ReadEntryTime(edit.time))
        unreadable = UnreadableEntryTimeMessage(edit.time);
    if (!unreadable.isEmpty()) {
        Tell(messages, unreadable);
        return result;
    }

    CurrentPatient next = current_;
    next.identity = edit.identity;
    next.date = edit.date;
    next.time = edit.time;
    // The shown note is stored as the editor's rich text with " \n" added; every other note keeps
    // what current_ holds.
    next.setNote(edit.shownNote, edit.editorRichText + QStringLiteral(" \n"));
    const PatientRecord entry = buildPatientRecord(next);
    const ClinicalRecord clinical = buildClinicalRecord(next);
    if (!checkStorable({ &entry, &clinical }, messages)) {
        result.resultText = QLatin1String(kRecordNotSavedText);
        return result;
    }

    // The clinical index is taken by the current identifier. When no clinical record is found,
    // none is removed but the rebuilt one is still appended, so the update also gives the patient
    // a clinical record.
    const int clinicalIndex = FindClinicalById(current_.id);
    patients_.removeAt(entryIndex);
    if (clinicalIndex >= 0)
        clinicals_.removeAt(clinicalIndex);
    patients_.append(entry);
    clinicals_.append(clinical);

    // No snapshot is restored here: the reload that follows replaces the lists with what the files
    // hold, whether the save worked or not.
    result.saved = SavePatientStore(messages);
    if (!result.saved)
        Tell(messages, QStringLiteral("Error in updating record."));
    ReloadPatientStore(messages);

    // Found again by what was written, so a changed date or time still finds
    // it. After a failed save the files hold the entry as it was: the edit is
    // only on the screen, so it stays marked unsaved.
    const int found = FindChartEntry(next.id, next.date, next.time);
    if (found >= 0 && result.saved) {
        SelectChartEntry(found);
        result.resultText = QStringLiteral("Record Saved.");
    } else {
        // current_ still holds the date and time from before the edit, so this finds the old entry
        // in the reloaded list, or gives -1.
        const int previous = FindChartEntry(current_.id, current_.date, current_.time);
        current_.chartIndex = previous;
        current_.unsavedChanges = true;
        // Said plainly: the reason has been shown already.
        result.resultText = QLatin1String(kRecordNotSavedText);
    }
    return result;
}

PatientStore::Snapshot PatientStore::snapshot() const
{
    // Copies both lists and the selection; restore writes all three back and touches only memory,
    // never the files.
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
    // The typed text is put between the quotes as it stands.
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
    // The range is checked here because SelectionAt expects a valid index.
    if (index < 0 || index >= patients_.size())
        return false;
    current_ = SelectionAt(index);
    return true;
}

CurrentPatient PatientStore::SelectionAt(int index) const
{
    // Starts from the current selection: a patient without a clinical record
    // keeps what the selection held (the screens clear it).
    CurrentPatient s = current_;
    const PatientRecord &r = patients_.at(index);
    s.id = r.id();
    s.date = r.date();
    s.time = r.time();
    s.identity = identityOf(r);
    s.patientReserved19 = r.text(PatientRecord::Reserved19);
    s.patientReserved20 = r.text(PatientRecord::Reserved20);
    s.chartIndex = index;
    // -1 when the patient has no clinical record; c is then null, and the clinical notes, photo
    // and reserved values stay as the previous selection had them.
    s.clinicalIndex = FindClinicalById(s.id);
    const ClinicalRecord *c = s.clinicalIndex >= 0 ? &clinicals_.at(s.clinicalIndex) : nullptr;
    forEachNoteType([&](const NoteTypeInfo &info) {
        if (info.perVisit)
            s.setNote(info.type, r.text(info.field));
        else if (c)
            s.setNote(info.type, c->text(info.field));
    });
    if (c) {
        s.photo = c->text(ClinicalRecord::Photo);
        s.clinicalReserved6 = c->text(ClinicalRecord::Reserved6);
        s.clinicalReserved10 = c->text(ClinicalRecord::Reserved10);
    }
    // A freshly selected entry matches its files, so nothing counts as unsaved.
    s.unsavedChanges = false;
    return s;
}

QString PatientStore::DeleteChartEntryQuestion() const
{
    // The question is built from the row at current_.chartIndex. An index out of range, such as
    // the -1 left by a deletion, gives an empty string, which tells the screen there is nothing to
    // ask.
    const int index = current_.chartIndex;
    if (index < 0 || index >= patients_.size())
        return QString();
    const PatientRecord &r = patients_.at(index);
    return QStringLiteral("Are you sure you want to the chart record for %1 %2 on %3 at %4?")
        .arg(r.firstName(), r.lastName(), r.date(), r.time());
}

bool PatientStore::DeleteChartEntry(UserMessages *messages)
{
    const int index = current_.chartIndex;
    if (index < 0 || index >= patients_.size())
        return false;
    const Snapshot before = snapshot();
    // Only the chart entry goes: deleting a patient's last entry leaves its clinical record in the
    // list.
    patients_.removeAt(index);
    if (!SavePatientStore(messages)) {
        restore(before);
        return false;
    }
    ReloadPatientStore(messages);
    // Set only after a good save, so no entry counts as current and both deletion questions come
    // back empty.
    current_.chartIndex = -1;
    current_.unsavedChanges = false;
    return true;
}

QString PatientStore::DeletePatientQuestion() const
{
    const int index = current_.chartIndex;
    if (index < 0 || index >= patients_.size())
        return QString();
    const PatientRecord &r = patients_.at(index);
    return QStringLiteral("Are you sure you want to delete all of the chart records for %1 %2?")
        .arg(r.firstName(), r.lastName());
}

bool PatientStore::DeletePatient(const QString &id, UserMessages *messages)
{
    const int index = current_.chartIndex;
    if (index < 0 || index >= patients_.size())
        return false;
    // The names are read before any list changes, for the failure message.
    const QString first = patients_.at(index).firstName();
    const QString last = patients_.at(index).lastName();

    const Snapshot before = snapshot();
    // One clinical record is removed, the one FindClinicalById returns, while remove_if and erase
    // drop every chart entry whose Id field equals id.
    const int clinicalIndex = FindClinicalById(id);
    if (clinicalIndex >= 0)
        clinicals_.removeAt(clinicalIndex);
    patients_.erase(std::remove_if(patients_.begin(), patients_.end(),
                        [&id](const PatientRecord &r) { return r.fieldEquals(PatientRecord::Id, id); }),
        patients_.end());
    if (!SavePatientStore(messages)) {
        restore(before);
        Tell(messages, QStringLiteral("Error in deleting chart records for %1 %2").arg(first, last));
        return false;
    }
    ReloadPatientStore(messages);
    current_.chartIndex = -1;
    // Neither index may point into the reloaded lists, where the patient's rows are gone.
    current_.clinicalIndex = -1;
    current_.unsavedChanges = false;
    return true;
}

} // namespace corvane
