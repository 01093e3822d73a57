/*
 * Sets up the billing code list view with the heading "PRIMARY CARE BILLING" and reference text
 * 267.
 */
#include "billing/CBillingPrimaryCareDlg.h"

namespace corvane {

CBillingPrimaryCareDlg::CBillingPrimaryCareDlg(QWidget *parent)
    : CBillingCodeListView(QStringLiteral("PRIMARY CARE BILLING"), 267, parent)
{
    setObjectName(QStringLiteral("CBillingPrimaryCareDlg"));
}

} // namespace corvane
