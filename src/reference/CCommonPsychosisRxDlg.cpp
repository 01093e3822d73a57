#include "reference/CCommonPsychosisRxDlg.h"

namespace corvane {

namespace {
const PairedViewSpec kSpec = { "CCommonPsychosisRxDlg", "COMMON ANTI-PSYCHOTIC MEDICATIONS", "    Medication selected:", 262, false };
} // namespace

CCommonPsychosisRxDlg::CCommonPsychosisRxDlg(const ReferenceServices &services, QWidget *parent)
    : CPairedListView(services, kSpec, parent)
{
}

} // namespace corvane
