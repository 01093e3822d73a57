#include "reference/CPsychoticDisordersDlg.h"

namespace corvane {

namespace {
const PairedViewSpec kSpec = { "CPsychoticDisordersDlg", "PSYCHOTIC DISORDER MEDICATIONS", "    Disorder selected:", 273, false };
} // namespace

CPsychoticDisordersDlg::CPsychoticDisordersDlg(const ReferenceServices &services, QWidget *parent)
    : CPairedListView(services, kSpec, parent)
{
}

} // namespace corvane
