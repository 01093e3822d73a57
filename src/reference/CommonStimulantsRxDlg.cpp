#include "reference/CommonStimulantsRxDlg.h"

namespace corvane {

CommonStimulantsRxDlg::CommonStimulantsRxDlg(QWidget *parent)
    : CTabFormView(parent)
{
    setObjectName(QStringLiteral("CommonStimulantsRxDlg"));
    ShowPlaceholderTitle(QStringLiteral("Stimulants"));
}

} // namespace corvane
