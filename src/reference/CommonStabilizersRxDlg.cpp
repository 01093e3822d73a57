#include "reference/CommonStabilizersRxDlg.h"

namespace corvane {

namespace {
const PairedViewSpec kSpec = { "CommonStabilizersRxDlg", "COMMON STABILIZER MEDICATIONS", "    Medication selected:", 264, false };
} // namespace

CommonStabilizersRxDlg::CommonStabilizersRxDlg(const ReferenceServices &services, QWidget *parent)
    : CPairedListView(services, kSpec, parent)
{
}

} // namespace corvane
