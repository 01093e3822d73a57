#include "reference/CCommonPsychosisRxDlg.h"

namespace corvane {

CCommonPsychosisRxDlg::CCommonPsychosisRxDlg(QWidget *parent)
    : CTabFormView(parent)
{
    setObjectName(QStringLiteral("CCommonPsychosisRxDlg"));
    ShowPlaceholderTitle(QStringLiteral("Psychosis"));
}

} // namespace corvane
