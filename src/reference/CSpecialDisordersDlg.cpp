#include "reference/CSpecialDisordersDlg.h"

namespace corvane {

CSpecialDisordersDlg::CSpecialDisordersDlg(QWidget *parent)
    : CTabFormView(parent)
{
    setObjectName(QStringLiteral("CSpecialDisordersDlg"));
    ShowPlaceholderTitle(QStringLiteral("Special"));
}

} // namespace corvane
