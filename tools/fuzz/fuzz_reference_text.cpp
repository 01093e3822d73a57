// libFuzzer target for the reference text grammar: any bytes must split into
// lines and rows without a fault, the paired lists must stay paired, the
// lines must encode back to the same text, and the DSM code rules must keep
// their shapes.
#include "platform/Windows1252.h"
#include "reference/DsmCodes.h"
#include "reference/ReferenceLists.h"
#include "reference/ReferenceTexts.h"

#include <cstdint>
#include <cstdlib>

using namespace corvane;

namespace {
// Aborting is what makes the fuzzer keep the input that broke a rule; a check that holds does
// nothing.
void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// Writes the lines back as Windows-1252 bytes, ending each with CR LF. A character that has no
// byte in that code page fails the check, so every character a read gives must be one the file's
// encoding can hold.
QByteArray Encode(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines) {
        for (QChar c : line) {
            const int b = Windows1252Byte(c.unicode());
            Check(b >= 0);
            out.append(char(b));
        }
        out.append("\r\n");
    }
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = ReferenceTextLines(bytes);
    // Writing the lines back and reading them again must give the same list.
    Check(ReferenceTextLines(Encode(lines)) == lines);

    const PairedRows paired = FillPairedLists(lines);
    // The hidden list keeps each whole line and the visible list one display text per line. A row
    // picked in one list therefore finds its line at the same index in the other.
    Check(paired.visible.size() == lines.size() && paired.hidden == lines);
    const QList<NameLinkRow> named = FillNameLinkList(lines);
    Check(named.size() == lines.size());

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        Check(line.startsWith(paired.visible.at(i)) && !paired.visible.at(i).contains(QLatin1Char('@')));
        Check(line.startsWith(named.at(i).name));
        Check(line.endsWith(named.at(i).link));

        const QString display = DisplayNameOfLine(line);
        Check(line.startsWith(display));
        const RowSelection selection = OnPairedListSelect(line, false);
        // Only a line with an '@' acts when selected, and it acts on exactly the address
        // LinkOfLine gives; any other line gives no address.
        Check(selection.act == line.contains(QLatin1Char('@')));
        Check(selection.address == (selection.act ? LinkOfLine(line) : QString()));

        // The folder name holds a space. A link starting with '$' must resolve to a file URL under
        // that folder with the space written as %20, and any other link must come back unchanged.
        const QString resolved = ResolveDocumentLink(LinkOfLine(line), QStringLiteral("/data folder"));
        if (LinkOfLine(line).startsWith(QLatin1Char('$')))
            Check(resolved.startsWith(QLatin1String("file:///data%20folder/")) && !resolved.contains(QLatin1Char(' ')));
        else
            Check(resolved == LinkOfLine(line));

        const DsmCodeLine split = SplitDsmCodeLine(line);
        Check(line.startsWith(split.code) && split.code.size() <= 10);
        Check(split.link == LinkOfLine(line));
        if (line.contains(QLatin1Char('@')))
            Check(!split.condition.contains(QLatin1Char('@')));
        Check(CodeOfCategoryRow(line).size() <= 10);
    }

    // The first input byte picks the category letter by its value mod 26, so byte 0x43 (67) gives
    // 67 % 26 = 15, which is 'P'. An empty input gives a null QChar.
    const QChar letter = size > 0 ? QChar(QLatin1Char(char('A' + data[0] % 26))) : QChar();
    const QList<DsmCodeLine> rows = FillDsmCodeList(lines, letter);
    // Filtering by letter may drop lines but must never add any, and the rows it keeps must come
    // sorted by code.
    Check(rows.size() <= lines.size());
    for (qsizetype i = 1; i < rows.size(); ++i)
        Check(rows.at(i - 1).code <= rows.at(i).code);

    if (!lines.isEmpty()) {
        const QString code = SplitDsmCodeLine(lines.first()).code;
        const QString link = FindDsmLinkByCode(lines, code);
        Check(code.isEmpty() ? link.isEmpty() : link == SplitDsmCodeLine(lines.first()).link);

        // Searches for the first line's own first three characters. The visible and hidden results
        // must stay paired, and every hit must hold the term with case ignored.
        const QString term = lines.first().left(3);
        const DsmSearchResult found = SearchDsmCodes(lines, term);
        Check(found.visible.size() == found.hidden.size());
        for (const QString &hit : found.hidden)
            Check(hit.toLower().contains(term.toLower()));
    }
    return 0;
}
