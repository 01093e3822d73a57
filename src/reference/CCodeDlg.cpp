#include "reference/CCodeDlg.h"

namespace corvane {

CCodeDlg::CCodeDlg(QWidget *parent)
    : CTabFormView(parent)
{
    setObjectName(QStringLiteral("CCodeDlg"));
    ShowPlaceholderTitle(QStringLiteral("DSM Codes"));
}

} // namespace corvane
