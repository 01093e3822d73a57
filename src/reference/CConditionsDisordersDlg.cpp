#include "reference/CConditionsDisordersDlg.h"

namespace corvane {

CConditionsDisordersDlg::CConditionsDisordersDlg(QWidget *parent)
    : CTabFormView(parent)
{
    setObjectName(QStringLiteral("CConditionsDisordersDlg"));
    ShowPlaceholderTitle(QStringLiteral("Conditions / Disorders"));
}

} // namespace corvane
