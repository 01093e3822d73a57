#include "reference/CCommonDepression2RxDlg.h"

namespace corvane {

CCommonDepression2RxDlg::CCommonDepression2RxDlg(QWidget *parent)
    : CTabFormView(parent)
{
    setObjectName(QStringLiteral("CCommonDepression2RxDlg"));
    ShowPlaceholderTitle(QStringLiteral("Mood 2"));
}

} // namespace corvane
