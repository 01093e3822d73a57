#pragma once

#include <QString>

namespace corvane {

// Adds `count` prescriptions to the "SavedPrescriptions.txt" of a folder
// (created when missing): numbered on from the highest stored number, with
// drugs, directions, quantities, refills and dates as the composer writes
// them. False, with the reason, when the file cannot be read or written.
bool GeneratePrescriptions(const QString &folder, int count, quint32 seed, QString *error);

} // namespace corvane
