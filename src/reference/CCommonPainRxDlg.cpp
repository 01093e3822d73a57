/*
 * Sets up the common pain tab as a CTwoListView over PainTable, with the line "Commonly Used Pain
 * Medications" and reference text 297.
 */
#include "reference/CCommonPainRxDlg.h"

#include "reference/MedicationTables.h"

namespace corvane {

namespace {
const TwoListViewShape kShape
    = { "CCommonPainRxDlg", "COMMON PAIN MEDICATIONS", &PainTable, "Commonly Used Pain Medications", 297 };
} // namespace

CCommonPainRxDlg::CCommonPainRxDlg(const ReferenceServices &services, QWidget *parent)
    : CTwoListView(services, kShape, parent)
{
}

} // namespace corvane
