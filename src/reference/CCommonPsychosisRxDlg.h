#pragma once

#include "reference/ReferenceWidgets.h"

namespace corvane {

// Tab "Psychosis" (CommonMeds): "COMMON ANTI-PSYCHOTIC MEDICATIONS", reference text 262 in paired lists.
class CCommonPsychosisRxDlg : public CPairedListView {
    Q_OBJECT

public:
    explicit CCommonPsychosisRxDlg(const ReferenceServices &services = {}, QWidget *parent = nullptr);
};

} // namespace corvane
