#pragma once

#include <QStringList>

namespace corvane {

// The Type list of the appointment dialogs: the empty entry, then the visit
// types sorted, each a five-digit procedure code, three spaces and a
// description.
QStringList VisitTypeEntries();

} // namespace corvane
