#pragma once

#include "platform/tabview/CTabFormView.h"

namespace corvane {

// Tab "Primary Care" of the main window: the primary care billing codes.
class CBillingPrimaryCareDlg : public CTabFormView
{
    Q_OBJECT

public:
    explicit CBillingPrimaryCareDlg(QWidget *parent = nullptr);
};

} // namespace corvane
