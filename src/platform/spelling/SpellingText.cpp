/*
 * Holds the text rules of the note check and of the suggestion lists. They decide which characters
 * make up a word, lower-case ASCII and Latin-1 capitals, split a display line into words, fit a
 * chosen suggestion to the selected text, and order suggestions by closeness to the misspelt word.
 * WordsOfLine feeds SpellingSession::CheckLine. RankSuggestions orders HunspellEngine::Suggest's
 * list using SpellingEditDistance.
 */
#include "platform/spelling/SpellingText.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace corvane {

bool IsSpellingLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    // Only ASCII letters and digits count, so an accented letter splits a word.
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

bool IsSpellingPunctuation(QChar c)
{
    const char16_t u = c.unicode();
    // Printable ASCII other than the blank, letters and digits.
    return u > u' ' && u < 0x7F && !IsSpellingLetterOrDigit(c);
}

namespace {
QChar LowerAnsi(QChar c)
{
    const char16_t u = c.unicode();
    // ASCII and Latin-1 capitals move up by 32: 'É' (0xC9) becomes 'é' (0xE9). 0xD7, the
    // multiplication sign, is left as it is.
    if ((u >= u'A' && u <= u'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
        return QChar(char16_t(u + 32));
    return c;
}
} // namespace

QString LowerCaseAnsi(QString text)
{
    for (QChar &c : text)
        c = LowerAnsi(c);
    return text;
}

QList<LineWord> WordsOfLine(QStringView line)
{
    QList<LineWord> words;
    const int length = int(line.size());
    int i = 0;
    while (i < length) {
        if (!IsSpellingLetterOrDigit(line[i])) {
            ++i;
            continue;
        }
        LineWord w;
        // One punctuation character directly before a word joins it: in "see (pt" the word "(pt"
        // starts at the "(". This is how LookUpWord sees a leading opener.
        w.start = (i > 0 && IsSpellingPunctuation(line[i - 1])) ? i - 1 : i;
        int end = i + 1;
        while (end < length && IsSpellingLetterOrDigit(line[end]))
            ++end;
        w.end = end;
        words.append(w);
        // Scanning resumes after the word's last letter or digit, so trailing punctuation never
        // joins a word.
        i = end;
    }
    return words;
}

bool IsFoundWithoutLookup(QStringView loweredWord)
{
    for (QChar c : loweredWord) {
        const char16_t u = c.unicode();
        // Leading punctuation kept by WordsOfLine is tested too, so "-x" is found without a
        // lookup.
        if ((u >= u'0' && u <= u'9') || u == u'-' || u == u'\'')
            return true;
    }
    return false;
}

bool DropLeadingOpener(QString *word)
{
    if (!word->isEmpty() && (word->at(0) == u'(' || word->at(0) == u'"')) {
        word->remove(0, 1);
        return true;
    }
    return false;
}

QString SelectionWordForLookup(const QString &selectedText)
{
    // Only one trailing blank is dropped: "teh " is looked up as "teh".
    if (selectedText.endsWith(u' '))
        return selectedText.left(selectedText.size() - 1);
    return selectedText;
}

QString SuggestionForSelection(const QString &suggestion, const QString &selectedText)
{
    QString result = suggestion;
    // Searching from position 1 means only a blank after the first character counts. With the
    // selection "teh ", the suggestion "the" becomes "the ".
    if (selectedText.indexOf(u' ', 1) > 0)
        result.append(u' ');
    if (!selectedText.isEmpty() && !result.isEmpty()) {
        const QChar initial = selectedText.at(0);
        const QChar lowered = LowerAnsi(initial);
        // This restores a capital initial: the selection "Teh" with the suggestion "the" gives
        // "The". It applies only when the suggestion starts with the lowered form of that same
        // letter.
        if (lowered != initial && result.at(0) == lowered)
            result[0] = initial;
    }
    return result;
}

} // namespace corvane

namespace corvane {

int SpellingEditDistance(const QString &a, const QString &b)
{
    // Optimal string alignment: insertions, deletions, substitutions and
    // swaps of two neighbouring letters each count one.
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    // d[i][j] is the distance between the first i characters of a and the first j of b. "teh"
    // against "the" gives 1 through one swap.
    QList<QList<int>> d(n + 1, QList<int>(m + 1, 0));
    for (qsizetype i = 0; i <= n; ++i)
        d[i][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        d[0][j] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            const int cost = a.at(i - 1) == b.at(j - 1) ? 0 : 1;
            int best = qMin(qMin(d[i - 1][j] + 1, d[i][j - 1] + 1), d[i - 1][j - 1] + cost);
            // A neighbouring pair seen in reverse order costs one step from two characters back.
            if (i > 1 && j > 1 && a.at(i - 1) == b.at(j - 2) && a.at(i - 2) == b.at(j - 1))
                best = qMin(best, d[i - 2][j - 2] + 1);
            d[i][j] = best;
        }
    }
    return d[n][m];
}

namespace {
struct SuggestionRank {
    int distance;
    bool otherLetters; // not made of the word's own letters, swapped
    bool otherInitial;
    int caseChanges;
    qsizetype engineOrder;

    // Fields are compared in declaration order. The engine order is unique, so no two suggestions
    // tie.
    bool operator<(const SuggestionRank &o) const
    {
        return std::tie(distance, otherLetters, otherInitial, caseChanges, engineOrder)
            < std::tie(o.distance, o.otherLetters, o.otherInitial, o.caseChanges, o.engineOrder);
    }
};

QString sortedLetters(const QString &word)
{
    QString letters = word;
    std::sort(letters.begin(), letters.end());
    return letters;
}
} // namespace

QStringList RankSuggestions(const QString &word, const QStringList &suggestions)
{
    const QString lower = word.toLower();
    const QString letters = sortedLetters(lower);
    QList<std::pair<SuggestionRank, QString>> ranked;
    ranked.reserve(suggestions.size());
    for (qsizetype i = 0; i < suggestions.size(); ++i) {
        const QString &s = suggestions.at(i);
        const QString sLower = s.toLower();
        int caseChanges = 0;
        // Case is compared position by position against the word as given, up to the shorter
        // length: "adhd" against "ADHD" gives 4.
        for (qsizetype k = 0; k < qMin(s.size(), word.size()); ++k)
            caseChanges += s.at(k).isUpper() != word.at(k).isUpper() ? 1 : 0;
        // The initials are compared after lower-casing, so "Zoloft" shares its initial with
        // "zolft".
        const bool sameInitial = !s.isEmpty() && !lower.isEmpty() && sLower.at(0) == lower.at(0);
        ranked.append(
            { { SpellingEditDistance(lower, sLower), sortedLetters(sLower) != letters, !sameInitial, caseChanges, i },
                s });
    }
    // The index as the last key makes the order total, so the engine's order decides among
    // otherwise equal suggestions.
    std::sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList out;
    out.reserve(ranked.size());
    for (const auto &r : std::as_const(ranked))
        out.append(r.second);
    return out;
}

} // namespace corvane
