#include "reference/CCommonAnxietyRxDlg.h"

#include "reference/MedicationTables.h"

namespace corvane {

namespace {
const TwoListViewSpec kSpec = { "CCommonAnxietyRxDlg", "COMMON ANTI-ANXIETY MEDICATIONS", &AntiAnxietyTable, "Commonly Used Tranquilizers", 263 };
} // namespace

CCommonAnxietyRxDlg::CCommonAnxietyRxDlg(const ReferenceServices &services, QWidget *parent)
    : CTwoListView(services, kSpec, parent)
{
}

} // namespace corvane
