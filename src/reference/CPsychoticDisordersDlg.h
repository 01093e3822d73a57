#pragma once

#include "platform/tabview/CTabFormView.h"

namespace corvane {

// Tab "Psychosis" of the main window: all medications for psychotic disorders.
class CPsychoticDisordersDlg : public CTabFormView
{
    Q_OBJECT

public:
    explicit CPsychoticDisordersDlg(QWidget *parent = nullptr);
};

} // namespace corvane
