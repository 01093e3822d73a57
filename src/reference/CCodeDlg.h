#pragma once

#include "reference/CDsmCodeListView.h"

namespace corvane {

// Tab "DSM Codes": every DSM-IV-TR code in one list.
class CCodeDlg : public CDsmCodeListView {
    Q_OBJECT

public:
    explicit CCodeDlg(const ReferenceServices &services = {}, QWidget *parent = nullptr);

protected:
    void OnInitialUpdate() override;
};

} // namespace corvane
