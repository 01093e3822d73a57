#include "reference/CABCDlg.h"

namespace corvane {

CABCDlg::CABCDlg(QWidget *parent)
    : CTabFormView(parent)
{
    setObjectName(QStringLiteral("CABCDlg"));
    ShowPlaceholderTitle(QStringLiteral("ABC"));
}

} // namespace corvane
