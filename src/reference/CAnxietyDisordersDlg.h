#pragma once

#include "reference/ReferenceWidgets.h"

namespace corvane {

// Tab "Anxiety" (AllMeds): "ANXIETY DISORDER MEDICATIONS", reference text 275 in paired lists.
class CAnxietyDisordersDlg : public CPairedListView {
    Q_OBJECT

public:
    explicit CAnxietyDisordersDlg(const ReferenceServices &services = {}, QWidget *parent = nullptr);
};

} // namespace corvane
