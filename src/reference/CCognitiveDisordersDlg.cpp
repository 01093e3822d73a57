/*
 * All behaviour comes from CPairedListView, configured by kShape with its title, caption label and
 * reference text 271.
 */
#include "reference/CCognitiveDisordersDlg.h"

namespace corvane {

namespace {
const PairedViewShape kShape
    = { "CCognitiveDisordersDlg", "COGNITIVE DISORDER MEDICATIONS", "    Disorder selected:", 271, false };
} // namespace

CCognitiveDisordersDlg::CCognitiveDisordersDlg(const ReferenceServices &services, QWidget *parent)
    : CPairedListView(services, kShape, parent)
{
}

} // namespace corvane
