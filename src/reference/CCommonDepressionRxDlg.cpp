#include "reference/CCommonDepressionRxDlg.h"

namespace corvane {

CCommonDepressionRxDlg::CCommonDepressionRxDlg(QWidget *parent)
    : CTabFormView(parent)
{
    setObjectName(QStringLiteral("CCommonDepressionRxDlg"));
    ShowPlaceholderTitle(QStringLiteral("Mood 1"));
}

} // namespace corvane
