#pragma once

#include "platform/tabview/CTabFormView.h"

namespace corvane {

// Tab "Search" of the main window: the search of the DSM diagnoses by name.
class CNameDlg : public CTabFormView
{
    Q_OBJECT

public:
    explicit CNameDlg(QWidget *parent = nullptr);
};

} // namespace corvane
