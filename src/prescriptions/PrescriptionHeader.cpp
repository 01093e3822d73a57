/*
 * Reads, writes and checks the prescriber's seven-line header kept in the data folder. Loading
 * parses the file's bytes into the header's fixed array of lines and falls back to the sample
 * header when the file cannot be opened. Saving first turns the lines into bytes and writes only
 * when that succeeds, so a line that cannot be stored leaves the file on disk untouched.
 * SaveNewHeader puts a check on the DEA line in front of that save.
 */
#include "prescriptions/PrescriptionHeader.h"

#include "platform/DataFolder.h"
#include "platform/Windows1252.h"
#include "storage/HeaderLines.h"
#include "storage/SafeSave.h"
#include "storage/TaggedRecordFile.h"

#include <QFile>

namespace corvane {

PrescriptionHeader PrescriptionHeader::Sample()
{
    PrescriptionHeader h;
    h.lines = { QStringLiteral("DEA # AE1234563"), QStringLiteral("License # G 54321"),
        QStringLiteral("JORDAN A. ELLERY, MD, PhD"), QStringLiteral("1200 Harbor Avenue, Suite 300"),
        QStringLiteral("Springfield, IL 62701"), QStringLiteral("Telephone: (217) 555-0142"),
        QStringLiteral("Fax: (217) 555-0143") };
    return h;
}

PrescriptionHeader ParsePrescriptionHeader(const QByteArray &bytes)
{
    PrescriptionHeader h;
    // The array's fixed count of seven is passed as the limit, so extra lines in the file are not
    // read into the header.
    ReadHeaderLines(bytes, h.lines.data(), PrescriptionHeader::LineCount);
    return h;
}

QByteArray PrescriptionHeaderBytes(const PrescriptionHeader &header, QString *error)
{
    QByteArray bytes;
    // Each line is ended by CR LF; on failure a null byte array is returned, which callers test
    // for.
    if (!HeaderLinesBytes(header.lines.data(), PrescriptionHeader::LineCount, "\r\n", &bytes, error))
        return QByteArray();
    return bytes;
}

PrescriptionHeader LoadPrescriptionHeader()
{
    QFile file(GetDataFilePath(QLatin1String(kPrescriptionHeaderFileName)));
    if (!file.open(QIODevice::ReadOnly))
        return PrescriptionHeader::Sample();
    return ParsePrescriptionHeader(file.readAll());
}

bool SavePrescriptionHeader(const PrescriptionHeader &header, QString *error)
{
    const QByteArray bytes = PrescriptionHeaderBytes(header, error);
    // Failure is marked by a null array, not an empty one: a header of seven empty lines still
    // gives seven CR LFs.
    if (bytes.isNull())
        return false;
    return SaveFileSafely(GetDataFilePath(QLatin1String(kPrescriptionHeaderFileName)), bytes, error);
}

QString FillOutAllFieldsMessage()
{
    return QStringLiteral("Please fill out all of the fields.");
}

bool SaveNewHeader(const PrescriptionHeader &pending, QString *error)
{
    // Only the DEA line is checked; any other line may be saved empty.
    if (pending.line(PrescriptionHeader::Dea).isEmpty()) {
        if (error)
            *error = FillOutAllFieldsMessage();
        return false;
    }
    return SavePrescriptionHeader(pending, error);
}

} // namespace corvane
