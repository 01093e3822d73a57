/*
 * Sets up the billing code list view with the heading "BILLABLE DSM CODES" and reference text 268.
 */
#include "billing/CBillingDSMCodesDlg.h"

namespace corvane {

CBillingDSMCodesDlg::CBillingDSMCodesDlg(QWidget *parent)
    : CBillingCodeListView(QStringLiteral("BILLABLE DSM CODES"), 268, parent)
{
    setObjectName(QStringLiteral("CBillingDSMCodesDlg"));
}

} // namespace corvane
