#pragma once

#include "reference/ReferenceWidgets.h"

namespace corvane {

// Tab "Anxiety" (CommonMeds): "COMMON ANTI-ANXIETY MEDICATIONS", a built-in table above and reference text 263 below.
class CCommonAnxietyRxDlg : public CTwoListView {
    Q_OBJECT

public:
    explicit CCommonAnxietyRxDlg(const ReferenceServices &services = {}, QWidget *parent = nullptr);
};

} // namespace corvane
