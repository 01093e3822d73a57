#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace corvane {

// The DSM-IV-TR code list (reference text 266): one line per code, "code",
// optional blanks, TAB, condition, one or more TABs, '@', link.
inline constexpr int kDsmCodeText = 266;

struct DsmCodeLine {
    QString code;
    QString condition;
    QString link;

    bool operator==(const DsmCodeLine &other) const
    {
        return code == other.code && condition == other.condition && link == other.link;
    }
};

// Code: the leading run of digits, '.', 'N', 'V' and 'x' (at most 10).
// Condition: after the first TAB up to the first '@', without the one
// character before the '@'; the text after the first TAB for a line
// without '@'. Link: after the first '@', or empty.
DsmCodeLine SplitDsmCodeLine(const QString &line);

// The leading run of code characters of `text` starting at `from`.
QString DsmCodeAt(const QString &text, qsizetype from = 0);

// Rows of the code lists: every line of `lines`, or with a letter only the
// lines whose first occurrence of that capital letter follows a TAB; ordered
// by code (lines of one code keep the order of the text).
QList<DsmCodeLine> FillDsmCodeList(const QStringList &lines, QChar letter = QChar());
QList<DsmCodeLine> FillDsmCodeList(QChar letter = QChar());

// The link of the first line that holds `code` anywhere; empty when none
// does or when the code is empty.
QString FindDsmLinkByCode(const QStringList &lines, const QString &code);
QString FindDsmLinkByCode(const QString &code);

// The code of a row of the substance-related category: the leading
// characters that are neither letters nor digits are skipped, then the run
// of code characters is read.
QString CodeOfCategoryRow(const QString &name);

// The search of the code list: case-insensitive, in the whole line (code,
// condition, link). Lines starting with a capital letter other than 'V' are
// skipped. `visible` holds each match up to its last letter or digit
// before the '@', `hidden` the whole line.
struct DsmSearchResult {
    QStringList visible;
    QStringList hidden;
    bool found() const { return !hidden.isEmpty(); }
};
DsmSearchResult SearchDsmCodes(const QStringList &lines, const QString &term);
DsmSearchResult SearchDsmCodes(const QString &term);

// "Search term '<term>' not found." with the term as typed.
QString SearchNotFoundMessage(const QString &term);

// The DSM-IV categories of the category view in the order of its list, with
// the text each one shows.
struct DsmCategory {
    const char *name;
    int text;
};
const QList<DsmCategory> &DsmIvCategories();
inline constexpr char kSubstanceCategory[] = "Substance-Related Disorders";

} // namespace corvane
