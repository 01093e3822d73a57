#include "reference/CommonStabilizersRxDlg.h"

namespace corvane {

CommonStabilizersRxDlg::CommonStabilizersRxDlg(QWidget *parent)
    : CTabFormView(parent)
{
    setObjectName(QStringLiteral("CommonStabilizersRxDlg"));
    ShowPlaceholderTitle(QStringLiteral("Stabilizers"));
}

} // namespace corvane
