#include "reference/CCategory4Dlg.h"

namespace corvane {

CCategory4Dlg::CCategory4Dlg(QWidget *parent)
    : CTabFormView(parent)
{
    setObjectName(QStringLiteral("CCategory4Dlg"));
    ShowPlaceholderTitle(QStringLiteral("DSM-IV Category"));
}

} // namespace corvane
