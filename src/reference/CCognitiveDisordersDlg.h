#pragma once

#include "platform/tabview/CTabFormView.h"

namespace corvane {

// Tab "Cognitive" of the main window: all medications for cognitive disorders.
class CCognitiveDisordersDlg : public CTabFormView
{
    Q_OBJECT

public:
    explicit CCognitiveDisordersDlg(QWidget *parent = nullptr);
};

} // namespace corvane
