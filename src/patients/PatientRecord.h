#pragma once

#include "storage/TaggedRecord.h"

namespace corvane {

// One chart entry: a full copy of the patient's identity, the date and time
// of the visit and the notes written for it. 30 fields in file order.
class PatientRecord : public TaggedRecord {
public:
    enum Field {
        Id = 0,
        LastName,
        FirstName,
        Dob,
        Address,
        Occupation,
        Telephone,
        Date,
        Time,
        Ssn,
        Insurance1,
        Insurance2,
        Contact,
        Email,
        SoapNote,
        ProgressNote,
        CustomNote,
        ReferralNote,
        ScratchpadNote,
        Reserved19,
        Reserved20,
        // 21 to 29 are reserved: kept as read, written empty in records the
        // program builds.
        FieldCount = 30
    };

    PatientRecord()
        : TaggedRecord(FieldCount)
    {
    }
    explicit PatientRecord(TaggedRecord &&record)
        : TaggedRecord(std::move(record))
    {
        resize(FieldCount);
    }

    QString id() const { return text(Id); }
    QString lastName() const { return text(LastName); }
    QString firstName() const { return text(FirstName); }
    QString date() const { return text(Date); }
    QString time() const { return text(Time); }
};

// The notes of a patient that are kept across visits, and the photograph.
// One per patient, 11 fields in file order.
class ClinicalRecord : public TaggedRecord {
public:
    enum Field {
        Id = 0,
        LastName,
        FirstName,
        DsmDiagnosisNote,
        MedicationsNote,
        LabReportsNote,
        Reserved6,
        AllergiesNote,
        MentalStatusNote,
        Photo,
        Reserved10,
        FieldCount = 11
    };

    ClinicalRecord()
        : TaggedRecord(FieldCount)
    {
    }
    explicit ClinicalRecord(TaggedRecord &&record)
        : TaggedRecord(std::move(record))
    {
        resize(FieldCount);
    }

    QString id() const { return text(Id); }
};

} // namespace corvane
