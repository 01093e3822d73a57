#pragma once

#include "storage/TaggedRecord.h"

namespace corvane {

inline constexpr const char *kPrescriptionFileName = "SavedPrescriptions.txt";

// One stored prescription: 14 text fields in file order. The four numeric
// fields (gender, do not substitute, refills, number) hold decimal text.
class PrescriptionRecord : public TaggedRecord {
public:
    enum Field {
        Name = 0,
        Address1,
        Address2,
        Telephone,
        DateOfBirth,
        Line1,
        Line2,
        Sig,
        Dispense,
        Date,
        Gender, // "0" male, "1" female
        DoNotSubstitute, // "1" checked, "0" not
        Refills, // "0" to "6"
        Number, // without leading zeros
        FieldCount = 14
    };

    PrescriptionRecord()
        : TaggedRecord(FieldCount)
    {
    }
    explicit PrescriptionRecord(TaggedRecord &&record)
        : TaggedRecord(std::move(record))
    {
        resize(FieldCount);
    }

    QString field(Field f) const { return text(f); }
    void setField(Field f, const QString &value) { setText(f, value); }
    QString number() const { return text(Number); }
};

} // namespace corvane
