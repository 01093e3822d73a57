#include "reference/CNameDlg.h"

namespace corvane {

CNameDlg::CNameDlg(QWidget *parent)
    : CTabFormView(parent)
{
    setObjectName(QStringLiteral("CNameDlg"));
    ShowPlaceholderTitle(QStringLiteral("Search"));
}

} // namespace corvane
