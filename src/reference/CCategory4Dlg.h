#pragma once

#include "platform/tabview/CTabFormView.h"

namespace corvane {

// Tab "DSM-IV Category" of the main window: the DSM-IV diagnoses by category.
class CCategory4Dlg : public CTabFormView
{
    Q_OBJECT

public:
    explicit CCategory4Dlg(QWidget *parent = nullptr);
};

} // namespace corvane
