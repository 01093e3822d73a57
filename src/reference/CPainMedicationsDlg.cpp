#include "reference/CPainMedicationsDlg.h"

namespace corvane {

namespace {
const PairedViewSpec kSpec = { "CPainMedicationsDlg", "PAIN MEDICATIONS", "Medication selected:", 297, true };
} // namespace

CPainMedicationsDlg::CPainMedicationsDlg(const ReferenceServices &services, QWidget *parent)
    : CPairedListView(services, kSpec, parent)
{
}

} // namespace corvane
