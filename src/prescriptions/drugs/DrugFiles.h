#pragma once

// The drug database of the prescription composer: the medication list of
// each condition, the two treatment consideration files, and the drug file
// "SortedDrugsHowSupplied.csv" with one line per supplied form. All of them
// lie in the data folder and are only read. The parsers work on bytes so
// that tests and the fuzz target call them directly; the loaders read the
// file again on every call (nothing is cached).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace corvane {

// The columns of a condition medication list, in file order.
inline constexpr int kMedicationColumns = 5;
using MedicationRow = std::array<QString, kMedicationColumns>;

// The four descriptions of one supplied form (strength, dosage form,
// packaging, and the rest of the line).
inline constexpr int kFormTexts = 4;
using DrugForms = std::array<QString, kFormTexts>;

// At most this many lines of a treatment consideration file are shown.
inline constexpr int kMaxTreatmentLines = 400;

inline constexpr char kDrugFileName[] = "SortedDrugsHowSupplied.csv";

// The lines of a text file without their line ends (LF or CR LF); a last
// line without a line end is kept whole.
QStringList TextFileLines(const QByteArray &bytes);

// A condition medication file: nine header lines, then headings (a line
// with "&": the line after its first two characters), control lines (a line
// with "$": third character "S" an empty row, "E" the end), and one cell per
// other line, arranged into rows of five counted from the last cell.
QList<MedicationRow> ParseConditionMedications(const QByteArray &bytes);

// A treatment consideration file: one row per line, at most 400.
QStringList ParseTreatmentConsiderations(const QByteArray &bytes);

// The forms of the last line of the drug file that contains the drug text
// (case-sensitive, anywhere in the line). No match, or an empty drug text,
// gives four empty texts.
DrugForms FormsFromDrugFile(const QByteArray &bytes, const QString &drugText);

// The drug names of the drug file (the text before the first comma of every
// non-empty line with a comma), sorted ascending; a drug with several
// supplied forms is listed once per form.
QStringList DrugNamesFromDrugFile(const QByteArray &bytes);

// ---- conditions --------------------------------------------------------

// The conditions whose list is a treatment consideration file, and its name.
bool IsTreatmentConsiderationCondition(const QString &condition);
QString TreatmentConsiderationFileName(const QString &condition);
// "<Condition>_Prescriptions.txt".
QString ConditionMedicationFileName(const QString &condition);

struct ConditionList {
    bool treatmentConsiderations = false;
    QList<MedicationRow> rows; // medication conditions
    QStringList considerations; // "OCD" and "Sleep - 1"
    QString error; // the message to show, empty when read
};

// The loaders read from `folder`; an empty text means the data folder in use.
// The full path of a bare file name there.
QString DrugDataFilePath(const QString &folder, const QString &bareName);

// Reads the list of a condition. A missing condition
// medication file gives the message "Error in opening prescription file
// '<full path>'." and no rows; a missing treatment consideration file gives
// no rows and no message.
ConditionList LoadConditionList(const QString &folder, const QString &condition);

// The forms of a drug from the drug file (empty when the file cannot be
// read).
DrugForms LookUpForms(const QString &folder, const QString &drugText);

// The drug picker's list from the drug file.
QStringList LoadDrugNames(const QString &folder);

// ---- the picker's filter ----------------------------------------------

// Positions in `names` of the names that contain `typed` (ignoring letter
// case), in list order; all of them for an empty text.
QList<int> FilterDrugNames(const QStringList &names, const QString &typed);

} // namespace corvane
