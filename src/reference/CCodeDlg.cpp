/*
 * The inherited code list, filled once with every code by calling FillDsmCodeList with no
 * argument.
 */
#include "reference/CCodeDlg.h"

namespace corvane {

CCodeDlg::CCodeDlg(const ReferenceServices &services, QWidget *parent)
    : CDsmCodeListView(services, QStringLiteral("CCodeDlg"), QStringLiteral("DSM-IV-TR DIAGNOSTIC CODES"), parent)
{
}

void CCodeDlg::OnInitialUpdate()
{
    FillDsmCodeList();
}

} // namespace corvane
