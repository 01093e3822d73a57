/*
 * Parses and queries the DSM code text, which has one line per code, splitting each line into
 * code, condition and link. DsmCodeAt reads a code prefix and SplitDsmCodeLine builds on it. The
 * list, lookup and search functions each take the lines as input, so their reference-text
 * overloads only supply ReferenceTextLines(kDsmCodeText). DsmIvCategories holds the fixed category
 * names with their text numbers.
 */
#include "reference/DsmCodes.h"

#include "reference/ReferenceLists.h"
#include "reference/ReferenceTexts.h"

#include <algorithm>

namespace corvane {

namespace {
// Caps a code read by DsmCodeAt at ten characters, even when more code characters follow.
constexpr qsizetype kMaxCodeLength = 10;

bool IsCodeChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || u == u'.' || u == u'N' || u == u'V' || u == u'x';
}
} // namespace

QString DsmCodeAt(const QString &text, qsizetype from)
{
    qsizetype end = from;
    // Stops at the first non-code character, at the end of the text or at the length cap. For
    // example, "296.20\tMajor" read from 0 gives "296.20". A `from` at or past the end gives an
    // empty string.
    while (end < text.size() && end - from < kMaxCodeLength && IsCodeChar(text.at(end)))
        ++end;
    return text.mid(from, end - from);
}

DsmCodeLine SplitDsmCodeLine(const QString &line)
{
    DsmCodeLine result;
    result.code = DsmCodeAt(line);
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    const qsizetype at = line.indexOf(QLatin1Char('@'));
    if (at < 0) {
        if (tab >= 0)
            result.condition = line.mid(tab + 1);
        return result;
    }
    result.link = line.mid(at + 1);
    // The one character before the '@' is the TAB that separates the link.
    if (tab >= 0 && tab + 1 < at - 1)
        result.condition = line.mid(tab + 1, at - 1 - (tab + 1));
    return result;
}

QList<DsmCodeLine> FillDsmCodeList(const QStringList &lines, QChar letter)
{
    QList<DsmCodeLine> rows;
    rows.reserve(lines.size());
    for (const QString &line : lines) {
        // With a letter, a line is kept only if the letter's first occurrence sits right after a
        // TAB. A line whose first match lies elsewhere is dropped even if its condition starts
        // with that letter. Position 0 is excluded because no TAB can precede it.
        if (!letter.isNull()) {
            const qsizetype pos = line.indexOf(letter);
            if (pos <= 0 || line.at(pos - 1) != QLatin1Char('\t'))
                continue;
        }
        rows.append(SplitDsmCodeLine(line));
    }
    // stable_sort keeps text order among equal codes. Codes compare as strings, so "296.20" sorts
    // before "300.02", and "V61.10" sorts after both.
    std::stable_sort(
        rows.begin(), rows.end(), [](const DsmCodeLine &a, const DsmCodeLine &b) { return a.code < b.code; });
    return rows;
}

QList<DsmCodeLine> FillDsmCodeList(QChar letter)
{
    return FillDsmCodeList(ReferenceTextLines(kDsmCodeText), letter);
}

QString FindDsmLinkByCode(const QStringList &lines, const QString &code)
{
    // An empty code is in every line; it stands for no code at all.
    if (code.isEmpty())
        return QString();
    for (const QString &line : lines) {
        // This is a plain substring match and the first line containing the code wins, so "300.0"
        // also matches a line of "300.02".
        if (line.contains(code))
            return SplitDsmCodeLine(line).link;
    }
    return QString();
}

QString FindDsmLinkByCode(const QString &code)
{
    return FindDsmLinkByCode(ReferenceTextLines(kDsmCodeText), code);
}

QString CodeOfCategoryRow(const QString &name)
{
    qsizetype start = 0;
    // Skips leading characters that are neither letters nor digits. For example, "  - 291.0 ..."
    // starts reading at '2'. A name with no letter or digit gives an empty code.
    while (start < name.size() && !name.at(start).isLetterOrNumber())
        ++start;
    return DsmCodeAt(name, start);
}

DsmSearchResult SearchDsmCodes(const QStringList &lines, const QString &term)
{
    DsmSearchResult result;
    const QString needle = term.toLower();
    for (const QString &line : lines) {
        // 'V' is exempt because IsCodeChar admits it as a code character, so lines starting with a
        // V code are still searched.
        if (!line.isEmpty() && line.at(0).isUpper() && line.at(0) != QLatin1Char('V'))
            continue;
        // Lowering both sides makes the match case-insensitive. An empty term matches every line
        // that is not skipped.
        if (!line.toLower().contains(needle))
            continue;
        // visible and hidden are appended together, so they always have equal length and matching
        // order.
        result.visible.append(DisplayNameOfLine(line));
        result.hidden.append(line);
    }
    return result;
}

DsmSearchResult SearchDsmCodes(const QString &term)
{
    return SearchDsmCodes(ReferenceTextLines(kDsmCodeText), term);
}

QString SearchNotFoundMessage(const QString &term)
{
    return QStringLiteral("Search term '%1' not found.").arg(term);
}

// The function-local static is built once, on the first call, and the same reference is returned
// afterwards. Each int is the number of the reference text that the category shows.
const QList<DsmCategory> &DsmIvCategories()
{
    // Row 7 shows the disorders due to a general medical condition: there is
    // no text of impulse-control disorders.
    static const QList<DsmCategory> categories = {
        { "Adjustment Disorders", 289 },
        { "Anxiety Disorders", 284 },
        { "Delirium, Dementia, Amnestic, and Other Cognitive Disorders", 278 },
        { "Disorders Usually First Diagnosed in Infancy, Childhood, or Adolescence", 277 },
        { "Dissociative Disorders", 286 },
        { "Eating Disorders", 292 },
        { "Factitious Disorders", 285 },
        { "Impulse-Control Disorders Not Elsewhere Classified", 279 },
        { "Mood Disorders", 283 },
        { "Other Clinical Conditions That May Be a Focus of Clinical Attention", 291 },
        { "Personality and Personality Disorders", 290 },
        { "Schizophrenia and Other Psychotic Disorders", 282 },
        { "Sexual and Gender Identity Disorders", 287 },
        { "Sleep Disorders", 288 },
        { "Somatoform Disorders", 293 },
        { "Substance-Related Disorders", 281 },
    };
    return categories;
}

} // namespace corvane
