/*
 * Keeps the provider's eight-line invoice header: a built-in placeholder, the dialog labels in
 * line order, and loading and saving of the header file in the data folder. Loading falls back to
 * the placeholder instead of failing. Saving first converts the lines to bytes, which can fail,
 * and only then writes the file.
 */
#include "billing/BillingHeader.h"

#include "platform/DataFolder.h"
#include "platform/Windows1252.h"
#include "storage/HeaderLines.h"
#include "storage/SafeSave.h"
#include "storage/TaggedRecordFile.h"

#include <QFile>

namespace corvane {

BillingHeader BillingHeader::Sample()
{
    BillingHeader h;
    h.lines = { QStringLiteral("Jordan A. Ellery, MD, PhD"), QStringLiteral("Riverside Mental Health Services"),
        QStringLiteral("1200 Harbor Avenue, Suite 300"), QStringLiteral("Springfield, IL 62701"),
        QStringLiteral("(217) 555-0142"), QStringLiteral("PS4821"), QStringLiteral("123-45-6789"),
        QStringLiteral("1234567893") };
    return h;
}

QStringList BillingHeaderDialogLabels()
{
    // The labels follow the BillingHeader::Line order, so label i names lines[i]; both lists must
    // change together.
    return { QStringLiteral("Name:"), QStringLiteral("Organization:"), QStringLiteral("Street Address:"),
        QStringLiteral("City, State, Zip:"), QStringLiteral("Telephone:"), QStringLiteral("State License Number:"),
        QStringLiteral("Tax ID Number:"), QStringLiteral("NPI Number:") };
}

BillingHeader ParseBillingHeader(const QByteArray &bytes)
{
    BillingHeader h;
    // The fixed array gives ReadHeaderLines exactly LineCount slots, in Line order, to fill.
    ReadHeaderLines(bytes, h.lines.data(), BillingHeader::LineCount);
    return h;
}

BillingHeader LoadBillingHeader()
{
    QFile file(GetDataFilePath(QLatin1String(kBillingHeaderFileName)));
    if (!file.open(QIODevice::ReadOnly))
        return BillingHeader::Sample();
    return ParseBillingHeader(file.readAll());
}

bool SaveBillingHeader(const BillingHeader &header, QString *error)
{
    QByteArray bytes;
    // The conversion runs before the file is touched, so a line that cannot be stored returns here
    // and leaves the old file in place.
    if (!HeaderLinesBytes(header.lines.data(), BillingHeader::LineCount, "\r\n", &bytes, error))
        return false;
    return SaveFileSafely(GetDataFilePath(QLatin1String(kBillingHeaderFileName)), bytes, error);
}

} // namespace corvane
