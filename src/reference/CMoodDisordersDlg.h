#pragma once

#include "platform/tabview/CTabFormView.h"

namespace corvane {

// Tab "Mood" of the main window: all medications for mood disorders.
class CMoodDisordersDlg : public CTabFormView
{
    Q_OBJECT

public:
    explicit CMoodDisordersDlg(QWidget *parent = nullptr);
};

} // namespace corvane
