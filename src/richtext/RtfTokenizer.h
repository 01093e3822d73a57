#pragma once

#include <QByteArray>

namespace corvane {

// Splits rich text into groups, control words, control symbols and text. It
// never fails: whatever the input, it walks forward to its end.
class RtfTokenizer {
public:
    enum class Kind { End, GroupStart, GroupEnd, ControlWord, ControlSymbol, HexByte, Text };

    struct Token {
        Kind kind = Kind::End;
        QByteArray word; // control word name (lower case as written)
        bool hasParam = false;
        int param = 0; // saturated to the int range
        char symbol = 0; // control symbol character
        unsigned char byte = 0; // \'hh value
        QByteArray text; // a run of plain text bytes
        // (word and text view the tokenizer's data: valid while it lives)
    };

    explicit RtfTokenizer(const QByteArray &data);

    Token next();

    // Reads up to count raw bytes (the payload of \binN); fewer at the end.
    QByteArray readBinary(qint64 count);

    bool atEnd() const { return pos_ >= data_.size(); }

private:
    // The steps of next(), each reading from pos_ on.
    bool readEscape(Token *token); // after a backslash; false when it gives no token
    void readControlWord(Token *token);
    void readParameter(Token *token);
    bool readHexByte(Token *token);
    void readText(Token *token);

    const QByteArray data_;
    qsizetype pos_ = 0;
};

} // namespace corvane
