#pragma once

#include "billing/BillingRecord.h"

#include <QList>
#include <QString>

namespace corvane {

// The psychiatry procedure codes the superbill offers when the practice has
// no fee schedule of its own: code, service and fee, in the order shown. The
// fees are round sample values; the practice sets its own on the superbill
// screen.
QList<BillingCharge> BuiltInFeeSchedule();

// A procedure code no payer accepts any more, with what is reported instead.
struct RetiredBillingCode {
    const char *code;
    const char *until; // the year from which the code is gone
    const char *replacement;
};
const QList<RetiredBillingCode> &RetiredBillingCodes();

// The note shown beside a charge of a stored bill whose code is no longer
// current, for example "Retired 2013: now 90834"; empty for a current code.
QString RetiredCodeNote(const QString &code);

} // namespace corvane
