/*
 * All behaviour comes from CPairedListView, configured by kShape with its title, caption label and
 * reference text 275.
 */
#include "reference/CAnxietyDisordersDlg.h"

namespace corvane {

namespace {
const PairedViewShape kShape
    = { "CAnxietyDisordersDlg", "ANXIETY DISORDER MEDICATIONS", "    Disorder selected:", 275, false };
} // namespace

CAnxietyDisordersDlg::CAnxietyDisordersDlg(const ReferenceServices &services, QWidget *parent)
    : CPairedListView(services, kShape, parent)
{
}

} // namespace corvane
