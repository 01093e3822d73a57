#pragma once

#include "storage/TaggedRecord.h"

namespace corvane {

inline constexpr const char *kBillingFileName = "BillingRecords.txt";

// One bill: 43 text fields. The fields are named by their index in the bill
// (`BillingRecord::Field`); in the file they come in another order (patient
// ID, billing number, the patient block, the ten charges each as code,
// service and fee, then the totals, additional information and billing
// date), and the record keeps them in file order, so a bill read from the
// file is written back as it was read.
class BillingRecord : public TaggedRecord {
public:
    enum Field {
        PatientName = 0,
        Address = 1,
        Telephone = 2,
        DateOfBirth = 3,
        InsuranceId = 4,
        DateServicesRendered = 5,
        PrimaryDiagnosis = 6,
        FirstChargeCode = 7, // 7 to 16
        FirstChargeService = 17, // 17 to 26
        FirstChargeFee = 27, // 27 to 36
        TotalBilled = 37,
        AmountPaid = 38,
        AdditionalInformation = 39,
        BillingDate = 40,
        BillingNumber = 41,
        PatientId = 42,
        FieldCount = 43
    };
    static constexpr int kMaxCharges = 10;

    BillingRecord()
        : TaggedRecord(FieldCount)
    {
    }
    explicit BillingRecord(TaggedRecord &&record)
        : TaggedRecord(std::move(record))
    {
        resize(FieldCount);
    }

    // Where field `field` of the bill lies in the file's order.
    static int FileIndex(int field);

    QString field(int field) const { return text(FileIndex(field)); }
    void setField(int field, const QString &value) { setText(FileIndex(field), value); }
    bool fieldIs(int field, const QString &value) const { return fieldEquals(FileIndex(field), value); }

    // Charge 1 to 10.
    QString chargeCode(int charge) const { return field(FirstChargeCode + charge - 1); }
    QString chargeService(int charge) const { return field(FirstChargeService + charge - 1); }
    QString chargeFee(int charge) const { return field(FirstChargeFee + charge - 1); }
    void setCharge(int charge, const QString &code, const QString &service, const QString &fee);

    QString billingNumber() const { return field(BillingNumber); }
    QString patientId() const { return field(PatientId); }
};

// One charge of a bill.
struct BillingCharge {
    QString code;
    QString service;
    QString fee;
    bool operator==(const BillingCharge &o) const { return code == o.code && service == o.service && fee == o.fee; }
};

// The charges a bill lists: its non-empty charges in slot order. A slot
// counts as used when any of its three fields holds text.
QList<BillingCharge> ChargesOf(const BillingRecord &record);

} // namespace corvane
