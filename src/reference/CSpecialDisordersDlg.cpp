/*
 * Sets up the special disorders tab as paired lists over reference text 273, shared with the
 * psychotic disorders tab, under its own title.
 */
#include "reference/CSpecialDisordersDlg.h"

namespace corvane {

namespace {
const PairedViewShape kShape
    = { "CSpecialDisordersDlg", "SPECIAL DISORDER MEDICATIONS", "    Disorder selected:", 273, false };
} // namespace

CSpecialDisordersDlg::CSpecialDisordersDlg(const ReferenceServices &services, QWidget *parent)
    : CPairedListView(services, kShape, parent)
{
}

} // namespace corvane
