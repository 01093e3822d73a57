#pragma once

#include "platform/tabview/CTabFormView.h"

namespace corvane {

// Tab "ABC" of the main window: the DSM diagnoses in alphabetical order.
class CABCDlg : public CTabFormView
{
    Q_OBJECT

public:
    explicit CABCDlg(QWidget *parent = nullptr);
};

} // namespace corvane
