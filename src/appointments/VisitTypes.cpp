#include "appointments/VisitTypes.h"

#include <algorithm>

namespace corvane {

namespace {
const char *const kVisitTypes[] = {
    "90801   Diagnostic Evaluation",
    "90804   Individual psychotherapy",
    "90805   Individual psychotherapy and medical evaluation and management",
    "90806   Individual psychotherapy",
    "90807   Counseling & medical evaluation and management",
    "90831   Telephone consult",
    "90847   Family psychotherapy",
    "90853   Group psychotherapy",
    "90862   Medical / Pharmacological Management",
    "99204   Initial Evaluation: Comprehensive",
    "99212   Straightforward follow-up",
    "99213   Low complexity follow-up",
    "99214   Moderate complexity follow-up",
    "99215   Complex follow-up",
};
} // namespace

QStringList VisitTypeEntries()
{
    QStringList entries { QString() };
    for (const char *t : kVisitTypes)
        entries.append(QLatin1String(t));
    std::sort(entries.begin(), entries.end());
    return entries;
}

} // namespace corvane
