#include "billing/CBillingPrimaryCareDlg.h"

namespace corvane {

CBillingPrimaryCareDlg::CBillingPrimaryCareDlg(QWidget *parent)
    : CTabFormView(parent)
{
    setObjectName(QStringLiteral("CBillingPrimaryCareDlg"));
    ShowPlaceholderTitle(QStringLiteral("Primary Care"));
}

} // namespace corvane
