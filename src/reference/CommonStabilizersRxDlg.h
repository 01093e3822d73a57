#pragma once

#include "reference/ReferenceWidgets.h"

namespace corvane {

// Tab "Stabilizers": "COMMON STABILIZER MEDICATIONS", reference text 264 in paired lists.
class CommonStabilizersRxDlg : public CPairedListView {
    Q_OBJECT

public:
    explicit CommonStabilizersRxDlg(const ReferenceServices &services = {}, QWidget *parent = nullptr);
};

} // namespace corvane
