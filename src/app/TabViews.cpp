/*
 * Turns a tab number into a new view: the tab table gives the view class name, which is matched
 * against the meta-object names of a fixed list of view kinds to pick a factory. Each factory is a
 * Make instantiation that chooses at compile time which of three constructors the view type
 * offers, so a view takes the dispatcher, the reference services or only the parent.
 */
#include "app/TabViews.h"

#include "app/CChoiceDlg.h"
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
#include "reference/ReferenceServices.h"

#include <QLatin1String>
#include <QMetaObject>

#include <type_traits>

namespace corvane {

namespace {
// The dispatcher constructor is tried first, so a view offering both it and the services
// constructor gets the dispatcher.
template <typename View> QWidget *Make(const ReferenceServices &services, CommandDispatcher *commands, QWidget *parent)
{
    // Views that reach the web view or the clipboard get the main window's
    // services; the home panel gets its commands.
    if constexpr (std::is_constructible_v<View, CommandDispatcher *, QWidget *>)
        return new View(commands, parent);
    else if constexpr (std::is_constructible_v<View, const ReferenceServices &, QWidget *>)
        return new View(services, parent);
    else
        return new View(parent);
}

using Factory = QWidget *(*)(const ReferenceServices &, CommandDispatcher *, QWidget *);

struct ViewMaker {
    const QMetaObject *meta;
    Factory make;
};

// Pairs a view's meta-object, whose class name the lookup compares, with its factory.
template <typename View> constexpr ViewMaker MakerOf()
{
    return { &View::staticMetaObject, &Make<View> };
}

// Every view a tab can show. The tab table names the view of each tab; this
// list only says how each kind of view is made, in no particular order.
const ViewMaker kViewMakers[] = {
    MakerOf<CABCDlg>(),
    MakerOf<CAnxietyDisordersDlg>(),
    MakerOf<CBillingDSMCodesDlg>(),
    MakerOf<CBillingPrimaryCareDlg>(),
    MakerOf<CCategory4Dlg>(),
    MakerOf<CCategoryDlg>(),
    MakerOf<CChoiceDlg>(),
    MakerOf<CCodeDlg>(),
    MakerOf<CCognitiveDisordersDlg>(),
    MakerOf<CCommonAnxietyRxDlg>(),
    MakerOf<CCommonDepression2RxDlg>(),
    MakerOf<CCommonDepressionRxDlg>(),
    MakerOf<CCommonPainRxDlg>(),
    MakerOf<CCommonPsychosisRxDlg>(),
    MakerOf<CConditionsDisordersDlg>(),
    MakerOf<CMoodDisordersDlg>(),
    MakerOf<CNameDlg>(),
    MakerOf<CPainMedicationsDlg>(),
    MakerOf<CPsychoticDisordersDlg>(),
    MakerOf<CSpecialDisordersDlg>(),
    MakerOf<CSubstanceAbuseDisordersDlg>(),
    MakerOf<CommonStabilizersRxDlg>(),
    MakerOf<CommonStimulantsRxDlg>(),
};

// Returns the first maker whose name matches, or null when none does.
Factory FactoryFor(const char *viewClass)
{
    const QLatin1String wanted(viewClass);
    for (const ViewMaker &maker : kViewMakers) {
        // The meta-object's name carries the namespace; the table's does not.
        const QLatin1String name(maker.meta->className());
        // A bare match or a match right after "::" is accepted: "corvane::CABCDlg" matches
        // "CABCDlg", while "corvane::CCategoryDlg" does not match "CategoryDlg" because what is
        // left, "corvane::C", does not end with "::".
        if (name == wanted || (name.endsWith(wanted) && name.chopped(wanted.size()).endsWith(QLatin1String("::"))))
            return maker.make;
    }
    return nullptr;
}
} // namespace

QWidget *CreateTabView(int index, const ReferenceServices &services, CommandDispatcher *commands, QWidget *parent)
{
    // The bounds check keeps the index inside kTabTable before the row is read.
    if (index < 0 || index >= kTabCount)
        return nullptr;
    const Factory make = FactoryFor(kTabTable[std::size_t(index)].viewClass);
    // A view class without a maker gives null rather than a widget.
    return make ? make(services, commands, parent) : nullptr;
}

} // namespace corvane
