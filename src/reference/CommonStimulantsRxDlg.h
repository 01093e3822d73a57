#pragma once

#include "platform/tabview/CTabFormView.h"

namespace corvane {

// Tab "Stimulants" of the main window: the commonly used stimulants.
class CommonStimulantsRxDlg : public CTabFormView
{
    Q_OBJECT

public:
    explicit CommonStimulantsRxDlg(QWidget *parent = nullptr);
};

} // namespace corvane
