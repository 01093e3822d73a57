#include "reference/CMoodDisordersDlg.h"

namespace corvane {

namespace {
const PairedViewSpec kSpec = { "CMoodDisordersDlg", "MOOD DISORDER MEDICATIONS", "    Disorder selected:", 272, false };
} // namespace

CMoodDisordersDlg::CMoodDisordersDlg(const ReferenceServices &services, QWidget *parent)
    : CPairedListView(services, kSpec, parent)
{
}

} // namespace corvane
