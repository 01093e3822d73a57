#pragma once

#include "reference/ReferenceWidgets.h"

namespace corvane {

// Tab "Pain" (AllMeds): "PAIN MEDICATIONS", reference text 297 in paired lists; its document links open from the data
// folder.
class CPainMedicationsDlg : public CPairedListView {
    Q_OBJECT

public:
    explicit CPainMedicationsDlg(const ReferenceServices &services = {}, QWidget *parent = nullptr);
};

} // namespace corvane
