/*
 * Names the patient record screen's controls for screen readers. Labelled controls are named from
 * the shared label table, collecting any that are not found; the note, photo and ID get fixed
 * names and are never reported.
 */
#include "patients/OverViewNames.h"

#include <QWidget>

#include <iterator>

namespace corvane {

QStringList NameOverViewControls(QWidget *screen)
{
    QStringList missing = NameControlsByLabels(screen, std::begin(kOverViewFields), std::end(kOverViewFields));
    missing << NameControlsByLabels(screen, { kOverViewChartEntryList, kOverViewTodayPicker, kOverViewMarginList });
    NameControl(screen, "noteEdit", QStringLiteral("Note"));
    NameControl(screen, "photoBox", QStringLiteral("Photo"));
    NameControl(screen, "idLabel", QStringLiteral("ID"));
    return missing;
}

} // namespace corvane
