#pragma once

#include "patients/CurrentPatient.h"
#include "patients/PatientRecord.h"
#include "storage/TaggedStoreFile.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

namespace corvane {

inline constexpr const char *kPatientFileName = "SavedPatientRecords.db";
inline constexpr const char *kClinicalFileName = "SavedClinicalRecords.db";

// What the record screen sends to UpdateChartEntry.
struct ChartEntryEdit {
    QString selectedEntryText; // the chart-entry list text selected, "" for none
    PatientIdentity identity;
    QString date;
    QString time;
    NoteType shownNote = NoteType::SoapNote;
    QString editorRichText; // the note editor's content as rich text
};

// The result text of an update that could not be saved.
inline constexpr const char *kRecordNotSavedText = "Record Not Saved.";

struct UpdateResult {
    bool attempted = false; // false: nothing selected or found (the beep sounded)
    bool saved = false;
    QString resultText; // "Record Saved." or the not-saved text, for the info box
};

// The practice's patient charts: the chart entries (`Patients`) and the
// patients' clinical records (`Clinicals`), each an ordered list mirrored by
// its file in the data folder, plus the current selection. Every operation
// rewrites both files and reads them back. Operations show nothing: what
// they have to tell (in `messages`, in order, or a beep for a silent
// refusal) is presented by the screen that asked, which also asks the
// questions before a deletion (DeleteChartEntryQuestion,
// DeletePatientQuestion). changed() follows every reload.
class PatientStore : public QObject {
    Q_OBJECT

public:
    PatientStore();
    ~PatientStore() override;

    const QList<PatientRecord> &Patients() const { return patients_; }
    const QList<ClinicalRecord> &Clinicals() const { return clinicals_; }
    // Direct access for tools and tests that build a store in memory.
    QList<PatientRecord> &MutablePatients() { return patients_; }
    QList<ClinicalRecord> &MutableClinicals() { return clinicals_; }

    CurrentPatient &Current() { return current_; }
    const CurrentPatient &Current() const { return current_; }

    // Empties both lists and reads them from their files; the notices of
    // damaged files go to `messages`.
    void ReloadPatientStore(UserMessages *messages);
    // Writes both files as one change.
    bool SavePatientStore(UserMessages *messages);

    // A fresh identifier from the millisecond counter that no chart entry or
    // clinical record uses yet.
    QString NewPatientId() const;

    int FindChartEntry(const QString &id, const QString &date, const QString &time) const;
    int FindChartEntryInText(const QString &datePart, const QString &timePart) const;
    int FindPatientById(const QString &id) const;
    int FindClinicalById(const QString &id) const;

    // One row per patient (identifier), from the earliest entry in
    // list order: LastName, FirstName, weekday, month, day, year, Time, Id,
    // Dob, Address, Occupation, Telephone, Date.
    QList<QStringList> ListPatients() const;
    // The same rows one at a time, for a list that asks only for the rows it
    // shows: the chart entry of each row (an index into the list), and the
    // row of such an entry (a valid index).
    QList<int> ListPatientEntries() const;
    QStringList PatientRow(int entry) const;
    // The chart-entry list texts of a patient, earliest first: the newest
    // 199 visits by date and time. `older` gets how many earlier ones are
    // left out.
    QStringList ListChartEntries(const QString &firstName, const QString &lastName, int *older = nullptr) const;
    // The same for the patient with that identifier, whatever the names:
    // two patients may share a first and last name.
    QStringList ListChartEntriesOf(const QString &id, int *older = nullptr) const;

    // A new patient with a fresh identifier, its first chart entry and its
    // clinical record, notes from the templates. Tells "Error in adding new
    // patient." when the save fails.
    bool AddPatient(const PatientIdentity &identity, const QString &date, const QString &time, UserMessages *messages);
    // A new chart entry for the patient shown (a beep when there is none).
    // Tells "Error in creating new chart entry." when the save fails.
    bool AddChartEntry(const QString &date, const QString &time, UserMessages *messages);
    // Replaces the selected chart entry and the patient's clinical record
    // with the screen's values; both move to the end of their lists. Only an
    // entry of the current patient is replaced. Tells "Error in updating
    // record." when the save fails; the result text is for the info box.
    UpdateResult UpdateChartEntry(const ChartEntryEdit &edit, UserMessages *messages);
    // The question to ask before DeleteChartEntry; empty when no chart entry
    // is current (nothing to delete).
    QString DeleteChartEntryQuestion() const;
    // Removes the current chart entry (the clinical record stays). Ask first.
    bool DeleteChartEntry(UserMessages *messages);
    // The question to ask before DeletePatient; empty when no chart entry is
    // current.
    QString DeletePatientQuestion() const;
    // Removes every chart entry with the identifier and its first clinical
    // record. Ask first. Tells "Error in deleting chart records for …" when
    // the save fails.
    bool DeletePatient(const QString &id, UserMessages *messages);

    // Makes a chart entry current: its values, its clinical record's values
    // and both indexes go into the current selection; the unsaved-changes
    // flag is cleared. False (selection unchanged) for a bad index.
    bool SelectChartEntry(int index);
    // What SelectChartEntry would make current, leaving the current
    // selection alone (index must be valid).
    CurrentPatient SelectionAt(int index) const;

    // Counts the reloads: a screen that has shown the lists of one
    // generation knows whether a later changed() is news to it.
    quint64 generation() const { return generation_; }

    // Clears the lists and the selection (tests, a fresh data folder).
    void Reset();

    TaggedStoreFile &patientFile() { return patientFile_; }
    TaggedStoreFile &clinicalFile() { return clinicalFile_; }

signals:
    // The lists were read anew (after every operation, and on a reload from
    // outside): screens showing them refresh.
    void changed();

private:
    PatientRecord buildPatientRecord(const CurrentPatient &from) const;
    ClinicalRecord buildClinicalRecord(const CurrentPatient &from) const;
    void resetNotes(CurrentPatient &target, bool perVisitOnly) const;

    // What an operation puts back when its save fails, so that memory keeps
    // mirroring the files.
    struct Snapshot {
        QList<PatientRecord> patients;
        QList<ClinicalRecord> clinicals;
        CurrentPatient current;
    };
    Snapshot snapshot() const;
    void restore(const Snapshot &before);
    QStringList listEntries(const std::function<bool(const PatientRecord &)> &take, int *older) const;
    int findEntryOf(const QString &id, const QString &datePart, const QString &timePart) const;

    QList<PatientRecord> patients_;
    QList<ClinicalRecord> clinicals_;
    CurrentPatient current_;
    quint64 generation_ = 0;
    TaggedStoreFile patientFile_;
    TaggedStoreFile clinicalFile_;
};

// The two parts of a chart-entry list text: the date part before the first
// tab, the time part after the tab and one more character. False when the
// text has no tab.
bool SplitChartEntryText(const QString &text, QString *datePart, QString *timePart);

// The messages for a chart entry's date or time text that cannot be read;
// UpdateChartEntry shows them and saves nothing.
QString UnreadableEntryDateMessage(const QString &text);
QString UnreadableEntryTimeMessage(const QString &text);

// A chart-entry list text: the date, a tab, blanks up to 40 characters, the
// time, a tab.
QString ChartEntryText(const QString &date, const QString &time);

} // namespace corvane
