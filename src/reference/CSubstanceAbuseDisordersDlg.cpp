/*
 * Sets up the substance abuse tab as paired lists over reference text 274, labelled "Disorder
 * selected:", with the last shape flag false.
 */
#include "reference/CSubstanceAbuseDisordersDlg.h"

namespace corvane {

namespace {
const PairedViewShape kShape
    = { "CSubstanceAbuseDisordersDlg", "SUBSTANCE ABUSE DISORDER MEDICATIONS", "    Disorder selected:", 274, false };
} // namespace

CSubstanceAbuseDisordersDlg::CSubstanceAbuseDisordersDlg(const ReferenceServices &services, QWidget *parent)
    : CPairedListView(services, kShape, parent)
{
}

} // namespace corvane
