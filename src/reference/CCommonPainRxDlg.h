#pragma once

#include "platform/tabview/CTabFormView.h"

namespace corvane {

// Tab "Pain" of the main window: the commonly used pain medications.
class CCommonPainRxDlg : public CTabFormView
{
    Q_OBJECT

public:
    explicit CCommonPainRxDlg(QWidget *parent = nullptr);
};

} // namespace corvane
