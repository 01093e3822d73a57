#pragma once

#include "reference/ReferenceWidgets.h"

namespace corvane {

// Tab "Psychosis" (AllMeds): "PSYCHOTIC DISORDER MEDICATIONS", reference text 273 in paired lists.
class CPsychoticDisordersDlg : public CPairedListView {
    Q_OBJECT

public:
    explicit CPsychoticDisordersDlg(const ReferenceServices &services = {}, QWidget *parent = nullptr);
};

} // namespace corvane
