#pragma once

#include "platform/tabview/CTabFormView.h"

namespace corvane {

// Tab "DSM Codes" of the main window: the DSM diagnoses by code.
class CCodeDlg : public CTabFormView
{
    Q_OBJECT

public:
    explicit CCodeDlg(QWidget *parent = nullptr);
};

} // namespace corvane
