#include "billing/CBillingDSMCodesDlg.h"

namespace corvane {

CBillingDSMCodesDlg::CBillingDSMCodesDlg(QWidget *parent)
    : CTabFormView(parent)
{
    setObjectName(QStringLiteral("CBillingDSMCodesDlg"));
    ShowPlaceholderTitle(QStringLiteral("Billable DSM"));
}

} // namespace corvane
