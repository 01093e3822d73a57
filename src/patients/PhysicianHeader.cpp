/*
 * Builds the header text printed above formatted notes from six values, starting from a built-in
 * sample and overlaying the practice's header file line by line. value(index) maps positions 0 to
 * 5 onto the fields in file line order, which lets reading, writing and the setup dialog loop over
 * the values by number. BuildPhysicianHeader puts kSampleHeaderMark in front while the name is
 * still the sample's.
 */
#include "patients/PhysicianHeader.h"

#include "patients/HeaderFile.h"

namespace corvane {

QString &PhysicianHeader::value(int index)
{
    // Position 0 is the name, then organization, the two address lines, telephone and fax at 5;
    // this is the file's line order. index must lie between 0 and kValueCount - 1; it is not
    // checked.
    QString *values[kValueCount] = { &name, &organization, &address1, &address2, &telephone, &fax };
    return *values[index];
}

const QString &PhysicianHeader::value(int index) const
{
    // The const overload reuses the other one through const_cast and only reads the value it
    // returns.
    return const_cast<PhysicianHeader *>(this)->value(index);
}

PhysicianHeader SamplePhysicianHeader()
{
    PhysicianHeader h;
    h.name = QStringLiteral("Margaret A. Linden, M.D., Ph.D.");
    h.organization = QStringLiteral("Riverside Behavioral Health Hospital");
    h.address1 = QStringLiteral("2150 Harbor View Drive, Suite 310");
    h.address2 = QStringLiteral("Portland, OR 97201");
    h.telephone = QStringLiteral("(503) 555-0147");
    h.fax = QStringLiteral("(503) 555-0148");
    return h;
}

bool IsSamplePhysicianHeader(const PhysicianHeader &header)
{
    // Only the name is compared, and the practice's name is trimmed first, so the sample name
    // typed with blanks around it still counts as the sample.
    return header.name.trimmed() == SamplePhysicianHeader().name;
}

bool ReadPhysicianHeaderFile(PhysicianHeader *header)
{
    QStringList lines;
    if (!ReadHeaderLines(QLatin1String(kPhysicianHeaderFileName), &lines))
        return false;
    // Lines past the sixth are ignored; a file with two lines sets the name and the organization
    // only.
    for (int i = 0; i < PhysicianHeader::kValueCount && i < lines.size(); ++i)
        header->value(i) = lines.at(i);
    return true;
}

bool WritePhysicianHeaderFile(const PhysicianHeader &header, QString *error)
{
    QStringList values;
    for (int i = 0; i < PhysicianHeader::kValueCount; ++i)
        values.append(header.value(i));
    return WriteHeaderLines(QLatin1String(kPhysicianHeaderFileName), values, error);
}

QString ComposePhysicianHeader(const PhysicianHeader &h)
{
    // Without organization and fax the text is a line feed, then the name, both address lines and
    // "Telephone: " with the number, each ending in a line feed.
    QString text = QStringLiteral("\n") + h.name + u'\n';
    if (!h.organization.isEmpty())
        text += h.organization + u'\n';
    text += h.address1 + u'\n' + h.address2;
    text += QStringLiteral("\nTelephone: ") + h.telephone;
    if (!h.fax.isEmpty())
        text += QStringLiteral("\nFax: ") + h.fax;
    return text + u'\n';
}

QString BuildPhysicianHeader()
{
    PhysicianHeader header = SamplePhysicianHeader();
    // The read's result is ignored: without a file the sample values stay and the mark is added.
    ReadPhysicianHeaderFile(&header);
    const QString text = ComposePhysicianHeader(header);
    if (!IsSamplePhysicianHeader(header))
        return text;
    // Pages printed with the placeholder must not pass for the practice's.
    return QStringLiteral("\n") + QLatin1String(kSampleHeaderMark) + text;
}

QString PhysicianHeaderProblem(const PhysicianHeader &h)
{
    // Checked in value order, so only the first empty required value is reported; values are not
    // trimmed, so one holding only blanks passes.
    if (h.name.isEmpty())
        return QStringLiteral("Please enter the physician's name.");
    if (h.address1.isEmpty())
        return QStringLiteral("Please enter the physician's street address.");
    if (h.address2.isEmpty())
        return QStringLiteral("Please enter the physician's city, state, and zip code.");
    if (h.telephone.isEmpty())
        return QStringLiteral("Please enter the physician's telephone number.");
    return QString();
}

} // namespace corvane
