#pragma once

#include "reference/ReferenceWidgets.h"

namespace corvane {

// Tab "Mood 2": the classified anti-depressant table. At its initial update
// it also writes the table to "MoodMedications.txt" in the data folder.
class CCommonDepression2RxDlg : public CReferenceView {
    Q_OBJECT

public:
    explicit CCommonDepression2RxDlg(const ReferenceServices &services = {}, QWidget *parent = nullptr);
    QTreeWidget *tableList() const { return table_; }

protected:
    void OnInitialUpdate() override;

private:
    QTreeWidget *table_;
};

} // namespace corvane
