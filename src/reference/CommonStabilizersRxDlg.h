#pragma once

#include "platform/tabview/CTabFormView.h"

namespace corvane {

// Tab "Stabilizers" of the main window: the commonly used mood stabilizers.
class CommonStabilizersRxDlg : public CTabFormView
{
    Q_OBJECT

public:
    explicit CommonStabilizersRxDlg(QWidget *parent = nullptr);
};

} // namespace corvane
