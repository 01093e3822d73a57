#pragma once

// The control words the reader understands, as tables and as small
// functions over the reader's state.

#include "richtext/RtfReaderState.h"

#include <cstring>
#include <string_view>

namespace corvane::rtf {

// Whether a control word is the one named: the length is compared first, so
// that most words are told apart without reading them.
template <std::size_t N> inline bool Is(const QByteArray &word, const char (&name)[N])
{
    return word.size() == qsizetype(N - 1) && std::memcmp(word.constData(), name, N - 1) == 0;
}

// The row of a word table whose `word` is the one given, or nullptr.
template <typename Row, std::size_t N> const Row *FindWord(const Row (&rows)[N], const QByteArray &word)
{
    for (const Row &row : rows) {
        if (word.size() == qsizetype(row.word.size())
            && std::memcmp(word.constData(), row.word.data(), row.word.size()) == 0)
            return &row;
    }
    return nullptr;
}

// The list style of a Word list level's number format (\levelnfc); false for
// a level without number (255).
bool ListStyleOfNfc(int nfc, QTextListFormat::Style *style);

// Destinations whose content is not text of the document.
bool IsSkippedDestination(const QByteArray &word);

// The destination a word opens by itself when it begins a group (\fonttbl,
// \object, ...); false for words that open none or need the reader's state.
bool PlainDestination(const QByteArray &word, Dest *dest);

// The number style a word of an old-style bullet (\pn) sets; false for others.
bool PnNumberStyle(const QByteArray &word, QTextListFormat::Style *style);

// The picture format a word of \pict names; false for others.
bool PictureKindOfWord(const QByteArray &word, RtfPictureKind *kind);

// Applies a size or scale word of \pict; false when the word is not one.
bool SetPictureSize(PictState &pict, const QByteArray &word, int param);

// The character a symbol word stands for (\emdash, \bullet, ...), or 0.
char16_t SpecialCharacter(const QByteArray &word);

// Applies a character formatting word; false when the word is not one.
bool ApplyCharacterWord(CharState &c, int defaultFont, const QByteArray &word, bool hasParam, int param);

// Applies a paragraph formatting word; false when the word is not one.
bool ApplyParagraphWord(ParaState &a, const QByteArray &word, int param);

} // namespace corvane::rtf
