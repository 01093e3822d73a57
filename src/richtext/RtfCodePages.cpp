/*
 * Maps RTF character sets to Windows code pages and turns bytes of those code pages into Unicode.
 * CodePageDecoder builds each code page's Page once and caches it in pages_. Single-byte pages and
 * the Symbol font become a table of 256 characters, while the double-byte pages keep a
 * QStringDecoder. setCodePage selects the current page, and decode appends text, holding a
 * trailing lead byte in waiting_ until the next call. Changing the page or calling reset drops
 * that byte.
 */
#include "richtext/RtfCodePages.h"

#include "platform/Windows1252.h"

namespace corvane::rtf {

namespace {

struct CharsetCodePage {
    int charset;
    int codePage;
};

// Windows character sets (the \fcharset numbers) and their code pages.
constexpr CharsetCodePage kCharsets[] = {
    { 0, 1252 }, // ANSI
    { 2, kSymbolCodePage }, { 77, 10000 }, // Macintosh Roman
    { 128, 932 }, // Shift JIS
    { 129, 949 }, // Hangul
    { 130, 1361 }, // Johab
    { 134, 936 }, // GB 2312
    { 136, 950 }, // Big5
    { 161, 1253 }, // Greek
    { 162, 1254 }, // Turkish
    { 163, 1258 }, // Vietnamese
    { 177, 1255 }, // Hebrew
    { 178, 1256 }, // Arabic
    { 186, 1257 }, // Baltic
    { 204, 1251 }, // Cyrillic
    { 222, 874 }, // Thai
    { 238, 1250 }, // Central European
    { 254, 437 }, // PC 437
    { 255, 850 }, // OEM
};

// The Symbol font from 0x20 on, as Unicode (zero: no meaning of its own).
constexpr char16_t kSymbolFrom20[] = {
    // 0x20
    0x0020,
    0x0021,
    0x2200,
    0x0023,
    0x2203,
    0x0025,
    0x0026,
    0x220B,
    0x0028,
    0x0029,
    0x2217,
    0x002B,
    0x002C,
    0x2212,
    0x002E,
    0x002F,
    // 0x30
    0x0030,
    0x0031,
    0x0032,
    0x0033,
    0x0034,
    0x0035,
    0x0036,
    0x0037,
    0x0038,
    0x0039,
    0x003A,
    0x003B,
    0x003C,
    0x003D,
    0x003E,
    0x003F,
    // 0x40
    0x2245,
    0x0391,
    0x0392,
    0x03A7,
    0x0394,
    0x0395,
    0x03A6,
    0x0393,
    0x0397,
    0x0399,
    0x03D1,
    0x039A,
    0x039B,
    0x039C,
    0x039D,
    0x039F,
    // 0x50
    0x03A0,
    0x0398,
    0x03A1,
    0x03A3,
    0x03A4,
    0x03A5,
    0x03C2,
    0x03A9,
    0x039E,
    0x03A8,
    0x0396,
    0x005B,
    0x2234,
    0x005D,
    0x22A5,
    0x005F,
    // 0x60
    0x203E,
    0x03B1,
    0x03B2,
    0x03C7,
    0x03B4,
    0x03B5,
    0x03C6,
    0x03B3,
    0x03B7,
    0x03B9,
    0x03D5,
    0x03BA,
    0x03BB,
    0x03BC,
    0x03BD,
    0x03BF,
    // 0x70
    0x03C0,
    0x03B8,
    0x03C1,
    0x03C3,
    0x03C4,
    0x03C5,
    0x03D6,
    0x03C9,
    0x03BE,
    0x03C8,
    0x03B6,
    0x007B,
    0x007C,
    0x007D,
    0x223C,
    0,
    // 0x80
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    // 0x90
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    // 0xA0
    0x20AC,
    0x03D2,
    0x2032,
    0x2264,
    0x2044,
    0x221E,
    0x0192,
    0x2663,
    0x2666,
    0x2665,
    0x2660,
    0x2194,
    0x2190,
    0x2191,
    0x2192,
    0x2193,
    // 0xB0
    0x00B0,
    0x00B1,
    0x2033,
    0x2265,
    0x00D7,
    0x221D,
    0x2202,
    0x2022,
    0x00F7,
    0x2260,
    0x2261,
    0x2248,
    0x2026,
    0x23D0,
    0x23AF,
    0x21B5,
    // 0xC0
    0x2135,
    0x2111,
    0x211C,
    0x2118,
    0x2297,
    0x2295,
    0x2205,
    0x2229,
    0x222A,
    0x2283,
    0x2287,
    0x2284,
    0x2282,
    0x2286,
    0x2208,
    0x2209,
    // 0xD0
    0x2220,
    0x2207,
    0x00AE,
    0x00A9,
    0x2122,
    0x220F,
    0x221A,
    0x22C5,
    0x00AC,
    0x2227,
    0x2228,
    0x21D4,
    0x21D0,
    0x21D1,
    0x21D2,
    0x21D3,
    // 0xE0
    0x25CA,
    0x2329,
    0x00AE,
    0x00A9,
    0x2122,
    0x2211,
    0x239B,
    0x239C,
    0x239D,
    0x23A1,
    0x23A2,
    0x23A3,
    0x23A7,
    0x23A8,
    0x23A9,
    0x23AA,
    // 0xF0
    0,
    0x232A,
    0x222B,
    0x2320,
    0x23AE,
    0x2321,
    0x239E,
    0x239F,
    0x23A0,
    0x23A4,
    0x23A5,
    0x23A6,
    0x23AB,
    0x23AC,
    0x23AD,
    0,
};
// The table covers bytes 0x20 through 0xFF (224 entries), so indexing with byte - 0x20 for any
// byte from 0x20 up stays inside it.
static_assert(sizeof(kSymbolFrom20) / sizeof(kSymbolFrom20[0]) == 0xE0);

// The converter name of a Windows code page.
QByteArray ConverterName(int codePage)
{
    // Only code pages whose converter name differs from the windows-N pattern are listed; any
    // other falls through, for example 1251 becomes "windows-1251", and page() falls back to 1252
    // when the converter does not know the name.
    switch (codePage) {
    case 932:
        return "windows-31j";
    case 936:
        return "windows-936";
    case 949:
        return "windows-949";
    case 950:
        return "windows-950";
    case 1361:
        return "johab";
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 10000:
        return "macintosh";
    default:
        return "windows-" + QByteArray::number(codePage);
    }
}

bool IsDoubleByte(int codePage)
{
    // These pages are decoded with a QStringDecoder and the lead-byte scan in decode rather than a
    // byte table.
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 || codePage == 1361;
}

bool IsLeadByte(int codePage, unsigned char b)
{
    // 932 and 1361 have their own lead-byte ranges and every other double-byte page uses
    // 0x81–0xFE; a byte such as 0x41 is never a lead byte and stands alone.
    switch (codePage) {
    case 932:
        return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 1361:
        return (b >= 0x84 && b <= 0xD3) || (b >= 0xD8 && b <= 0xDE) || (b >= 0xE0 && b <= 0xF9);
    default:
        return b >= 0x81 && b <= 0xFE;
    }
}

} // namespace

int CodePageOfCharset(int charset)
{
    // A linear scan returns the first matching entry; a character set not in the table gives 0, as
    // the default set does.
    for (const CharsetCodePage &entry : kCharsets) {
        if (entry.charset == charset)
            return entry.codePage;
    }
    return 0;
}

char16_t SymbolFontCharacter(unsigned char byte)
{
    // Bytes below 0x20 are control characters and pass through unchanged.
    if (byte < 0x20)
        return byte;
    const char16_t mapped = kSymbolFrom20[byte - 0x20];
    // Bytes with a zero entry map into the private-use range, for example 0x80 becomes U+F080.
    return mapped ? mapped : char16_t(0xF000 + byte);
}

namespace {

// Fills a single-byte code page's table with the character of each byte.
template <typename CharOf> void FillTable(char16_t (&table)[256], CharOf charOf)
{
    for (int b = 0; b < 256; ++b)
        table[b] = charOf(static_cast<unsigned char>(b));
}

} // namespace

// A Page is built once per code page and cached. The returned reference points at the heap object
// the shared_ptr owns, so it stays valid when the hash grows, which lets current_ be a plain
// pointer.
const CodePageDecoder::Page &CodePageDecoder::page(int codePage)
{
    auto found = pages_.constFind(codePage);
    if (found != pages_.constEnd())
        return **found;
    auto made = std::make_shared<Page>();
    if (codePage == kSymbolCodePage) {
        FillTable(made->table, SymbolFontCharacter);
    } else {
        auto decoder
            = std::make_shared<QStringDecoder>(ConverterName(codePage).constData(), QStringConverter::Flag::Stateless);
        // Code page 1252, and any name the converter does not know, use the Windows1252Char table.
        if (codePage == kDefaultCodePage || !decoder->isValid()) {
            FillTable(made->table, [](unsigned char b) { return Windows1252Char(b); });
        } else if (IsDoubleByte(codePage)) {
            made->doubleByte = true;
            made->decoder = decoder;
        } else {
            // Each byte is decoded on its own, and a byte that does not give exactly one UTF-16
            // unit becomes U+FFFD.
            FillTable(made->table, [&decoder](unsigned char b) {
                const char c = char(b);
                const QString s = (*decoder)(QByteArrayView(&c, 1));
                return s.size() == 1 ? s.at(0).unicode() : char16_t(0xFFFD);
            });
        }
    }
    pages_.insert(codePage, made);
    return *made;
}

void CodePageDecoder::setCodePage(int codePage)
{
    // Reselecting the current page keeps a waiting lead byte, whereas a different page drops it
    // because it belongs to the old encoding.
    if (current_ && codePage == codePage_)
        return;
    waiting_.clear();
    codePage_ = codePage;
    current_ = &page(codePage);
}

void CodePageDecoder::reset()
{
    waiting_.clear();
}

void CodePageDecoder::decode(const char *bytes, qsizetype size, QString *out)
{
    // Decoding before any setCodePage uses codePage_'s default, 1252.
    if (!current_)
        setCodePage(codePage_);
    // Table path: out grows by one character per byte and is written in place.
    if (!current_->doubleByte) {
        const qsizetype at = out->size();
        out->resize(at + size);
        QChar *dst = out->data() + at;
        for (qsizetype i = 0; i < size; ++i)
            dst[i] = QChar(current_->table[static_cast<unsigned char>(bytes[i])]);
        return;
    }
    // A lead byte held from the previous call goes in front of the new bytes.
    QByteArray run = waiting_;
    waiting_.clear();
    run.append(bytes, size);
    qsizetype i = 0;
    qsizetype whole = 0;
    // whole marks the end of the last complete character. For example, in 932, the run "A\x82"
    // takes A (whole = 1), then finds 0x82 a lead byte with nothing after it; 0x82 waits and only
    // "A" is decoded.
    while (i < run.size()) {
        if (IsLeadByte(codePage_, static_cast<unsigned char>(run.at(i)))) {
            if (i + 1 >= run.size())
                break;
            i += 2;
        } else {
            i += 1;
        }
        whole = i;
    }
    if (whole < run.size())
        waiting_ = run.mid(whole);
    // Only complete characters reach the decoder, so its stateless mode never sees half a
    // character.
    if (whole > 0)
        out->append(QString((*current_->decoder)(QByteArrayView(run.constData(), whole))));
}

} // namespace corvane::rtf
