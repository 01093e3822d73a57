#include "reference/CPsychoticDisordersDlg.h"

namespace corvane {

CPsychoticDisordersDlg::CPsychoticDisordersDlg(QWidget *parent)
    : CTabFormView(parent)
{
    setObjectName(QStringLiteral("CPsychoticDisordersDlg"));
    ShowPlaceholderTitle(QStringLiteral("Psychosis"));
}

} // namespace corvane
