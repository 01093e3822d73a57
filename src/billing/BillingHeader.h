#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace corvane {

inline constexpr const char *kBillingHeaderFileName = "BillingHeader.txt";
// The line an invoice made with the placeholder header starts with.
inline constexpr const char *kSampleBillingHeaderMark
    = "SAMPLE HEADER - not this practice's; enter your own billing header";

// The provider's billing header: the eight lines that head every invoice,
// kept in "BillingHeader.txt" one line each.
struct BillingHeader {
    enum Line {
        Name = 0,
        Organization,
        StreetAddress,
        CityStateZip,
        Telephone,
        StateLicense,
        TaxId,
        Npi,
        LineCount = 8
    };
    std::array<QString, LineCount> lines;

    const QString &line(int i) const { return lines.at(size_t(i)); }
    bool operator==(const BillingHeader &o) const { return lines == o.lines; }

    // The placeholder header used until the provider enters theirs.
    static BillingHeader Sample();
    // Whether this is still the placeholder: it names the sample's
    // physician (the provider has not entered their own name).
    bool isSample() const { return line(Name).trimmed() == Sample().line(Name); }
};

// The labels of the header dialog, line by line ("Name:" … "NPI Number:").
QStringList BillingHeaderDialogLabels();

// Reads the header from the file of the data folder; the sample when the file
// cannot be opened (the sample is not written). A file of fewer lines leaves
// the missing lines empty; a line ending in CR LF or LF loses only its ending.
BillingHeader LoadBillingHeader();
BillingHeader ParseBillingHeader(const QByteArray &bytes);

// Writes the eight lines, each followed by CR LF as in the other header files
// (files with bare line feeds read the same), safely (the old file
// stays when the new one cannot be written). False, with the reason in
// `error`, when it could not be written or a line holds characters that
// cannot be stored (the message names them).
bool SaveBillingHeader(const BillingHeader &header, QString *error);

} // namespace corvane
