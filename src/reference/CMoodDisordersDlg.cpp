#include "reference/CMoodDisordersDlg.h"

namespace corvane {

CMoodDisordersDlg::CMoodDisordersDlg(QWidget *parent)
    : CTabFormView(parent)
{
    setObjectName(QStringLiteral("CMoodDisordersDlg"));
    ShowPlaceholderTitle(QStringLiteral("Mood"));
}

} // namespace corvane
