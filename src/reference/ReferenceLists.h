#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace corvane {

// The loaders that turn a reference text into list rows, and what selecting
// a loaded row asks for. Pure functions: the views put the rows into their
// lists and carry out the answers.

// Paired lists: row i of `visible` shows row i of `hidden` cut before its
// first '@'; `hidden` keeps the whole line. Both always have as many rows
// as the text has lines.
struct PairedRows {
    QStringList visible;
    QStringList hidden;
};
PairedRows FillPairedLists(const QStringList &lines);
PairedRows FillPairedLists(int id);

// The part of a line before its first '@' (the whole line without one), and
// the part after it (empty without one).
QString NamePartOfLine(const QString &line);
QString LinkOfLine(const QString &line);

// The line up to and including the last letter or digit before its first
// '@': trailing TABs, spaces and punctuation are dropped, leading
// indentation stays. The whole line when it has no '@'.
QString DisplayNameOfLine(const QString &line);

// What selecting a row asks for. `act` is false for rows that do nothing
// (headings, notes, blank rows); `address` is empty when nothing is to be
// shown.
struct RowSelection {
    bool act = false;
    QString caption;
    QString address;
};

// Selection of row `hiddenRow` of a paired view; views that show documents
// pass the link through ResolveDocumentLink.
RowSelection OnPairedListSelect(const QString &hiddenRow, bool resolveDocuments);

// Name/link rows: the name is the whole line when it has no '@', otherwise
// the line before its first TAB (the whole line without a TAB); the link is
// the text after the first '@'.
struct NameLinkRow {
    QString name;
    QString link;
};
NameLinkRow NameLinkRowOfLine(const QString &line);
QList<NameLinkRow> FillNameLinkList(const QStringList &lines);
QList<NameLinkRow> FillNameLinkList(int id);

// Selection of a name/link row: the caption is the name, the address the
// resolved link.
RowSelection OnNameLinkSelect(const NameLinkRow &row);

// The address to show for a link. A document link ("$Name.pdf") becomes the
// file:// address of that document in `folder` (percent-encoded, blanks as
// %20); any other link comes back unchanged.
QString ResolveDocumentLink(const QString &link, const QString &folder);
// The same for documents of the data folder.
QString ResolveDocumentLink(const QString &link);

} // namespace corvane
