/*
 * Maps a bill's field indices to the file's order and builds charge access on top of that mapping.
 * Every field read or write of BillingRecord goes through FileIndex.
 */
#include "billing/BillingRecord.h"

#include <QList>

namespace corvane {

int BillingRecord::FileIndex(int field)
{
    if (field == PatientId)
        return 0;
    if (field == BillingNumber)
        return 1;
    // Patient block fields 0 to 6 shift by two, past the patient ID and billing number.
    if (field <= PrimaryDiagnosis)
        return field + 2;
    // The charges are interleaved in the file as triples: charge n's code, service and fee sit at
    // 9, 10 and 11 plus 3(n-1). For example, charge 2's service maps to 13.
    if (field < FirstChargeService)
        return 9 + 3 * (field - FirstChargeCode);
    if (field < FirstChargeFee)
        return 10 + 3 * (field - FirstChargeService);
    if (field < TotalBilled)
        return 11 + 3 * (field - FirstChargeFee);
    return field + 2; // 37 to 40 go to 39 to 42
}

void BillingRecord::setCharge(int charge, const QString &code, const QString &service, const QString &fee)
{
    setField(FirstChargeCode + charge - 1, code);
    setField(FirstChargeService + charge - 1, service);
    setField(FirstChargeFee + charge - 1, fee);
}

QList<BillingCharge> ChargesOf(const BillingRecord &record)
{
    QList<BillingCharge> charges;
    for (int i = 1; i <= BillingRecord::kMaxCharges; ++i) {
        // The slots are read in order, so an empty slot between used ones is skipped without
        // ending the list.
        BillingCharge c { record.chargeCode(i), record.chargeService(i), record.chargeFee(i) };
        if (!c.code.isEmpty() || !c.service.isEmpty() || !c.fee.isEmpty())
            charges.append(c);
    }
    return charges;
}

} // namespace corvane
