/*
 * Sets up the anti-psychotic tab as paired lists over reference text 262, labelled "Medication
 * selected:", with the last shape flag false.
 */
#include "reference/CCommonPsychosisRxDlg.h"

namespace corvane {

namespace {
const PairedViewShape kShape
    = { "CCommonPsychosisRxDlg", "COMMON ANTI-PSYCHOTIC MEDICATIONS", "    Medication selected:", 262, false };
} // namespace

CCommonPsychosisRxDlg::CCommonPsychosisRxDlg(const ReferenceServices &services, QWidget *parent)
    : CPairedListView(services, kShape, parent)
{
}

} // namespace corvane
