/*
 * Sets up the anti-anxiety tab by handing CTwoListView a fixed shape: its object name, its title,
 * AntiAnxietyTable, the line "Commonly Used Tranquilizers" and reference text 263.
 */
#include "reference/CCommonAnxietyRxDlg.h"

#include "reference/MedicationTables.h"

namespace corvane {

namespace {
const TwoListViewShape kShape = { "CCommonAnxietyRxDlg", "COMMON ANTI-ANXIETY MEDICATIONS", &AntiAnxietyTable,
    "Commonly Used Tranquilizers", 263 };
} // namespace

CCommonAnxietyRxDlg::CCommonAnxietyRxDlg(const ReferenceServices &services, QWidget *parent)
    : CTwoListView(services, kShape, parent)
{
}

} // namespace corvane
