/*
 * Splits rich text bytes into tokens on demand, with pos_ as its only moving state. next() drops
 * CR, LF and NUL between tokens and returns group braces, control words with an optional integer
 * parameter, control symbols, \'hh bytes and runs of plain text. readBinary lets the caller take
 * raw bytes that must not be read as tokens. Word and text tokens are views made with
 * QByteArray::fromRawData, so they are valid only while data_ holds its bytes.
 */
#include "richtext/RtfTokenizer.h"

#include <limits>

namespace corvane {

namespace {

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Control words longer than this are not RTF; the rest of the name is read
// and dropped so that a run of letters cannot grow a token without bound.
constexpr int kMaxWordLength = 32;

} // namespace

RtfTokenizer::RtfTokenizer(const QByteArray &data)
    : data_(data)
{
}

RtfTokenizer::Token RtfTokenizer::next()
{
    Token token;
    const qsizetype size = data_.size();
    while (pos_ < size) {
        const char c = data_.at(pos_);
        if (c == '{' || c == '}') {
            ++pos_;
            token.kind = c == '{' ? Kind::GroupStart : Kind::GroupEnd;
            return token;
        }
        if (c == '\\') {
            ++pos_;
            // A \' with no hex digit yields no token; the loop goes on and reads what follows it
            // as text.
            if (readEscape(&token))
                return token;
            continue;
        }
        // Line breaks and NUL outside escapes carry no content.
        if (c == '\r' || c == '\n' || c == '\0') {
            ++pos_;
            continue;
        }
        readText(&token);
        return token;
    }
    token.kind = Kind::End;
    return token;
}

bool RtfTokenizer::readEscape(Token *token)
{
    const qsizetype size = data_.size();
    if (pos_ >= size)
        return true; // a lone backslash at the end
    const char d = data_.at(pos_);
    if (IsAsciiLetter(d)) {
        readControlWord(token);
        return true;
    }
    ++pos_;
    if (d == '\'')
        return readHexByte(token);
    // A backslash before a line break is read as \par.
    if (d == '\r' || d == '\n') {
        token->kind = Kind::ControlWord;
        token->word = "par";
        return true;
    }
    token->kind = Kind::ControlSymbol;
    token->symbol = d;
    return true;
}

// A name longer than kMaxWordLength is cut: a run of 40 letters yields a 32-byte word, and all 40
// letters are consumed.
void RtfTokenizer::readControlWord(Token *token)
{
    const qsizetype size = data_.size();
    token->kind = Kind::ControlWord;
    const qsizetype start = pos_;
    while (pos_ < size && IsAsciiLetter(data_.at(pos_)))
        ++pos_;
    // The name is a view of the data: no copy per word.
    token->word = QByteArray::fromRawData(data_.constData() + start, qMin<qsizetype>(pos_ - start, kMaxWordLength));
    readParameter(token);
    if (pos_ < size && data_.at(pos_) == ' ')
        ++pos_; // the delimiting blank belongs to the word
}

void RtfTokenizer::readParameter(Token *token)
{
    const qsizetype size = data_.size();
    bool negative = false;
    // A minus counts only when a digit follows, so in "\li-x" the "-x" is left to be read as text.
    if (pos_ < size && data_.at(pos_) == '-' && pos_ + 1 < size && IsDigit(data_.at(pos_ + 1))) {
        negative = true;
        ++pos_;
    }
    if (pos_ >= size || !IsDigit(data_.at(pos_)))
        return;
    token->hasParam = true;
    qint64 value = 0;
    constexpr qint64 kLimit = qint64(std::numeric_limits<int>::max()) + 1;
    // Growth stops once the value passes INT_MAX + 1, so a long run of digits cannot overflow; the
    // value is then clamped to int, so "99999999999" gives INT_MAX and "-2147483648" gives
    // INT_MIN.
    while (pos_ < size && IsDigit(data_.at(pos_))) {
        if (value < kLimit)
            value = value * 10 + (data_.at(pos_) - '0');
        ++pos_;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        value = std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        value = std::numeric_limits<int>::min();
    token->param = int(value);
}

bool RtfTokenizer::readHexByte(Token *token)
{
    // Two hex digits; a truncated or broken escape yields what was there
    // and leaves the rest to be read as text.
    const qsizetype size = data_.size();
    int value = 0;
    int digits = 0;
    // With one hex digit, "\'4g" gives byte 4 and leaves "g" to be read as text.
    while (digits < 2 && pos_ < size) {
        const int h = HexValue(data_.at(pos_));
        if (h < 0)
            break;
        value = value * 16 + h;
        ++digits;
        ++pos_;
    }
    if (digits == 0)
        return false;
    token->kind = Kind::HexByte;
    token->byte = static_cast<unsigned char>(value);
    return true;
}

void RtfTokenizer::readText(Token *token)
{
    const qsizetype size = data_.size();
    token->kind = Kind::Text;
    const qsizetype start = pos_;
    while (pos_ < size) {
        const char e = data_.at(pos_);
        // The run ends at each character that next() treats specially, and it is at least one byte
        // long, because next() calls this only on another character.
        if (e == '{' || e == '}' || e == '\\' || e == '\r' || e == '\n' || e == '\0')
            break;
        ++pos_;
    }
    token->text = QByteArray::fromRawData(data_.constData() + start, pos_ - start);
}

QByteArray RtfTokenizer::readBinary(qint64 count)
{
    if (count <= 0)
        return {};
    const qint64 available = data_.size() - pos_;
    // A count past the end returns only the bytes that remain; pos_ moves past them so they are
    // never read as tokens.
    const qint64 n = count < available ? count : available;
    const QByteArray bytes = data_.mid(pos_, n);
    pos_ += n;
    return bytes;
}

} // namespace corvane
