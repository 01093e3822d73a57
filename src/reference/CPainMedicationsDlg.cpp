#include "reference/CPainMedicationsDlg.h"

namespace corvane {

CPainMedicationsDlg::CPainMedicationsDlg(QWidget *parent)
    : CTabFormView(parent)
{
    setObjectName(QStringLiteral("CPainMedicationsDlg"));
    ShowPlaceholderTitle(QStringLiteral("Pain"));
}

} // namespace corvane
