#pragma once

#include "reference/ReferenceWidgets.h"

namespace corvane {

// Tab "Substance Abuse": "SUBSTANCE ABUSE DISORDER MEDICATIONS", reference text 274 in paired lists.
class CSubstanceAbuseDisordersDlg : public CPairedListView {
    Q_OBJECT

public:
    explicit CSubstanceAbuseDisordersDlg(const ReferenceServices &services = {}, QWidget *parent = nullptr);
};

} // namespace corvane
