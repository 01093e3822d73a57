#pragma once

#include "reference/ReferenceWidgets.h"

namespace corvane {

// Tab "Pain" (CommonMeds): "COMMON PAIN MEDICATIONS", a built-in table above and reference text 297 below.
class CCommonPainRxDlg : public CTwoListView {
    Q_OBJECT

public:
    explicit CCommonPainRxDlg(const ReferenceServices &services = {}, QWidget *parent = nullptr);
};

} // namespace corvane
