#pragma once

// The code pages in which rich text spells its \'hh escapes and 8-bit text:
// the document's \ansicpg, a font's \fcharset or \cpg, and the Symbol font,
// whose letters stand for Greek and mathematical signs.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringDecoder>

#include <memory>

namespace corvane::rtf {

// The code page 1252 stands for when nothing else is named.
constexpr int kDefaultCodePage = 1252;

// Marks the Symbol font's own encoding in place of a code page.
constexpr int kSymbolCodePage = -2;

// The Windows code page a font's \fcharset names; 0 when it names none of its
// own (the default character set), so that the document's \ansicpg applies.
int CodePageOfCharset(int charset);

// The character a byte of the Symbol font stands for ('m' is the Greek mu of
// "500 µg"); bytes without a meaning keep their private-use code point.
char16_t SymbolFontCharacter(unsigned char byte);

// Turns bytes of one code page into text. Single-byte code pages go through
// a table of 256 characters; the double-byte ones of East Asia (932, 936,
// 949, 950) keep a lead byte until its trail byte arrives.
class CodePageDecoder {
public:
    // Selects the code page of what follows; unknown code pages read as 1252.
    void setCodePage(int codePage);
    int codePage() const { return codePage_; }

    // Decodes bytes of the current code page, appending the text to `out`.
    // A lead byte at the end waits for the next call.
    void decode(const char *bytes, qsizetype size, QString *out);

    // Gives up a waiting lead byte (the text around it moved on).
    void reset();

private:
    struct Page {
        bool doubleByte = false;
        char16_t table[256] = {};
        std::shared_ptr<QStringDecoder> decoder;
    };
    const Page &page(int codePage);

    QHash<int, std::shared_ptr<Page>> pages_;
    int codePage_ = kDefaultCodePage;
    const Page *current_ = nullptr;
    QByteArray waiting_;
};

} // namespace corvane::rtf
