/*
 * Reads each outside reference address from section "WebAddresses" of the settings, handing
 * SettingValue a built-in default and returning the value as text.
 */
#include "reference/ReferenceServices.h"

#include "platform/Settings.h"

namespace corvane {

QString MedScapeAddress()
{
    return SettingValue(QStringLiteral("WebAddresses"), QStringLiteral("MedScape"),
        QStringLiteral("https://reference.medscape.com/drugs/psychiatrics"))
        .toString();
}

QString Icd10IndexAddress()
{
    return SettingValue(QStringLiteral("WebAddresses"), QStringLiteral("ICD10Codes"),
        QStringLiteral("https://www.icd10data.com/ICD10CM/Codes"))
        .toString();
}

} // namespace corvane
