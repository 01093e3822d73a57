// libFuzzer target for the spelling check's readers: the personal dictionary
// file and the word boundaries of a note line. Every input must be read
// without a fault; the words of the file, written back as the screen
// writes them, read back the same; the words of a line lie inside it, in
// order, each beginning at a letter or digit or the punctuation before one.
#include "platform/spelling/PersonalDictionaryFile.h"
#include "platform/spelling/SpellingText.h"

#include <cstdint>
#include <cstdlib>

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const QStringList words = ParsePersonalDictionary(bytes);
    for (const QString &word : words) {
        if (word.isEmpty() || word.size() > kPersonalDictionaryPiece || word.contains(u'\n'))
            std::abort();
    }
    if (ParsePersonalDictionary(PersonalDictionaryBytes(words)) != words)
        std::abort();

    const QString line = FromAnsiBytes(bytes);
    int previousEnd = 0;
    for (const LineWord &w : WordsOfLine(line)) {
        if (w.start < previousEnd || w.start >= w.end || w.end > line.size())
            std::abort();
        const bool atWord = IsSpellingLetterOrDigit(line.at(w.start));
        if (!atWord && !(IsSpellingPunctuation(line.at(w.start)) && IsSpellingLetterOrDigit(line.at(w.start + 1))))
            std::abort();
        previousEnd = w.end;
    }
    return 0;
}
