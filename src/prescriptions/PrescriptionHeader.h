#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

namespace corvane {

inline constexpr const char *kPrescriptionHeaderFileName = "PrescriptionHeader.txt";

// The prescriber's header: seven lines printed as they are at the top of
// every prescription form (whatever label a line needs is part of its text).
struct PrescriptionHeader {
    enum Line { Dea = 0, License, Name, Address1, Address2, Telephone, Fax, LineCount = 7 };
    std::array<QString, LineCount> lines;

    const QString &line(int i) const { return lines.at(size_t(i)); }
    bool operator==(const PrescriptionHeader &o) const { return lines == o.lines; }
    bool operator!=(const PrescriptionHeader &o) const { return !(*this == o); }

    // The placeholder header used while no header file exists.
    static PrescriptionHeader Sample();
};

// The header dialog's fields from top to bottom: label and header line.
struct PrescriptionHeaderField {
    const char *label;
    PrescriptionHeader::Line line;
};
inline constexpr PrescriptionHeaderField kPrescriptionHeaderFields[] = {
    { "Name:", PrescriptionHeader::Name },
    { "Address 1:", PrescriptionHeader::Address1 },
    { "Address 2:", PrescriptionHeader::Address2 },
    { "DEA Number:", PrescriptionHeader::Dea },
    { "Medical License Number:", PrescriptionHeader::License },
    { "Telephone:", PrescriptionHeader::Telephone },
    { "Fax:", PrescriptionHeader::Fax },
};

// The header of the file's bytes: seven lines, each losing its line ending
// (CR LF or LF); missing lines are empty, lines of any length are kept whole.
PrescriptionHeader ParsePrescriptionHeader(const QByteArray &bytes);
// The file's bytes: the seven lines, each followed by CR LF. A line break
// inside a line becomes a blank so that no line moves. Null with the
// characters named in `error` when a line cannot be stored.
QByteArray PrescriptionHeaderBytes(const PrescriptionHeader &header, QString *error);

// Reads "PrescriptionHeader.txt" of the data folder; the sample when it
// cannot be opened (nothing is written then).
PrescriptionHeader LoadPrescriptionHeader();
// Writes the header file safely; false with the reason in `error` (the old
// file is left as it was).
bool SavePrescriptionHeader(const PrescriptionHeader &header, QString *error);

// The text shown when "Save New Header" finds the pending header unfilled.
QString FillOutAllFieldsMessage();

// "Save New Header": refused with FillOutAllFieldsMessage() (nothing
// written) while line 1 of the pending header is empty, as it is until the
// header dialog has been confirmed once; otherwise the pending header is
// written. False with the text to show in `error`.
bool SaveNewHeader(const PrescriptionHeader &pending, QString *error);

} // namespace corvane
