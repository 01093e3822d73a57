#include "reference/CMoodDisordersDlg.h"

namespace corvane {

namespace {
const PairedViewShape kShape
    = { "CMoodDisordersDlg", "MOOD DISORDER MEDICATIONS", "    Disorder selected:", 272, false };
} // namespace

CMoodDisordersDlg::CMoodDisordersDlg(const ReferenceServices &services, QWidget *parent)
    : CPairedListView(services, kShape, parent)
{
}

} // namespace corvane
