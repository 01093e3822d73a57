/*
 * Sets up the stimulant tab as paired lists over reference text 265, labelled "Medication
 * selected:", with the last shape flag false.
 */
#include "reference/CommonStimulantsRxDlg.h"

namespace corvane {

namespace {
const PairedViewShape kShape
    = { "CommonStimulantsRxDlg", "COMMON STIMULANT MEDICATIONS", "    Medication selected:", 265, false };
} // namespace

CommonStimulantsRxDlg::CommonStimulantsRxDlg(const ReferenceServices &services, QWidget *parent)
    : CPairedListView(services, kShape, parent)
{
}

} // namespace corvane
