/*
 * Keeps the store, services, margin and spelling session the record screens share. opened moves a
 * screen to the end of the open list, even one already in it, so current() returns the most
 * recently opened one.
 */
#include "patients/PatientScreenServices.h"

#include "patients/PatientScreenLinks.h"

namespace corvane {

PatientScreens::PatientScreens(PatientStore &store, QObject *parent)
    : QObject(parent)
    , store_(store)
    , bottomMargin_(BottomMarginAt(kDefaultBottomMarginPosition))
    , spelling_(BuiltInSpellingLibrary())
{
}

PatientScreens::~PatientScreens() = default;

void PatientScreens::opened(COverView *screen)
{
    open_.removeAll(screen);
    open_.append(screen);
}

void PatientScreens::closed(COverView *screen)
{
    open_.removeAll(screen);
}

} // namespace corvane
