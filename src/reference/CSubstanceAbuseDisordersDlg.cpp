#include "reference/CSubstanceAbuseDisordersDlg.h"

namespace corvane {

namespace {
const PairedViewSpec kSpec = { "CSubstanceAbuseDisordersDlg", "SUBSTANCE ABUSE DISORDER MEDICATIONS", "    Disorder selected:", 274, false };
} // namespace

CSubstanceAbuseDisordersDlg::CSubstanceAbuseDisordersDlg(const ReferenceServices &services, QWidget *parent)
    : CPairedListView(services, kSpec, parent)
{
}

} // namespace corvane
