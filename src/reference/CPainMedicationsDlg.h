#pragma once

#include "platform/tabview/CTabFormView.h"

namespace corvane {

// Tab "Pain" of the main window: all pain medications.
class CPainMedicationsDlg : public CTabFormView
{
    Q_OBJECT

public:
    explicit CPainMedicationsDlg(QWidget *parent = nullptr);
};

} // namespace corvane
