/*
 * Turns reference text lines into list rows and decides what selecting a row asks for, with no
 * widget involved. Each line is split at its first '@': the part before it is what a row shows,
 * and the part after it is a link. Paired rows keep the whole line beside the shown part, and
 * name/link rows hold the name and the link apart. Both kinds of selection end in a RowSelection,
 * whose '$' document links become file addresses.
 */
#include "reference/ReferenceLists.h"

#include "platform/DataFolder.h"
#include "reference/ReferenceTexts.h"

#include <QUrl>

namespace corvane {

PairedRows FillPairedLists(const QStringList &lines)
{
    PairedRows rows;
    rows.visible.reserve(lines.size());
    rows.hidden.reserve(lines.size());
    // Both lists grow together, so row i of one always matches row i of the other; an empty input
    // gives two empty lists.
    for (const QString &line : lines) {
        rows.hidden.append(line);
        rows.visible.append(NamePartOfLine(line));
    }
    return rows;
}

PairedRows FillPairedLists(int id)
{
    return FillPairedLists(ReferenceTextLines(id));
}

QString NamePartOfLine(const QString &line)
{
    const qsizetype at = line.indexOf(QLatin1Char('@'));
    return at < 0 ? line : line.left(at);
}

QString LinkOfLine(const QString &line)
{
    const qsizetype at = line.indexOf(QLatin1Char('@'));
    return at < 0 ? QString() : line.mid(at + 1);
}

QString DisplayNameOfLine(const QString &line)
{
    const qsizetype at = line.indexOf(QLatin1Char('@'));
    if (at < 0)
        return line;
    // Steps back over everything that is not a letter or digit. For "Lithium\t\t@$Lithium.pdf" the
    // '@' is at 9, the two tabs are dropped and "Lithium" is left; a line starting with '@' gives
    // an empty name.
    qsizetype end = at;
    while (end > 0 && !line.at(end - 1).isLetterOrNumber())
        --end;
    return line.left(end);
}

RowSelection OnPairedListSelect(const QString &hiddenRow, bool resolveDocuments)
{
    RowSelection selection;
    // Rows without '@' return act false. A row with '@' but nothing after it still acts and sets
    // the caption, yet leaves the address empty.
    if (!hiddenRow.contains(QLatin1Char('@')))
        return selection;
    selection.act = true;
    selection.caption = DisplayNameOfLine(hiddenRow);
    const QString link = LinkOfLine(hiddenRow);
    if (!link.isEmpty())
        selection.address = resolveDocuments ? ResolveDocumentLink(link) : link;
    return selection;
}

NameLinkRow NameLinkRowOfLine(const QString &line)
{
    NameLinkRow row;
    const qsizetype at = line.indexOf(QLatin1Char('@'));
    if (at < 0) {
        row.name = line;
        return row;
    }
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    row.name = tab < 0 ? line : line.left(tab);
    row.link = line.mid(at + 1);
    return row;
}

QList<NameLinkRow> FillNameLinkList(const QStringList &lines)
{
    QList<NameLinkRow> rows;
    rows.reserve(lines.size());
    for (const QString &line : lines)
        rows.append(NameLinkRowOfLine(line));
    return rows;
}

QList<NameLinkRow> FillNameLinkList(int id)
{
    return FillNameLinkList(ReferenceTextLines(id));
}

RowSelection OnNameLinkSelect(const NameLinkRow &row)
{
    RowSelection selection;
    selection.act = true;
    selection.caption = row.name;
    if (!row.link.isEmpty())
        selection.address = ResolveDocumentLink(row.link);
    return selection;
}

QString ResolveDocumentLink(const QString &link, const QString &folder)
{
    if (!link.startsWith(QLatin1Char('$')))
        return link;
    // Only what a file address cannot carry as it is gets escaped: blanks
    // become %20, and '#', '?' and '%' can no longer cut the name short.
    static const QByteArray keep = QByteArrayLiteral("/!$&'()*+,;=:@-._~");
    QString dir = folder;
    dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!dir.endsWith(QLatin1Char('/')))
        dir.append(QLatin1Char('/'));
    if (!dir.startsWith(QLatin1Char('/')))
        dir.prepend(QLatin1Char('/'));
    const QString name = link.mid(1);
    return QStringLiteral("file://") + QString::fromLatin1(QUrl::toPercentEncoding(dir, keep))
        + QString::fromLatin1(QUrl::toPercentEncoding(name, keep));
}

QString ResolveDocumentLink(const QString &link)
{
    if (!link.startsWith(QLatin1Char('$')))
        return link;
    return ResolveDocumentLink(link, DataFolder());
}

} // namespace corvane
