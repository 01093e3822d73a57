#include "prescriptions/PrescriptionHeader.h"

#include "platform/DataFolder.h"
#include "platform/Windows1252.h"
#include "storage/SafeSave.h"
#include "storage/TaggedRecordFile.h"

#include <QFile>

namespace corvane {

PrescriptionHeader PrescriptionHeader::Sample()
{
    PrescriptionHeader h;
    h.lines = {QStringLiteral("DEA # AE1234563"),
               QStringLiteral("License # G 54321"),
               QStringLiteral("JORDAN A. ELLERY, MD, PhD"),
               QStringLiteral("1200 Harbor Avenue, Suite 300"),
               QStringLiteral("Springfield, IL 62701"),
               QStringLiteral("Telephone: (217) 555-0142"),
               QStringLiteral("Fax: (217) 555-0143")};
    return h;
}

PrescriptionHeader ParsePrescriptionHeader(const QByteArray &bytes)
{
    PrescriptionHeader h;
    qsizetype pos = 0;
    for (int i = 0; i < PrescriptionHeader::LineCount && pos < bytes.size(); ++i) {
        qsizetype end = bytes.indexOf('\n', pos);
        if (end < 0)
            end = bytes.size();
        qsizetype stop = end;
        if (stop > pos && bytes.at(stop - 1) == '\r')
            --stop;
        h.lines[size_t(i)] = DecodeWindows1252(bytes.mid(pos, stop - pos));
        pos = end + 1;
    }
    return h;
}

QByteArray PrescriptionHeaderBytes(const PrescriptionHeader &header, QString *error)
{
    QByteArray bytes;
    QString unstorable;
    for (const QString &line : header.lines) {
        QString flat = line;
        flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (!AppendWindows1252(bytes, flat))
            unstorable += UnstorableCharacters(flat);
        bytes.append("\r\n");
    }
    if (!unstorable.isEmpty()) {
        if (error)
            *error = UnstorableTextMessage(unstorable);
        return QByteArray();
    }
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
    if (pending.line(PrescriptionHeader::Dea).isEmpty()) {
        if (error)
            *error = FillOutAllFieldsMessage();
        return false;
    }
    return SavePrescriptionHeader(pending, error);
}

PrescriptionHeader &CurrentPrescriptionHeader()
{
    static PrescriptionHeader header = PrescriptionHeader::Sample();
    return header;
}

PrescriptionHeader &PendingPrescriptionHeader()
{
    static PrescriptionHeader header;
    return header;
}

} // namespace corvane
