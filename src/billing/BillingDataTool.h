#pragma once

#include <QString>

namespace corvane {

// Adds `count` bills to the "BillingRecords.txt" of a folder (created when
// missing): one to six charges from the fee schedule, totals and payments in
// the screen's displayed form, billing dates in the long form, numbers unique
// in the file, patient IDs spread over `patients` patients. False, with the
// reason, when the file cannot be read or written.
bool GenerateBills(const QString &folder, int count, int patients, quint32 seed, QString *error);

} // namespace corvane
