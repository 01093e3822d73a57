/*
 * Resolves the screen's web addresses from the "WebAddresses" settings, falling back to built-in
 * defaults, and appends an encoded drug name for the search pages. Also supplies the bottom margin
 * choices and their values.
 */
#include "patients/PatientScreenLinks.h"

#include "platform/Settings.h"

#include <QUrl>

namespace corvane {

namespace {
struct DefaultAddress {
    const char *key;
    const char *address;
};

const DefaultAddress kDefaults[] = {
    { "DrugInteractions", "https://reference.medscape.com/drug-interactionchecker" },
    { "DrugWarningsSearch", "https://search.yahoo.com/search" },
    { "MedlinePlusSearch", "https://vsearch.nlm.nih.gov/vivisimo/cgi-bin/query-meta?v%3Aproject=medlineplus&" },
    { "ICD9Codes", "http://www.icd9data.com/" },
    { "ICD10Codes", "https://www.icd10data.com/ICD10CM/Codes" },
};

// A drug name goes into a query: blanks become "+", everything else that
// could end or change the query is escaped.
QString queryText(const QString &text)
{
    // Blanks are excluded from percent-encoding so they survive to become "+": " beta blocker"
    // gives "beta+blocker", and "a&b" gives "a%26b".
    return QString::fromLatin1(QUrl::toPercentEncoding(text.trimmed(), " ")).replace(u' ', u'+');
}
} // namespace

QString PatientScreenAddress(const QString &key)
{
    // A setting that is missing or only blanks falls back to the built-in default; a key with
    // neither gives an empty string.
    const QString configured = SettingValue(QStringLiteral("WebAddresses"), key, QString()).toString().trimmed();
    if (!configured.isEmpty())
        return configured;
    for (const DefaultAddress &d : kDefaults) {
        if (key == QLatin1String(d.key))
            return QString::fromLatin1(d.address);
    }
    return QString();
}

QString DrugInteractionsAddress()
{
    return PatientScreenAddress(QStringLiteral("DrugInteractions"));
}

QString DrugWarningsAddress(const QString &drugName)
{
    return PatientScreenAddress(QStringLiteral("DrugWarningsSearch")) + QStringLiteral("?p=drug+warning")
        + queryText(drugName) + QStringLiteral("&ei=UTF-8&fr=moz35");
}

QString PatientEducationAddress(const QString &drugName)
{
    return PatientScreenAddress(QStringLiteral("MedlinePlusSearch")) + QStringLiteral("query=") + queryText(drugName);
}

QString Icd9CodesAddress()
{
    return PatientScreenAddress(QStringLiteral("ICD9Codes"));
}

QString Icd10CodesAddress()
{
    return PatientScreenAddress(QStringLiteral("ICD10Codes"));
}

QStringList BottomMarginChoices()
{
    QStringList out;
    // Ten positions, from 0.75 up to 0.75 + 0.25 * 9 = 3.00, each written in the form "0.75".
    for (int i = 0; i < 10; ++i)
        out.append(QString::asprintf("%4.2f", BottomMarginAt(i)));
    return out;
}

double BottomMarginAt(int position)
{
    // There is no range check: position 2 gives 1.25, and any integer maps onto the same line.
    return 0.75 + 0.25 * position;
}

} // namespace corvane
