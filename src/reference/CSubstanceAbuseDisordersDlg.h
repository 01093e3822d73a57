#pragma once

#include "platform/tabview/CTabFormView.h"

namespace corvane {

// Tab "Substance Abuse" of the main window: all medications for substance abuse.
class CSubstanceAbuseDisordersDlg : public CTabFormView
{
    Q_OBJECT

public:
    explicit CSubstanceAbuseDisordersDlg(QWidget *parent = nullptr);
};

} // namespace corvane
