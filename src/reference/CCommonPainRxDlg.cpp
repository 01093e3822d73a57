#include "reference/CCommonPainRxDlg.h"

namespace corvane {

CCommonPainRxDlg::CCommonPainRxDlg(QWidget *parent)
    : CTabFormView(parent)
{
    setObjectName(QStringLiteral("CCommonPainRxDlg"));
    ShowPlaceholderTitle(QStringLiteral("Pain"));
}

} // namespace corvane
