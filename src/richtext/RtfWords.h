#pragma once

// The control words the reader understands, as tables and as small
// functions over the reader's state.

#include "richtext/RtfReaderState.h"

#include <cstring>

namespace corvane::rtf {

// Whether a control word is the one named: the length is compared first, so
// that most words are told apart without reading them.
template <std::size_t N> inline bool Is(const QByteArray &word, const char (&name)[N])
{
    return word.size() == qsizetype(N - 1) && std::memcmp(word.constData(), name, N - 1) == 0;
}

// The list style of a Word list level's number format (\levelnfc); false for
// a level without number (255).
bool ListStyleOfNfc(int nfc, QTextListFormat::Style *style);

// Destinations whose content is not text of the document.
bool IsSkippedDestination(const QByteArray &word);

// The character a symbol word stands for (\emdash, \bullet, ...), or 0.
char16_t SpecialCharacter(const QByteArray &word);

// Applies a character formatting word; false when the word is not one.
bool ApplyCharacterWord(CharState &c, int defaultFont, const QByteArray &word, bool hasParam, int param);

// Applies a paragraph formatting word; false when the word is not one.
bool ApplyParagraphWord(ParaState &a, const QByteArray &word, int param);

} // namespace corvane::rtf
