#include "reference/CCognitiveDisordersDlg.h"

namespace corvane {

namespace {
const PairedViewSpec kSpec = { "CCognitiveDisordersDlg", "COGNITIVE DISORDER MEDICATIONS", "    Disorder selected:", 271, false };
} // namespace

CCognitiveDisordersDlg::CCognitiveDisordersDlg(const ReferenceServices &services, QWidget *parent)
    : CPairedListView(services, kSpec, parent)
{
}

} // namespace corvane
