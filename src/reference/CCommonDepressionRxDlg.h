#pragma once

#include "platform/tabview/CTabFormView.h"

namespace corvane {

// Tab "Mood 1" of the main window: the commonly used mood medications (first list).
class CCommonDepressionRxDlg : public CTabFormView
{
    Q_OBJECT

public:
    explicit CCommonDepressionRxDlg(QWidget *parent = nullptr);
};

} // namespace corvane
