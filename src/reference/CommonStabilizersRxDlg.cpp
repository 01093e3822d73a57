/*
 * Sets up the stabilizer tab as paired lists over reference text 264, labelled "Medication
 * selected:", with the last shape flag false.
 */
#include "reference/CommonStabilizersRxDlg.h"

namespace corvane {

namespace {
const PairedViewShape kShape
    = { "CommonStabilizersRxDlg", "COMMON STABILIZER MEDICATIONS", "    Medication selected:", 264, false };
} // namespace

CommonStabilizersRxDlg::CommonStabilizersRxDlg(const ReferenceServices &services, QWidget *parent)
    : CPairedListView(services, kShape, parent)
{
}

} // namespace corvane
