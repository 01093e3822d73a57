#pragma once

#include "platform/tabview/CTabFormView.h"

namespace corvane {

// Tab "Special" of the main window: the medications for special disorders.
class CSpecialDisordersDlg : public CTabFormView
{
    Q_OBJECT

public:
    explicit CSpecialDisordersDlg(QWidget *parent = nullptr);
};

} // namespace corvane
