/*
 * Shows the classified anti-depressant table inside a reference frame that has a MedScape button,
 * with a credit note above the table. The constructor only lays out the widgets and wires row
 * selection to the frame caption. The table is filled in OnInitialUpdate, which then also calls
 * WriteMoodMedications. Rows therefore appear only after that update has run.
 */
#include "reference/CCommonDepression2RxDlg.h"

#include "reference/MedicationTables.h"

#include <QVBoxLayout>

namespace corvane {

CCommonDepression2RxDlg::CCommonDepression2RxDlg(const ReferenceServices &services, QWidget *parent)
    : CReferenceView(services, QStringLiteral("CCommonDepression2RxDlg"), parent)
    , table_(NewReportList(this, QStringLiteral("tableList")))
{
    BuildFrame(QStringLiteral("COMMON ANTI-DEPRESSANT MEDICATIONS (2)"), QStringLiteral("    Medication selected:"),
        kMedicationCaptionColour, QStringLiteral("None selected          "), QStringLiteral("MedScape"),
        MedScapeAddress());
    auto *credit = new QLabel(
        QStringLiteral("Classified list compiled by the Corvane clinical editors; check doses against current "
                       "prescribing information."),
        this);
    credit->setObjectName(QStringLiteral("credit"));
    credit->setWordWrap(true);
    table_->setAccessibleName(QStringLiteral("Anti-depressant medications by class"));
    contentLayout()->addWidget(credit);
    contentLayout()->addWidget(table_, 1);
    // Selection of a table row is tied to caption(), the caption label that BuildFrame created
    // above.
    ConnectTableSelection(table_, services, caption());
}

void CCommonDepression2RxDlg::OnInitialUpdate()
{
    FillTableList(table_, ClassifiedAntiDepressantTable());
    // An export for other programs; when it cannot be written, nothing is.
    WriteMoodMedications();
}

} // namespace corvane
