#pragma once

#include "billing/CBillingCodeListView.h"

namespace corvane {

// Tab "Billable DSM" of the main window: billing with DSM diagnoses, guidance
// on the web.
class CBillingDSMCodesDlg : public CBillingCodeListView {
    Q_OBJECT

public:
    explicit CBillingDSMCodesDlg(QWidget *parent = nullptr);
};

} // namespace corvane
