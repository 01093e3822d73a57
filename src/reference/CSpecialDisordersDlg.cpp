#include "reference/CSpecialDisordersDlg.h"

namespace corvane {

namespace {
const PairedViewSpec kSpec = { "CSpecialDisordersDlg", "SPECIAL DISORDER MEDICATIONS", "    Disorder selected:", 273, false };
} // namespace

CSpecialDisordersDlg::CSpecialDisordersDlg(const ReferenceServices &services, QWidget *parent)
    : CPairedListView(services, kSpec, parent)
{
}

} // namespace corvane
