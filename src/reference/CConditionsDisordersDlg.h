#pragma once

#include "platform/tabview/CTabFormView.h"

namespace corvane {

// Tab "Conditions / Disorders" of the main window: the conditions and disorders with their treatments.
class CConditionsDisordersDlg : public CTabFormView
{
    Q_OBJECT

public:
    explicit CConditionsDisordersDlg(QWidget *parent = nullptr);
};

} // namespace corvane
