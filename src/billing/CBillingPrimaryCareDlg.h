#pragma once

#include "billing/CBillingCodeListView.h"

namespace corvane {

// Tab "Primary Care" of the main window: primary care billing guidance on
// the web.
class CBillingPrimaryCareDlg : public CBillingCodeListView {
    Q_OBJECT

public:
    explicit CBillingPrimaryCareDlg(QWidget *parent = nullptr);
};

} // namespace corvane
