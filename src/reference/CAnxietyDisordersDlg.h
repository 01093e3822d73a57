#pragma once

#include "platform/tabview/CTabFormView.h"

namespace corvane {

// Tab "Anxiety" of the main window: all medications for anxiety disorders.
class CAnxietyDisordersDlg : public CTabFormView
{
    Q_OBJECT

public:
    explicit CAnxietyDisordersDlg(QWidget *parent = nullptr);
};

} // namespace corvane
