/*
 * Sets up the psychotic disorders tab as paired lists over reference text 273, the same text the
 * special disorders tab uses.
 */
#include "reference/CPsychoticDisordersDlg.h"

namespace corvane {

namespace {
const PairedViewShape kShape
    = { "CPsychoticDisordersDlg", "PSYCHOTIC DISORDER MEDICATIONS", "    Disorder selected:", 273, false };
} // namespace

CPsychoticDisordersDlg::CPsychoticDisordersDlg(const ReferenceServices &services, QWidget *parent)
    : CPairedListView(services, kShape, parent)
{
}

} // namespace corvane
