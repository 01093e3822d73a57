#include "reference/CCognitiveDisordersDlg.h"

namespace corvane {

CCognitiveDisordersDlg::CCognitiveDisordersDlg(QWidget *parent)
    : CTabFormView(parent)
{
    setObjectName(QStringLiteral("CCognitiveDisordersDlg"));
    ShowPlaceholderTitle(QStringLiteral("Cognitive"));
}

} // namespace corvane
