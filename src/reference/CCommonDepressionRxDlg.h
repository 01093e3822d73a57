#pragma once

#include "reference/ReferenceWidgets.h"

namespace corvane {

// Tab "Mood 1": "COMMON ANTI-DEPRESSANT MEDICATIONS (1)", a built-in table above and reference text 261 below.
class CCommonDepressionRxDlg : public CTwoListView {
    Q_OBJECT

public:
    explicit CCommonDepressionRxDlg(const ReferenceServices &services = {}, QWidget *parent = nullptr);
};

} // namespace corvane
