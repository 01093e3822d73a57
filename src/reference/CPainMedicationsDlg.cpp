/*
 * Sets up the pain tab's paired lists over reference text 297. Its shape sets the last flag to
 * true and uses a selection label without leading blanks.
 */
#include "reference/CPainMedicationsDlg.h"

namespace corvane {

namespace {
const PairedViewShape kShape = { "CPainMedicationsDlg", "PAIN MEDICATIONS", "Medication selected:", 297, true };
} // namespace

CPainMedicationsDlg::CPainMedicationsDlg(const ReferenceServices &services, QWidget *parent)
    : CPairedListView(services, kShape, parent)
{
}

} // namespace corvane
