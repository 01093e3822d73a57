/*
 * Gives the five custom-header values index access and moves them to and from the header file
 * through ReadHeaderLines and WriteHeaderLines. The index order, from name to telephone, is the
 * line order in the file and also picks the message CustomHeaderProblem returns.
 */
#include "patients/CustomHeader.h"

#include "patients/HeaderFile.h"

namespace corvane {

QString &CustomHeader::value(int index)
{
    // The table's order fixes the file's line order and the message order below. index must lie
    // from 0 to kValueCount - 1.
    QString *values[kValueCount] = { &name, &organization, &streetAddress, &cityStateZip, &telephone };
    return *values[index];
}

const QString &CustomHeader::value(int index) const
{
    // Const is cast away only to reach the shared table; this overload never writes through the
    // reference.
    return const_cast<CustomHeader *>(this)->value(index);
}

CustomHeader ReadCustomHeaderFile()
{
    CustomHeader header;
    QStringList lines;
    ReadHeaderLines(QLatin1String(kCustomHeaderFileName), &lines);
    // Extra lines are ignored and missing ones leave their values empty, so a short or absent file
    // yields blank fields.
    for (int i = 0; i < CustomHeader::kValueCount && i < lines.size(); ++i)
        header.value(i) = lines.at(i);
    return header;
}

bool WriteCustomHeaderFile(const CustomHeader &header, QString *error)
{
    QStringList values;
    for (int i = 0; i < CustomHeader::kValueCount; ++i)
        values.append(header.value(i));
    return WriteHeaderLines(QLatin1String(kCustomHeaderFileName), values, error);
}

QString CustomHeaderProblem(const CustomHeader &header)
{
    static const char *const kMessages[CustomHeader::kValueCount] = {
        "Please enter the physician's name.",
        "Please enter the physician's organization.",
        "Please enter the physician's street address.",
        "Please enter the physician's city, state, and zip code.",
        "Please enter the physician's telephone number.",
    };
    // Returns on the first empty value, so the user is told about one field at a time, in field
    // order.
    for (int i = 0; i < CustomHeader::kValueCount; ++i) {
        if (header.value(i).isEmpty())
            return QString::fromLatin1(kMessages[i]);
    }
    return QString();
}

} // namespace corvane
