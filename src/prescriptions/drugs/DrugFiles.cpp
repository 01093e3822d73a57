/*
 * Reads and parses the composer's drug data files. Each loader reads a file whole with ReadFile,
 * splits it into Windows-1252 decoded lines with TextFileLines, and hands them to a parser:
 * condition medication lists become rows of five cells, treatment consideration files become
 * capped line lists, and the drug file gives either the picker's sorted names or the forms of one
 * drug. A read failure gives empty results; only LoadConditionList turns it into a message, and
 * only for medication conditions.
 */
#include "prescriptions/drugs/DrugFiles.h"

#include "platform/DataFolder.h"
#include "platform/Windows1252.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace corvane {

namespace {

// The first nine lines of a condition medication file are skipped without being looked at.
constexpr int kHeaderLines = 9;

bool ReadFile(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    // Only an unopenable file fails; a readable empty file gives true and no bytes.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return true;
}

// The text of a drug file line between the n-th and the next comma (n from 1);
// the fourth text is the rest of the line after the fourth comma.
DrugForms FormsOfLine(const QString &line)
{
    DrugForms forms;
    // The texts start after the first comma, so the name before it is skipped. Example: "Drug,10
    // mg,tablet,bottle of 30,extra,more" gives "10 mg", "tablet", "bottle of 30" and "extra,more".
    // A line with fewer commas leaves the later texts empty.
    int start = line.indexOf(u',');
    for (int i = 0; i < kFormTexts && start >= 0; ++i) {
        // The last text takes no closing comma, so it keeps any further commas.
        const int next = i + 1 < kFormTexts ? line.indexOf(u',', start + 1) : -1;
        forms[size_t(i)] = next < 0 ? line.mid(start + 1) : line.mid(start + 1, next - start - 1);
        start = next;
    }
    return forms;
}

} // namespace

QStringList TextFileLines(const QByteArray &bytes)
{
    QStringList lines;
    qsizetype start = 0;
    // Example: "a\r\nb\n" gives "a" and "b", since the final line end adds no empty line; "a\n\nb"
    // gives "a", "" and "b"; empty bytes give no lines.
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        qsizetype contentEnd = end;
        // Only a CR at the very end of a line is dropped, also on a last line without LF; a CR
        // elsewhere stays.
        if (contentEnd > start && bytes.at(contentEnd - 1) == '\r')
            --contentEnd;
        // Splitting the bytes before decoding works because Windows-1252 has one byte per
        // character.
        lines.append(DecodeWindows1252(bytes.constData() + start, contentEnd - start));
        start = next;
    }
    return lines;
}

QList<MedicationRow> ParseConditionMedications(const QByteArray &bytes)
{
    const QStringList lines = TextFileLines(bytes);
    QStringList cells;
    // Header lines are skipped before any other check, so headings or control lines among the
    // first nine are ignored.
    for (int i = kHeaderLines; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // A heading fills a whole row: its text in the first cell and four empty cells. It is
        // checked before "$", so a line with both counts as a heading.
        if (line.contains(u'&')) {
            cells.append(line.mid(2));
            for (int c = 1; c < kMedicationColumns; ++c)
                cells.append(QString());
        } else if (line.contains(u'$')) {
            // A control line shorter than three characters, or with any other third character,
            // adds no cells.
            const QChar control = line.size() > 2 ? line.at(2) : QChar();
            if (control == u'S') {
                for (int c = 0; c < kMedicationColumns; ++c)
                    cells.append(QString());
            } else if (control == u'E') {
                break;
            }
        } else {
            // Every other line, empty ones included, is one cell.
            cells.append(line);
        }
    }
    // Rows of five counted from the last cell: the first cells of a file
    // whose count is not a multiple of five are left over.
    QList<MedicationRow> rows;
    // Example: 12 cells give first = 2, so cells 2 to 6 and 7 to 11 become two rows and cells 0
    // and 1 are dropped.
    const int first = int(cells.size() % kMedicationColumns);
    rows.reserve(cells.size() / kMedicationColumns);
    for (int i = first; i + kMedicationColumns <= cells.size(); i += kMedicationColumns) {
        MedicationRow row;
        for (int c = 0; c < kMedicationColumns; ++c)
            row[size_t(c)] = cells.at(i + c);
        rows.append(row);
    }
    return rows;
}

QStringList ParseTreatmentConsiderations(const QByteArray &bytes)
{
    QStringList lines = TextFileLines(bytes);
    if (lines.size() > kMaxTreatmentLines)
        lines.resize(kMaxTreatmentLines);
    return lines;
}

DrugForms FormsFromDrugFile(const QByteArray &bytes, const QString &drugText)
{
    DrugForms forms;
    if (drugText.isEmpty())
        return forms;
    const QStringList lines = TextFileLines(bytes);
    // Searched from the end, so when several lines contain the text the last one wins.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (it->contains(drugText))
            return FormsOfLine(*it);
    }
    return forms;
}

QStringList DrugNamesFromDrugFile(const QByteArray &bytes)
{
    QStringList names;
    for (const QString &line : TextFileLines(bytes)) {
        // Lines without a comma, empty ones included, add no name; a line starting with a comma
        // adds an empty name.
        const int comma = int(line.indexOf(u','));
        if (comma >= 0)
            names.append(line.left(comma));
    }
    // QString ordering compares UTF-16 code units, so uppercase letters sort before lowercase
    // ones.
    std::sort(names.begin(), names.end());
    return names;
}

bool IsTreatmentConsiderationCondition(const QString &condition)
{
    // Exact, case-sensitive comparisons.
    return condition == u"OCD" || condition == u"Sleep - 1";
}

QString TreatmentConsiderationFileName(const QString &condition)
{
    if (condition == u"OCD")
        return QStringLiteral("PrescriptionTreatmentOfOCD.txt");
    if (condition == u"Sleep - 1")
        return QStringLiteral("SleepMedications.txt");
    // LoadConditionList only asks for a name after IsTreatmentConsiderationCondition holds.
    return QString();
}

QString ConditionMedicationFileName(const QString &condition)
{
    // The condition is used as it stands, spaces included: "Depression" gives
    // "Depression_Prescriptions.txt".
    return condition + QStringLiteral("_Prescriptions.txt");
}

QString DrugDataFilePath(const QString &folder, const QString &bareName)
{
    if (folder.isEmpty())
        return GetDataFilePath(bareName);
    return QDir(folder).filePath(bareName);
}

ConditionList LoadConditionList(const QString &folder, const QString &condition)
{
    ConditionList list;
    QByteArray bytes;
    if (IsTreatmentConsiderationCondition(condition)) {
        // The flag is set before reading, so a missing file still gives a considerations list,
        // empty and without a message.
        list.treatmentConsiderations = true;
        if (ReadFile(DrugDataFilePath(folder, TreatmentConsiderationFileName(condition)), &bytes))
            list.considerations = ParseTreatmentConsiderations(bytes);
        return list;
    }
    const QString path = DrugDataFilePath(folder, ConditionMedicationFileName(condition));
    if (!ReadFile(path, &bytes)) {
        list.error = QStringLiteral("Error in opening prescription file '%1'.").arg(path);
        return list;
    }
    list.rows = ParseConditionMedications(bytes);
    return list;
}

DrugForms LookUpForms(const QString &folder, const QString &drugText)
{
    QByteArray bytes;
    if (!ReadFile(DrugDataFilePath(folder, QString::fromLatin1(kDrugFileName)), &bytes))
        return DrugForms();
    return FormsFromDrugFile(bytes, drugText);
}

QStringList LoadDrugNames(const QString &folder)
{
    QByteArray bytes;
    if (!ReadFile(DrugDataFilePath(folder, QString::fromLatin1(kDrugFileName)), &bytes))
        return QStringList();
    return DrugNamesFromDrugFile(bytes);
}

QList<int> FilterDrugNames(const QStringList &names, const QString &typed)
{
    QList<int> shown;
    shown.reserve(names.size());
    // Surrounding spaces of the typed text are ignored, so " ami " matches like "ami" and a text
    // of only spaces shows every name.
    const QString text = typed.trimmed();
    for (int i = 0; i < names.size(); ++i) {
        if (text.isEmpty() || names.at(i).contains(text, Qt::CaseInsensitive))
            shown.append(i);
    }
    return shown;
}

} // namespace corvane
