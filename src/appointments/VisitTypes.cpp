/*
 * Supplies the entries of the appointment dialogs' Type list from a fixed table of visit type
 * texts. An empty entry stands for no type.
 */
#include "appointments/VisitTypes.h"

#include <algorithm>

namespace corvane {

namespace {
// The current psychiatry codes (the superbill's built-in fee schedule has
// their full descriptors). Appointments stored with older codes keep their
// type text as stored.
const char *const kVisitTypes[] = {
    "90791   Psychiatric diagnostic evaluation",
    "90792   Psychiatric diagnostic evaluation with medical services",
    "90832   Psychotherapy, 30 min",
    "90834   Psychotherapy, 45 min",
    "90837   Psychotherapy, 60 min",
    "90833   Psychotherapy, 30 min, with an E/M visit",
    "90836   Psychotherapy, 45 min, with an E/M visit",
    "90838   Psychotherapy, 60 min, with an E/M visit",
    "90839   Psychotherapy for crisis, first 60 min",
    "90846   Family psychotherapy without the patient",
    "90847   Family psychotherapy with the patient",
    "90853   Group psychotherapy",
    "99202   New patient visit, straightforward",
    "99203   New patient visit, low complexity",
    "99204   New patient visit, moderate complexity",
    "99205   New patient visit, high complexity",
    "99212   Follow-up, straightforward",
    "99213   Follow-up, low complexity",
    "99214   Follow-up, moderate complexity",
    "99215   Follow-up, high complexity",
    "98014   Telephone visit, established patient",
};
} // namespace

QStringList VisitTypeEntries()
{
    // The empty entry is added before sorting. An empty string sorts before any other text, so it
    // stays at the top.
    QStringList entries { QString() };
    for (const char *t : kVisitTypes)
        entries.append(QLatin1String(t));
    // Sorting by text orders the entries by their leading code, since each code here has five
    // digits. The table's own order is not kept: 90833 ends up before 90834 although it is listed
    // after it.
    std::sort(entries.begin(), entries.end());
    return entries;
}

} // namespace corvane
