#pragma once

#include "reference/ReferenceWidgets.h"

namespace corvane {

// Tab "Mood" (AllMeds): "MOOD DISORDER MEDICATIONS", reference text 272 in paired lists.
class CMoodDisordersDlg : public CPairedListView {
    Q_OBJECT

public:
    explicit CMoodDisordersDlg(const ReferenceServices &services = {}, QWidget *parent = nullptr);
};

} // namespace corvane
