#include "reference/CCategoryDlg.h"

namespace corvane {

CCategoryDlg::CCategoryDlg(QWidget *parent)
    : CTabFormView(parent)
{
    setObjectName(QStringLiteral("CCategoryDlg"));
    ShowPlaceholderTitle(QStringLiteral("DSM-V Category"));
}

} // namespace corvane
