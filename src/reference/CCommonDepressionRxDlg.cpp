/*
 * Sets up the first anti-depressant tab as a CTwoListView. Its shape gives the object name, the
 * title, AntiDepressantTable, the line "Commonly Used Anti-Depressants" and reference text 261.
 */
#include "reference/CCommonDepressionRxDlg.h"

#include "reference/MedicationTables.h"

namespace corvane {

namespace {
const TwoListViewShape kShape = { "CCommonDepressionRxDlg", "COMMON ANTI-DEPRESSANT MEDICATIONS (1)",
    &AntiDepressantTable, "Commonly Used Anti-Depressants", 261 };
} // namespace

CCommonDepressionRxDlg::CCommonDepressionRxDlg(const ReferenceServices &services, QWidget *parent)
    : CTwoListView(services, kShape, parent)
{
}

} // namespace corvane
