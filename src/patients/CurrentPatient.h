#pragma once

#include "patients/NoteType.h"

#include <QString>

namespace corvane {

// The identity values of a patient as the add dialogs and the record screen
// hold them.
struct PatientIdentity {
    QString lastName;
    QString firstName;
    QString dob;
    QString address;
    QString occupation;
    QString telephone;
    QString ssn;
    QString insurance1;
    QString insurance2;
    QString contact;
    QString email;
};

// The identity's parts, each with the chart-entry field (PatientRecord) it
// is stored in: the one table that maps them.
struct IdentityPart {
    QString PatientIdentity::*member;
    int field;
};
inline constexpr int kIdentityPartCount = 11;
extern const IdentityPart kIdentityParts[kIdentityPartCount];

// The current selection, shared by the record screen, the note editor, the
// mental status exam and the appointments screen.
struct CurrentPatient {
    QString id;
    QString date;
    QString time;
    PatientIdentity identity;

    QString notes[12]; // by note type number; 0 and 8 unused
    QString photo;
    QString patientReserved19;
    QString patientReserved20;
    QString clinicalReserved6;
    QString clinicalReserved10;

    int chartIndex = -1; // in Patients, -1 for none
    int clinicalIndex = -1; // in Clinicals, -1 for none
    bool unsavedChanges = false;

    QString note(NoteType type) const { return notes[int(type)]; }
    void setNote(NoteType type, const QString &text) { notes[int(type)] = text; }
};

} // namespace corvane
