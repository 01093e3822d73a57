#pragma once

#include "reference/ReferenceWidgets.h"

namespace corvane {

// Tab "Stimulants": "COMMON STIMULANT MEDICATIONS", reference text 265 in paired lists.
class CommonStimulantsRxDlg : public CPairedListView {
    Q_OBJECT

public:
    explicit CommonStimulantsRxDlg(const ReferenceServices &services = {}, QWidget *parent = nullptr);
};

} // namespace corvane
