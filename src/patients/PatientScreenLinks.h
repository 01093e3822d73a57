#pragma once

#include <QString>
#include <QStringList>

namespace corvane {

// The web addresses the patient record screen opens. Each is a setting of
// section "WebAddresses" (the key as given) with a built-in default, so a
// practice can point them elsewhere.
QString PatientScreenAddress(const QString &key);

// "Check Interactions": the drug interaction checker.
QString DrugInteractionsAddress();
// "Warnings": a web search for the warnings of a drug.
QString DrugWarningsAddress(const QString &drugName);
// "Patient Education": the MedlinePlus search for a drug.
QString PatientEducationAddress(const QString &drugName);
// "ICD-9 Codes" and "ICD-10 Codes".
QString Icd9CodesAddress();
QString Icd10CodesAddress();

// The bottom print margin choices, "%4.2f" from 0.75 to 3.00 by 0.25, and
// the margin of a position in that list.
QStringList BottomMarginChoices();
double BottomMarginAt(int position);
inline constexpr int kDefaultBottomMarginPosition = 2; // "1.25"

} // namespace corvane
