#pragma once

#include "platform/tabview/CTabFormView.h"

namespace corvane {

// Tab "Billable DSM" of the main window: the billable DSM codes.
class CBillingDSMCodesDlg : public CTabFormView
{
    Q_OBJECT

public:
    explicit CBillingDSMCodesDlg(QWidget *parent = nullptr);
};

} // namespace corvane
