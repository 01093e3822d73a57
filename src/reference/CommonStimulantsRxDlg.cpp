#include "reference/CommonStimulantsRxDlg.h"

namespace corvane {

namespace {
const PairedViewSpec kSpec = { "CommonStimulantsRxDlg", "COMMON STIMULANT MEDICATIONS", "    Medication selected:", 265, false };
} // namespace

CommonStimulantsRxDlg::CommonStimulantsRxDlg(const ReferenceServices &services, QWidget *parent)
    : CPairedListView(services, kSpec, parent)
{
}

} // namespace corvane
