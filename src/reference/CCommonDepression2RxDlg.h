#pragma once

#include "platform/tabview/CTabFormView.h"

namespace corvane {

// Tab "Mood 2" of the main window: the commonly used mood medications (second list).
class CCommonDepression2RxDlg : public CTabFormView
{
    Q_OBJECT

public:
    explicit CCommonDepression2RxDlg(QWidget *parent = nullptr);
};

} // namespace corvane
