#include "reference/CAnxietyDisordersDlg.h"

namespace corvane {

CAnxietyDisordersDlg::CAnxietyDisordersDlg(QWidget *parent)
    : CTabFormView(parent)
{
    setObjectName(QStringLiteral("CAnxietyDisordersDlg"));
    ShowPlaceholderTitle(QStringLiteral("Anxiety"));
}

} // namespace corvane
