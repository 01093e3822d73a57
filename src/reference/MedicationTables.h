#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace corvane {

// The built-in tables of the medication and condition views: columns with
// their widths, rows of cells, and which column holds the link and which
// one names a selection.
struct MedicationTable {
    QStringList columns;
    QList<int> widths;
    QList<QStringList> rows;
    int linkColumn = 0;
    int captionColumn = 1;
};

const MedicationTable &AntiAnxietyTable();
const MedicationTable &AntiDepressantTable();
const MedicationTable &PainTable();
// The classified anti-depressant table (tab "Mood 2" and the "Depression"
// treatment).
const MedicationTable &ClassifiedAntiDepressantTable();

// The treatment tables of the conditions view, by condition: "Bipolar
// Disorder", "Chronic Pain", "Depression", "PTSD", "Restless Leg Syndrome",
// "Autism". Null for any other name.
const MedicationTable *TreatmentTable(const QString &condition);

// The conditions of the conditions view, in ascending order.
QStringList ConditionNames();
// The text file of a condition shown whole in the text pane ("Anxiety",
// "OCD"); empty for the others.
QString TreatmentTextFile(const QString &condition);
// The condition whose treatment is the lines of text 273.
inline constexpr char kPsychosisCondition[] = "Psychosis";

// The address of a medication's labels at DailyMed.
QString DrugLabelAddress(const QString &drug);

// The export of the classified table: per row its five cells, each on a
// line of its own, CR LF line ends.
QByteArray MoodMedicationsText(const MedicationTable &table);
// Writes "MoodMedications.txt" in the data folder (created or replaced);
// false, with the reason in *error, when it cannot be written.
bool WriteMoodMedications(QString *error = nullptr);

} // namespace corvane
