#pragma once

#include "platform/tabview/CTabFormView.h"

namespace corvane {

// Tab "DSM-V Category" of the main window: the proposed DSM-5 diagnoses by category.
class CCategoryDlg : public CTabFormView
{
    Q_OBJECT

public:
    explicit CCategoryDlg(QWidget *parent = nullptr);
};

} // namespace corvane
