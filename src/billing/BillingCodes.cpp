/*
 * Holds the built-in fee schedule and the crosswalk of retired procedure codes, and turns a stored
 * code into the note shown beside it. BuiltInFeeSchedule builds fresh BillingCharge values from a
 * static table on each call. RetiredBillingCodes hands out one static list, built on first use.
 * RetiredCodeNote searches that list. Callers may edit the fee schedule they get without affecting
 * later calls, while the retired list is shared and read-only.
 */
#include "billing/BillingCodes.h"

namespace corvane {

// Kept long: the built-in fee schedule is one table.
QList<BillingCharge> BuiltInFeeSchedule()
{
    // Service texts follow the current code descriptors; the minutes are the
    // ranges a code covers when it is chosen by time. The add-on codes are
    // billed with an E/M code of the same visit.
    static const char *const rows[][3] = {
        { "90791", "Psychiatric diagnostic evaluation, no medical services", "$175.00" },
        { "90792", "Psychiatric diagnostic evaluation with medical services", "$195.00" },
        { "90832", "Psychotherapy, 30 min (16-37 min)", "$80.00" },
        { "90834", "Psychotherapy, 45 min (38-52 min)", "$105.00" },
        { "90837", "Psychotherapy, 60 min (53 min or more)", "$150.00" },
        { "90833", "Psychotherapy with an E/M visit (add-on), 30 min (16-37 min)", "$70.00" },
        { "90836", "Psychotherapy with an E/M visit (add-on), 45 min (38-52 min)", "$90.00" },
        { "90838", "Psychotherapy with an E/M visit (add-on), 60 min (53 min or more)", "$120.00" },
        { "90785", "Interactive complexity (add-on)", "$15.00" },
        { "90839", "Psychotherapy for crisis, first 60 min (30-74 min)", "$145.00" },
        { "90840", "Psychotherapy for crisis, each added 30 min (add-on)", "$70.00" },
        { "90846", "Family psychotherapy without the patient present, 50 min", "$100.00" },
        { "90847", "Family psychotherapy with the patient present, 50 min", "$105.00" },
        { "90853", "Group psychotherapy (other than of a multiple-family group)", "$30.00" },
        { "99202", "Office visit, new patient, straightforward decision making (15 min)", "$75.00" },
        { "99203", "Office visit, new patient, low-complexity decision making (30 min)", "$110.00" },
        { "99204", "Office visit, new patient, moderate-complexity decision making (45 min)", "$165.00" },
        { "99205", "Office visit, new patient, high-complexity decision making (60 min)", "$215.00" },
        { "99212", "Office visit, established patient, straightforward decision making (10 min)", "$60.00" },
        { "99213", "Office visit, established patient, low-complexity decision making (20 min)", "$90.00" },
        { "99214", "Office visit, established patient, moderate-complexity decision making (30 min)", "$130.00" },
        { "99215", "Office visit, established patient, high-complexity decision making (40 min)", "$180.00" },
        { "98014", "Audio-only (telephone) visit, established patient, moderate decision making (30 min)", "$125.00" },
    };
    // Each row becomes a BillingCharge of code, service and fee text, in table order. The fee is
    // passed on as display text with its dollar sign, not as a number.
    QList<BillingCharge> out;
    for (const auto &r : rows)
        out.append({ QLatin1String(r[0]), QLatin1String(r[1]), QLatin1String(r[2]) });
    return out;
}

// Kept long: the crosswalk of the retired codes is one table.
const QList<RetiredBillingCode> &RetiredBillingCodes()
{
    // The 2013 rows are the practice's crosswalk of 2012 to 2013 codes.
    static const QList<RetiredBillingCode> codes = {
        { "90801", "2013", "90791, or 90792 with medical services" },
        { "90802", "2013", "90791 or 90792, + 90785" },
        { "90804", "2013", "90832" },
        { "90805", "2013", "E/M + 90833" },
        { "90806", "2013", "90834" },
        { "90807", "2013", "E/M + 90836" },
        { "90808", "2013", "90837" },
        { "90809", "2013", "E/M + 90838" },
        { "90810", "2013", "90832 + 90785" },
        { "90811", "2013", "E/M + 90833 + 90785" },
        { "90812", "2013", "90834 + 90785" },
        { "90813", "2013", "E/M + 90836 + 90785" },
        { "90814", "2013", "90837 + 90785" },
        { "90815", "2013", "E/M + 90838 + 90785" },
        { "90816", "2013", "90832" },
        { "90817", "2013", "E/M + 90833" },
        { "90818", "2013", "90834" },
        { "90819", "2013", "E/M + 90836" },
        { "90821", "2013", "90837" },
        { "90822", "2013", "E/M + 90838" },
        { "90823", "2013", "90832 + 90785" },
        { "90824", "2013", "E/M + 90833 + 90785" },
        { "90826", "2013", "90834 + 90785" },
        { "90827", "2013", "E/M + 90836 + 90785" },
        { "90828", "2013", "90837 + 90785" },
        { "90829", "2013", "E/M + 90838 + 90785" },
        { "90857", "2013", "90853 + 90785" },
        { "90862", "2013", "an E/M code, or 90863 with psychotherapy" },
        { "99201", "2021", "99202" },
        { "99441", "2025", "98012 to 98015" },
        { "99442", "2025", "98012 to 98015" },
        { "99443", "2025", "98012 to 98015" },
    };
    // The list is a function-local static, so it is built once, with initialization that is
    // thread-safe under C++11. The returned reference stays valid for the life of the program, and
    // every caller sees the same rows.
    return codes;
}

// This is the only place a code's retirement is looked up for display, so a new retired code needs
// just a new row in the list above.
QString RetiredCodeNote(const QString &code)
{
    // The code is trimmed first, so a stored " 90806 " still matches. Apart from that, the
    // comparison is exact and case-sensitive.
    const QString key = code.trimmed();
    // Offered by older versions of this program, but never a procedure code.
    if (key == QLatin1String("90831"))
        return QStringLiteral("Not a CPT code: for a telephone visit now 98012 to 98015");
    // A linear search in list order; the first matching row wins. Its until and replacement texts
    // fill the two placeholders in that order, so 90804 gives a note ending "now 90832".
    for (const RetiredBillingCode &r : RetiredBillingCodes()) {
        if (key == QLatin1String(r.code))
            return QStringLiteral("Retired %1: now %2").arg(QLatin1String(r.until), QLatin1String(r.replacement));
    }
    // Any code not in the list, including an empty or blank one, gets an empty note. The header
    // treats an empty note as a current code.
    return QString();
}

} // namespace corvane
