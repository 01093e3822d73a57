#include "reference/CSubstanceAbuseDisordersDlg.h"

namespace corvane {

CSubstanceAbuseDisordersDlg::CSubstanceAbuseDisordersDlg(QWidget *parent)
    : CTabFormView(parent)
{
    setObjectName(QStringLiteral("CSubstanceAbuseDisordersDlg"));
    ShowPlaceholderTitle(QStringLiteral("Substance Abuse"));
}

} // namespace corvane
