#pragma once

#include "reference/ReferenceWidgets.h"

namespace corvane {

// Tab "Special": "SPECIAL DISORDER MEDICATIONS", reference text 273 in paired lists.
class CSpecialDisordersDlg : public CPairedListView {
    Q_OBJECT

public:
    explicit CSpecialDisordersDlg(const ReferenceServices &services = {}, QWidget *parent = nullptr);
};

} // namespace corvane
