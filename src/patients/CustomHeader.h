#pragma once

#include <QString>

namespace corvane {

inline constexpr const char *kCustomHeaderFileName = "CustomHeader.txt";

// The header the practice sets up for custom notes: five values kept in
// "CustomHeader.txt", one a line.
struct CustomHeader {
    QString name;
    QString organization;
    QString streetAddress;
    QString cityStateZip;
    QString telephone;

    static constexpr int kValueCount = 5;
    QString &value(int index);
    const QString &value(int index) const;
};

// The values of "CustomHeader.txt" (empty ones for lines that are missing);
// all empty when the file does not exist.
CustomHeader ReadCustomHeaderFile();
// Writes the five values; false (the reason in `error`) on failure.
bool WriteCustomHeaderFile(const CustomHeader &header, QString *error);

// The first empty value as the dialog's message, in field order; empty when
// every value is filled.
QString CustomHeaderProblem(const CustomHeader &header);

} // namespace corvane
