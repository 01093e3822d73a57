#pragma once

#include "platform/tabview/CTabFormView.h"

namespace corvane {

// Tab "Psychosis" of the main window: the commonly used antipsychotic medications.
class CCommonPsychosisRxDlg : public CTabFormView
{
    Q_OBJECT

public:
    explicit CCommonPsychosisRxDlg(QWidget *parent = nullptr);
};

} // namespace corvane
