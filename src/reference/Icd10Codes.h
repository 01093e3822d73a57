#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace corvane {

// One ICD-10-CM code with its long title. Only billable codes may go on a
// claim; the others head a group of codes.
struct Icd10Code {
    QString code; // with its dot, for example "F33.1"
    QString title;
    bool billable = false;
};

// "F33.1 Major depressive disorder, recurrent, moderate".
QString Icd10Text(const Icd10Code &code);

// The ICD-10-CM codes the program ships (chapter F and the R and Z codes of
// mental-health use, CMS fiscal year 2026) and the mapping of the DSM-IV-TR
// (ICD-9-CM) codes to them: the CMS 2018 General Equivalence Mapping with
// the program's own supplement for the codes the mapping leaves out. The
// files are compiled in (resources ":/icd10cm/codes", "gem", "supplement");
// each names its source and year in its first line.
class Icd10CodeList {
public:
    // The shipped list, read once.
    static const Icd10CodeList &Shipped();
    // A list read from the three files' bytes (tab-separated, '#' lines and
    // the column line skipped); rows that are not whole are left out.
    static Icd10CodeList Read(const QByteArray &codes, const QByteArray &gem, const QByteArray &supplement);

    // Every code, in the order of the files (the supplement's titles last).
    const QList<Icd10Code> &codes() const { return codes_; }
    const Icd10Code *find(const QString &code) const;
    // The first line of the codes file: its source and year.
    const QString &source() const { return source_; }

    // The billable ICD-10-CM codes of an ICD-9-CM (DSM-IV-TR) code: a code
    // that now heads a group stands for the billable codes under it. Empty
    // when the mapping has none (see HasNoMapping) or does not know the code.
    QStringList ForDsmCode(const QString &dsmCode) const;
    // The same narrowed by the condition a DSM line names: the substance
    // ("Alcohol" -> F10) and words such as "Anxiety" or "Intoxication", as
    // far as codes are left.
    QStringList ForDsmLine(const QString &dsmCode, const QString &condition) const;
    // Whether the mapping knows the code, and whether it says it has no
    // ICD-10-CM code ("NoDx").
    bool KnowsDsmCode(const QString &dsmCode) const { return map_.contains(dsmCode.trimmed()); }
    bool HasNoMapping(const QString &dsmCode) const;

private:
    QList<Icd10Code> codes_;
    QHash<QString, int> index_;
    QHash<QString, QStringList> map_; // ICD-9-CM code -> targets ("NoDx" for none)
    QString source_;
};

// The text a DSM code view shows beside a code: the codes joined by ", ",
// at most three and then "+N more"; "none" when the mapping has none.
QString Icd10Column(const QStringList &codes, bool noMapping = false);
// The same for a DSM code line of the shipped list.
QString Icd10ColumnForDsm(const QString &dsmCode, const QString &condition);
// Every code of the line with its title, one a line, for a tool tip.
QString Icd10Tooltip(const QString &dsmCode, const QString &condition);

// Search-as-you-type over the billable codes: each word of the query must
// occur in the code (with or without its dot) or the title, letter case
// ignored. Codes that begin with the first word come first, then titles
// with a word that begins with it, then the rest, each in code order.
class Icd10Search {
public:
    explicit Icd10Search(const Icd10CodeList &list = Icd10CodeList::Shipped());
    QList<int> Find(const QString &query, int limit = 100) const;
    const QList<Icd10Code> &entries() const { return entries_; }

private:
    QList<Icd10Code> entries_;
    QStringList haystack_; // " code codewithoutdot title", lower case
    QStringList codeKeys_; // code without dot, lower case
};

} // namespace corvane
