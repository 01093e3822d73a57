#include "reference/CAnxietyDisordersDlg.h"

namespace corvane {

namespace {
const PairedViewSpec kSpec = { "CAnxietyDisordersDlg", "ANXIETY DISORDER MEDICATIONS", "    Disorder selected:", 275, false };
} // namespace

CAnxietyDisordersDlg::CAnxietyDisordersDlg(const ReferenceServices &services, QWidget *parent)
    : CPairedListView(services, kSpec, parent)
{
}

} // namespace corvane
