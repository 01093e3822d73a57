#pragma once

#include "platform/tabview/CTabFormView.h"

namespace corvane {

// Tab "Anxiety" of the main window: the commonly used anxiety medications.
class CCommonAnxietyRxDlg : public CTabFormView
{
    Q_OBJECT

public:
    explicit CCommonAnxietyRxDlg(QWidget *parent = nullptr);
};

} // namespace corvane
