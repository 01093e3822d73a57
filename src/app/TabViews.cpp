#include "app/TabViews.h"

#include "app/CChoiceDlg.h"
#include "app/ReferenceViewServices.h"
#include "app/TabTable.h"
#include "billing/CBillingDSMCodesDlg.h"
#include "billing/CBillingPrimaryCareDlg.h"
#include "reference/CABCDlg.h"
#include "reference/CAnxietyDisordersDlg.h"
#include "reference/CCategory4Dlg.h"
#include "reference/CCategoryDlg.h"
#include "reference/CCodeDlg.h"
#include "reference/CCognitiveDisordersDlg.h"
#include "reference/CCommonAnxietyRxDlg.h"
#include "reference/CCommonDepression2RxDlg.h"
#include "reference/CCommonDepressionRxDlg.h"
#include "reference/CCommonPainRxDlg.h"
#include "reference/CCommonPsychosisRxDlg.h"
#include "reference/CConditionsDisordersDlg.h"
#include "reference/CMoodDisordersDlg.h"
#include "reference/CNameDlg.h"
#include "reference/CPainMedicationsDlg.h"
#include "reference/CPsychoticDisordersDlg.h"
#include "reference/CSpecialDisordersDlg.h"
#include "reference/CSubstanceAbuseDisordersDlg.h"
#include "reference/CommonStabilizersRxDlg.h"
#include "reference/CommonStimulantsRxDlg.h"

#include <array>
#include <type_traits>

namespace corvane {

namespace {
template <typename View> QWidget *Make(QWidget *parent)
{
    // Views that reach the web view or the clipboard get the main window's
    // services.
    if constexpr (std::is_constructible_v<View, const ReferenceServices &, QWidget *>)
        return new View(MainWindowReferenceServices(), parent);
    else
        return new View(parent);
}

using Factory = QWidget *(*)(QWidget *);

// One factory per row of the tab table, in the same order.
const std::array<Factory, kTabCount> kFactories = {
    &Make<CCommonAnxietyRxDlg>,
    &Make<CCommonDepressionRxDlg>,
    &Make<CCommonDepression2RxDlg>,
    &Make<CCommonPsychosisRxDlg>,
    &Make<CommonStabilizersRxDlg>,
    &Make<CommonStimulantsRxDlg>,
    &Make<CCommonPainRxDlg>,
    &Make<CMoodDisordersDlg>,
    &Make<CAnxietyDisordersDlg>,
    &Make<CPsychoticDisordersDlg>,
    &Make<CCognitiveDisordersDlg>,
    &Make<CSubstanceAbuseDisordersDlg>,
    &Make<CSpecialDisordersDlg>,
    &Make<CPainMedicationsDlg>,
    &Make<CBillingPrimaryCareDlg>,
    &Make<CBillingDSMCodesDlg>,
    &Make<CABCDlg>,
    &Make<CCategory4Dlg>,
    &Make<CCategoryDlg>,
    &Make<CCodeDlg>,
    &Make<CNameDlg>,
    &Make<CChoiceDlg>,
    &Make<CConditionsDisordersDlg>,
};
} // namespace

QWidget *CreateTabView(int index, QWidget *parent)
{
    if (index < 0 || index >= kTabCount)
        return nullptr;
    return kFactories[std::size_t(index)](parent);
}

} // namespace corvane
