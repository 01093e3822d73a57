#include "reference/CCommonAnxietyRxDlg.h"

namespace corvane {

CCommonAnxietyRxDlg::CCommonAnxietyRxDlg(QWidget *parent)
    : CTabFormView(parent)
{
    setObjectName(QStringLiteral("CCommonAnxietyRxDlg"));
    ShowPlaceholderTitle(QStringLiteral("Anxiety"));
}

} // namespace corvane
