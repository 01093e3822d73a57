#pragma once

#include "reference/ReferenceWidgets.h"

namespace corvane {

// Tab "Cognitive": "COGNITIVE DISORDER MEDICATIONS", reference text 271 in paired lists.
class CCognitiveDisordersDlg : public CPairedListView {
    Q_OBJECT

public:
    explicit CCognitiveDisordersDlg(const ReferenceServices &services = {}, QWidget *parent = nullptr);
};

} // namespace corvane
