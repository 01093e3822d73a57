#include "platform/spelling/SpellingText.h"

namespace corvane {

bool IsSpellingLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

bool IsSpellingPunctuation(QChar c)
{
    const char16_t u = c.unicode();
    return u > u' ' && u < 0x7F && !IsSpellingLetterOrDigit(c);
}

namespace {
QChar LowerAnsi(QChar c)
{
    const char16_t u = c.unicode();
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
        w.start = (i > 0 && IsSpellingPunctuation(line[i - 1])) ? i - 1 : i;
        int end = i + 1;
        while (end < length && IsSpellingLetterOrDigit(line[end]))
            ++end;
        w.end = end;
        words.append(w);
        i = end;
    }
    return words;
}

bool IsFoundWithoutLookup(QStringView loweredWord)
{
    for (QChar c : loweredWord) {
        const char16_t u = c.unicode();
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
    if (selectedText.endsWith(u' '))
        return selectedText.left(selectedText.size() - 1);
    return selectedText;
}

QString SuggestionForSelection(const QString &suggestion, const QString &selectedText)
{
    QString result = suggestion;
    if (selectedText.indexOf(u' ', 1) > 0)
        result.append(u' ');
    if (!selectedText.isEmpty() && !result.isEmpty()) {
        const QChar initial = selectedText.at(0);
        const QChar lowered = LowerAnsi(initial);
        if (lowered != initial && result.at(0) == lowered)
            result[0] = initial;
    }
    return result;
}

} // namespace corvane
