#pragma once

#include <QString>

namespace corvane {

inline constexpr const char *kPhysicianHeaderFileName = "CustomPhysicianHeader.txt";

// The header printed above every formatted note: who wrote it and where the
// practice can be reached.
struct PhysicianHeader {
    QString name;
    QString organization;
    QString address1;
    QString address2;
    QString telephone;
    QString fax;

    static constexpr int kValueCount = 6;
    QString &value(int index);
    const QString &value(int index) const;
};

// The header a practice sees until it has written its own.
PhysicianHeader SamplePhysicianHeader();

// The line printed above a header that is still the sample.
inline constexpr const char *kSampleHeaderMark = "SAMPLE HEADER - not this practice's; enter your own header";

// Whether a header is still the shipped sample: it names the sample's
// physician (the practice has not entered its own name, whatever else it
// changed).
bool IsSamplePhysicianHeader(const PhysicianHeader &header);

// Overlays the values of "CustomPhysicianHeader.txt" (its first six lines,
// by position) on `header`; lines that are missing leave the value as it
// was. False when the file does not exist.
bool ReadPhysicianHeaderFile(PhysicianHeader *header);

// Writes the six values to "CustomPhysicianHeader.txt"; false (the reason
// in `error`) when the file cannot be written.
bool WritePhysicianHeaderFile(const PhysicianHeader &header, QString *error);

// The header text: a line feed, the name, the organization (when not
// empty), the two address lines, "Telephone: " and the fax (when not empty),
// each on its own line, and a final line feed.
QString ComposePhysicianHeader(const PhysicianHeader &header);

// The header text from the sample overlaid with the practice's file; a
// header that is still the sample starts with kSampleHeaderMark.
QString BuildPhysicianHeader();

// The first value the header dialog refuses, as its message; empty when the
// values can be kept. The organization and the fax may stay empty because
// the header leaves them out.
QString PhysicianHeaderProblem(const PhysicianHeader &header);

} // namespace corvane
