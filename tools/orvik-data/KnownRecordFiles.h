#pragma once

namespace corvane {

// The record files orvik-data knows, with their field counts. Each store
// adds its files here.
struct KnownRecordFile {
    const char *bareName;
    int fieldCount;
};

inline constexpr KnownRecordFile kKnownRecordFiles[] = {
    { "SavedPatientRecords.db", 30 },
    { "SavedClinicalRecords.db", 11 },
    { "SavedAppointments.txt", 9 },
    { "BillingRecords.txt", 43 },
    { "SavedPrescriptions.txt", 14 },
};

} // namespace corvane
