/*
 * Reads RTF into a QTextDocument in one pass over the tokenizer's tokens. A stack of groups drives
 * the parse: each group starts as a copy of its parent's state, and its destination decides where
 * text, hex bytes and control words go. Table destinations (fonts, colours, lists, list overrides)
 * fill lookup tables, and each entry is committed when the group its first word opened closes.
 * \pict groups gather bytes that are decoded and inserted when the group closes inside body text.
 * Body text is buffered in runs of one format and written through a single cursor, paragraph by
 * paragraph, and finish() settles the last paragraph.
 */
#include "platform/richedit/RtfReader.h"

#include "platform/richedit/RtfImages.h"
#include "platform/richedit/RtfPicture.h"
#include "platform/richedit/RtfTokenizer.h"
#include "platform/richedit/RtfWords.h"
#include "platform/richedit/RtfUnits.h"
#include "platform/richedit/Windows1252.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>

#include <algorithm>

namespace corvane {

namespace {

FaceStandIn g_standIn = nullptr;

using namespace rtf;

// Parser state for one document: run() consumes tokens until their end or until the outermost
// group closes, and Read makes a new Reader for each call.
class Reader
{
public:
    Reader(const QByteArray &data, QTextDocument *doc)
        : tokens_(data)
        , doc_(doc)
        , cursor_(doc)
    {
    }

    void run();

private:
    // Needs a non-empty stack; run() calls the dispatchers only then.
    Group &top() { return stack_.last(); }

    void pushGroup();
    void popGroup();
    void controlWord(const RtfTokenizer::Token &t);
    void controlSymbol(char symbol);
    void text(const QByteArray &bytes);
    void character(QChar ch);
    void hexByte(unsigned char byte);
    void unicodeChar(int value);

    void startDestination(Dest dest, Opened opened = Opened::Nothing);

    void appendText(const QString &s);
    void flushText();
    QTextCharFormat charFormat(const CharState &c);
    QTextBlockFormat blockFormat(const ParaState &p) const;
    void endParagraph();
    void finish();
    void insertPicture();
    void commitFont();
    QColor colourAt(int index) const;
    bool resolveList(const ListRef &ref, QTextListFormat *format) const;

    RtfTokenizer tokens_;
    QTextDocument *doc_;
    QTextCursor cursor_;
    QList<Group> stack_;
    // Groups opened past kMaxGroupDepth that got no stack entry. Their closing braces are consumed
    // before any real group is popped, so the stack stays paired with the braces. Content inside
    // them is handled with the deepest real group's state.
    int overflowDepth_ = 0;
    int skipChars_ = 0;
    // Set by \* and cleared by the next control word or text, so only the word right after it
    // counts as starred.
    bool sawStar_ = false;

    // Tables.
    QMap<int, QString> fonts_;
    // Font number from \deff, used by characters whose state names no font (font < 0).
    int defaultFont_ = -1;
    // Font entry being read: its number from \f and its name as raw bytes, decoded from
    // Windows-1252 when committed.
    FontEntry pendingFont_;
    // Colour table in order; an entry given no \red, \green or \blue is an invalid QColor.
    QList<QColor> colours_;
    // Whether any colour component was given since the last ';'.
    bool colourSet_ = false;
    int red_ = 0, green_ = 0, blue_ = 0;
    QHash<int, QList<int>> listLevels_; // list id -> nfc per level
    // Start number of each list's first level, keyed by list id. Key -1 holds the first level's
    // start of the list being read until its \list group closes.
    QHash<int, int> listStarts_;
    // The nfc of each level of the list being read, in order.
    QList<int> pendingLevels_;
    int pendingLevelNfc_ = 0;
    int pendingLevelStart_ = 1;
    int pendingListId_ = 0;
    QHash<int, int> overrides_; // ls -> list id
    int pendingOverrideList_ = 0;
    int pendingOverrideLs_ = 0;
    // Numbering from the \pn group being read; it is handed to the enclosing group's paragraph
    // when the \pn group closes.
    ListRef pendingPn_;
    // Text of a \pntxta or \pntxtb group being read, stored as suffix or prefix when that group
    // closes.
    QString pnText_;
    // Picture being read: its kind, its size words and the bytes gathered from hex text or \bin.
    PictState pict_;
    int pictDepth_ = 0;

    // Body.
    QString pendingText_;
    QTextCharFormat pendingFormat_;
    // Character state that produced pendingFormat_, so text in an unchanged state needs no new
    // format.
    CharState pendingState_;
    bool havePending_ = false;
    // Whether the current block holds text or a picture; finish() uses it to tell a trailing \par
    // from an unended last paragraph.
    bool blockHasContent_ = false;
    bool sawPar_ = false;
    // List the previous paragraph joined. A paragraph outside any list clears it, so the next list
    // paragraph starts a new QTextList.
    QTextList *lastList_ = nullptr;
    ListRef lastListRef_;
    // Set when the outermost group closes, which makes run() stop.
    bool ended_ = false;
    // State of the outermost group as it closed, read by finish() once the stack is empty.
    Group outermost_;
};

// Tab stops default to 720 twips until \deftab changes them. Tokens before the first group or
// after the outermost group closes are never handled, and input that ends with groups still open
// still reaches finish().
void Reader::run()
{
    // The document's outermost group is the first of the stack.
    doc_->setIndentWidth(kRtfListIndentPixels);
    QTextOption option = doc_->defaultTextOption();
    option.setTabStopDistance(720 / kTwipsPerPixel);
    doc_->setDefaultTextOption(option);
    for (;;) {
        const RtfTokenizer::Token t = tokens_.next();
        switch (t.kind) {
        case RtfTokenizer::Kind::End:
            finish();
            return;
        case RtfTokenizer::Kind::GroupStart:
            pushGroup();
            break;
        case RtfTokenizer::Kind::GroupEnd:
            popGroup();
            if (ended_) {
                finish();
                return;
            }
            break;
        case RtfTokenizer::Kind::ControlWord:
            if (!stack_.isEmpty())
                controlWord(t);
            break;
        case RtfTokenizer::Kind::ControlSymbol:
            if (!stack_.isEmpty())
                controlSymbol(t.symbol);
            break;
        case RtfTokenizer::Kind::HexByte:
            if (!stack_.isEmpty())
                hexByte(t.byte);
            break;
        case RtfTokenizer::Kind::Text:
            if (!stack_.isEmpty())
                text(t.text);
            break;
        }
    }
}

void Reader::pushGroup()
{
    skipChars_ = 0;
    if (stack_.size() >= RtfReader::kMaxGroupDepth) {
        ++overflowDepth_;
        return;
    }
    Group g = stack_.isEmpty() ? Group() : stack_.last();
    g.opened = Opened::Nothing;
    g.first = true;
    g.starred = false;
    stack_.append(g);
}

void Reader::popGroup()
{
    skipChars_ = 0;
    if (overflowDepth_ > 0) {
        --overflowDepth_;
        return;
    }
    if (stack_.isEmpty())
        return;
    // The entry that the closing group's first word began is committed according to
    // closing.opened.
    const Group closing = stack_.takeLast();
    switch (closing.opened) {
    case Opened::FontEntry:
        commitFont();
        break;
    // The level's nfc is kept only when the level sits directly in a \list. The first level's
    // start is parked under key -1 because \listid may follow the levels and is known only when
    // the \list group closes.
    case Opened::ListLevel:
        if (!stack_.isEmpty() && stack_.last().dest == Dest::List)
            pendingLevels_.append(pendingLevelNfc_);
        if (pendingLevels_.size() == 1)
            listStarts_[-1] = pendingLevelStart_;
        break;
    // A list with no levels is stored empty; resolveList then falls back to a bullet for a
    // positive \ls.
    case Opened::List:
        listLevels_.insert(pendingListId_, pendingLevels_);
        listStarts_.insert(pendingListId_, listStarts_.value(-1, 1));
        pendingLevels_.clear();
        break;
    case Opened::ListOverride:
        // A later override for the same \ls replaces the earlier one.
        overrides_.insert(pendingOverrideLs_, pendingOverrideList_);
        break;
    case Opened::Pn:
        // \pn describes the paragraph of the enclosing group.
        // (\pnlvlcont marks a paragraph of a list that shows no number.)
        if (!stack_.isEmpty())
            stack_.last().para.list = pendingPn_;
        break;
    // A picture is inserted only when its enclosing group is body text; pictures in tables or
    // skipped groups are not shown.
    case Opened::Pict:
        if (pictDepth_ > 0)
            --pictDepth_;
        if (!stack_.isEmpty() && stack_.last().dest == Dest::Body)
            insertPicture();
        break;
    case Opened::Nothing:
        break;
    }
    // Leaving the font table commits an entry that has no ';' of its own; for example, in
    // {\fonttbl\f0 Arial}, "Arial" is stored at this point.
    if (closing.dest == Dest::FontTable && !stack_.isEmpty() && stack_.last().dest != Dest::FontTable)
        commitFont();
    if (closing.dest == Dest::PnTextAfter || closing.dest == Dest::PnTextBefore) {
        if (closing.dest == Dest::PnTextAfter)
            pendingPn_.suffix = pnText_;
        else
            pendingPn_.prefix = pnText_;
        pnText_.clear();
    }
    // An empty stack means the outermost group just closed.
    if (stack_.isEmpty()) {
        outermost_ = closing;
        ended_ = true;
    }
}

// Sets the current group's destination. 'opened' records which entry the group's closing must
// commit; Nothing leaves an earlier mark in place.
void Reader::startDestination(Dest dest, Opened opened)
{
    top().dest = dest;
    if (opened != Opened::Nothing)
        top().opened = opened;
}

void Reader::controlWord(const RtfTokenizer::Token &t)
{
    const QByteArray &w = t.word;
    const bool has = t.hasParam;
    const int p = t.param;
    Group &g = top();
    const bool first = g.first;
    g.first = false;
    const bool starred = sawStar_;
    sawStar_ = false;

    if (w == "bin") {
        // The payload is raw bytes wherever it stands, also in a skipped
        // destination: it must never be read as rich text.
        const QByteArray bytes = tokens_.readBinary(has ? qMax(0, p) : 0);
        // A missing or negative count reads nothing; outside a picture the bytes are read and then
        // dropped.
        if (g.dest == Dest::Pict)
            pict_.data.append(bytes);
        return;
    }

    if (skipChars_ > 0 && g.dest != Dest::Skip) {
        // A fallback of a \u escape: control words count as one character,
        // except those that end the fallback early.
        if (w != "par" && w != "line" && w != "tab") {
            --skipChars_;
            return;
        }
        // After \par, \line or \tab the fallback is over, and the word is handled as usual.
        skipChars_ = 0;
    }

    if (g.dest == Dest::Skip)
        return;

    // Words that open a destination when they begin a group.
    if (w == "fonttbl") {
        startDestination(Dest::FontTable);
        return;
    }
    if (w == "colortbl") {
        startDestination(Dest::ColorTable);
        colourSet_ = false;
        return;
    }
    if (w == "listtable") {
        startDestination(Dest::ListTable);
        return;
    }
    if (w == "listoverridetable") {
        startDestination(Dest::ListOverrideTable);
        return;
    }
    // A new picture starts from default state, so bytes left from an unfinished earlier picture
    // are dropped.
    if (w == "pict") {
        pict_ = PictState();
        ++pictDepth_;
        startDestination(Dest::Pict, Opened::Pict);
        return;
    }
    if (w == "object") {
        startDestination(Dest::ObjectShell);
        return;
    }
    if (w == "shp") {
        startDestination(Dest::ShapeShell);
        return;
    }
    // The \result of an object or the \shprslt of a shape holds visible content, which is read as
    // body text; anywhere else these groups are skipped.
    if (w == "result" || w == "shprslt") {
        if (g.dest == Dest::ObjectShell || g.dest == Dest::ShapeShell)
            startDestination(Dest::Body);
        else
            startDestination(Dest::Skip);
        return;
    }
    if (w == "shppict" || w == "fldrslt" || w == "field") {
        return; // their content is body text
    }
    // \pn outside body text falls through to the checks below.
    if (w == "pn" && (g.dest == Dest::Body)) {
        pendingPn_ = ListRef();
        pendingPn_.active = true;
        pendingPn_.fromPn = true;
        startDestination(Dest::Pn, Opened::Pn);
        return;
    }
    // For words IsSkippedDestination accepts, the rest of the group and all of its sub-groups are
    // ignored.
    if (IsSkippedDestination(w)) {
        startDestination(Dest::Skip);
        return;
    }

    switch (g.dest) {
    // \f begins an entry and commits the one before it; when \f begins its own group, that group's
    // close commits the entry. Starred sub-groups are skipped so their text does not join the
    // name.
    case Dest::FontTable:
        if (w == "f") {
            commitFont();
            pendingFont_.number = p;
            if (first)
                g.opened = Opened::FontEntry;
        } else if (starred && first) {
            startDestination(Dest::Skip);
        }
        return;
    case Dest::ColorTable:
        // Components are clamped to 0..255 (\red300 gives 255) and last until the ';' that stores
        // the colour.
        if (w == "red") {
            red_ = std::clamp(p, 0, 255);
            colourSet_ = true;
        } else if (w == "green") {
            green_ = std::clamp(p, 0, 255);
            colourSet_ = true;
        } else if (w == "blue") {
            blue_ = std::clamp(p, 0, 255);
            colourSet_ = true;
        } else if (starred && first) {
            startDestination(Dest::Skip);
        }
        return;
    case Dest::ListTable:
        if (w == "list" && first) {
            pendingLevels_.clear();
            pendingListId_ = 0;
            startDestination(Dest::List, Opened::List);
        } else if (starred && first) {
            startDestination(Dest::Skip);
        }
        return;
    // Any sub-group of a list other than a level is skipped together with its text.
    case Dest::List:
        if (w == "listlevel" && first) {
            pendingLevelNfc_ = 0;
            pendingLevelStart_ = 1;
            startDestination(Dest::ListLevel, Opened::ListLevel);
        } else if (w == "listid") {
            pendingListId_ = p;
        } else if (first) {
            startDestination(Dest::Skip);
        }
        return;
    case Dest::ListLevel:
        // Within a level, a sub-group is skipped whatever its first word.
        if (w == "levelnfc" || w == "levelnfcn")
            pendingLevelNfc_ = p;
        else if (w == "levelstartat")
            pendingLevelStart_ = p;
        else if (first)
            startDestination(Dest::Skip);
        return;
    case Dest::ListOverrideTable:
        if (w == "listoverride" && first) {
            pendingOverrideList_ = 0;
            pendingOverrideLs_ = 0;
            startDestination(Dest::ListOverride, Opened::ListOverride);
        } else if (first) {
            startDestination(Dest::Skip);
        }
        return;
    case Dest::ListOverride:
        if (w == "listid")
            pendingOverrideList_ = p;
        else if (w == "ls")
            pendingOverrideLs_ = p;
        else if (first)
            startDestination(Dest::Skip);
        return;
    // Words apply in order, so a style word after \pnlvlblt replaces the disc. \pnlvl counts from
    // one: \pnlvl3 gives level 2, clamped to 0..8.
    case Dest::Pn:
    case Dest::PnTextAfter:
    case Dest::PnTextBefore:
        if (w == "pnlvlblt") {
            pendingPn_.style = QTextListFormat::ListDisc;
        } else if (w == "pnlvlbody") {
            pendingPn_.style = QTextListFormat::ListDecimal;
        } else if (w == "pnlvlcont") {
            pendingPn_.active = false;
        } else if (w == "pnlvl") {
            pendingPn_.level = std::clamp(p - 1, 0, 8);
            pendingPn_.style = QTextListFormat::ListDecimal;
        } else if (w == "pndec") {
            pendingPn_.style = QTextListFormat::ListDecimal;
        } else if (w == "pnlcltr") {
            pendingPn_.style = QTextListFormat::ListLowerAlpha;
        } else if (w == "pnucltr") {
            pendingPn_.style = QTextListFormat::ListUpperAlpha;
        } else if (w == "pnlcrm") {
            pendingPn_.style = QTextListFormat::ListLowerRoman;
        } else if (w == "pnucrm") {
            pendingPn_.style = QTextListFormat::ListUpperRoman;
        } else if (w == "pnstart") {
            pendingPn_.start = std::clamp(p, 0, 32767);
        } else if (w == "pntxta" && first) {
            pnText_.clear();
            startDestination(Dest::PnTextAfter);
        } else if (w == "pntxtb" && first) {
            pnText_.clear();
            startDestination(Dest::PnTextBefore);
        } else if (starred && first) {
            startDestination(Dest::Skip);
        }
        return;
    // \picscalex and \picscaley are percentages clamped to 1..1000. A sub-group of the picture is
    // skipped when its first word is unknown or starred, so its text is never read as hex data.
    case Dest::Pict:
        if (w == "pngblip")
            pict_.kind = RtfPictureKind::Png;
        else if (w == "jpegblip")
            pict_.kind = RtfPictureKind::Jpeg;
        else if (w == "dibitmap")
            pict_.kind = RtfPictureKind::Dib;
        else if (w == "wbitmap")
            pict_.kind = RtfPictureKind::DeviceBitmap;
        else if (w == "wmetafile")
            pict_.kind = RtfPictureKind::Wmf;
        else if (w == "emfblip")
            pict_.kind = RtfPictureKind::Emf;
        else if (w == "picw")
            pict_.picw = std::clamp(p, 0, 1000000);
        else if (w == "pich")
            pict_.pich = std::clamp(p, 0, 1000000);
        else if (w == "picwgoal")
            pict_.goalw = std::clamp(p, 0, 1000000);
        else if (w == "pichgoal")
            pict_.goalh = std::clamp(p, 0, 1000000);
        else if (w == "picscalex")
            pict_.scalex = std::clamp(p, 1, 1000);
        else if (w == "picscaley")
            pict_.scaley = std::clamp(p, 1, 1000);
        else if (first && (starred || g.opened != Opened::Pict))
            startDestination(Dest::Skip);
        return;
    // Only the result sub-groups caught above become text; words standing directly in the shell
    // are ignored.
    case Dest::ObjectShell:
    case Dest::ShapeShell:
        if (first && g.opened == Opened::Nothing && stack_.size() > 1
            && stack_.at(stack_.size() - 2).dest == g.dest) {
            // A sub-group of the shell other than its result: not text.
            startDestination(Dest::Skip);
        }
        return;
    case Dest::Skip:
        return;
    case Dest::Body:
        break;
    }

    // Body.
    if (starred && first) {
        startDestination(Dest::Skip);
        return;
    }
    // \sect, \page and \row only end the paragraph; no section, page or table structure is kept.
    if (w == "par" || w == "sect" || w == "page" || w == "row") {
        endParagraph();
        return;
    }
    if (w == "line") {
        character(QChar::LineSeparator);
        return;
    }
    // Table cells are flattened to tabs.
    if (w == "tab" || w == "cell") {
        character(QLatin1Char('\t'));
        return;
    }
    if (w == "u") {
        unicodeChar(p);
        skipChars_ = g.uc;
        return;
    }
    // Clamped to 0..10 and kept in the group, so it ends when the group closes.
    if (w == "uc") {
        g.uc = std::clamp(p, 0, 10);
        return;
    }
    if (w == "deff") {
        defaultFont_ = p;
        return;
    }
    // A zero or negative \deftab changes nothing; other values are clamped to at least 15 twips.
    if (w == "deftab") {
        if (p > 0) {
            QTextOption option = doc_->defaultTextOption();
            option.setTabStopDistance(std::clamp(p, 15, kMaxTwips) / kTwipsPerPixel);
            doc_->setDefaultTextOption(option);
        }
        return;
    }
    if (const char16_t special = SpecialCharacter(w)) {
        character(QChar(special));
        return;
    }
    // A word ApplyCharacterWord does not take is passed to ApplyParagraphWord.
    if (ApplyCharacterWord(top().chr, defaultFont_, w, has, p))
        return;
    ApplyParagraphWord(top().para, w, p);
}

// \* is checked before the fallback count, so it never counts as a fallback character. Escaped
// braces and backslashes go through text() like literal text.
void Reader::controlSymbol(char symbol)
{
    if (top().dest == Dest::Skip)
        return;
    if (symbol == '*') {
        sawStar_ = true;
        top().starred = true;
        return;
    }
    if (skipChars_ > 0) {
        --skipChars_;
        return;
    }
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        text(QByteArray(1, symbol));
        break;
    case '~':
        character(QChar(0x00A0));
        break;
    case '_':
        character(QChar(0x2011));
        break;
    case '-': // optional hyphen: shown only where a line breaks
        break;
    case '\t':
        character(QLatin1Char('\t'));
        break;
    // Other symbols are ignored.
    default:
        break;
    }
}

// Picture data comes only as hex text or \bin, so \'hh inside a picture is dropped. In the font
// table the raw byte is kept for Windows-1252 decoding at commit; elsewhere the byte is mapped
// through Windows-1252.
void Reader::hexByte(unsigned char byte)
{
    if (skipChars_ > 0) {
        --skipChars_;
        return;
    }
    const Dest dest = top().dest;
    if (dest == Dest::Pict || dest == Dest::Skip)
        return;
    if (dest == Dest::FontTable) {
        pendingFont_.name.append(char(byte));
        return;
    }
    character(Windows1252ToUnicode(byte));
}

void Reader::unicodeChar(int value)
{
    // \u takes a signed 16-bit number; values outside are taken modulo 2^16.
    const char16_t unit = char16_t(value & 0xFFFF);
    character(QChar(unit));
}

// Clears 'first' so a later word does not count as the group's first. Fallback characters are
// taken from the start of the bytes: with two left, "ab c" loses "ab".
void Reader::text(const QByteArray &bytes)
{
    Group &g = top();
    g.first = false;
    sawStar_ = false;
    qsizetype from = 0;
    if (skipChars_ > 0) {
        const qsizetype n = qMin<qsizetype>(skipChars_, bytes.size());
        skipChars_ -= int(n);
        from = n;
    }
    if (from >= bytes.size())
        return;
    switch (g.dest) {
    case Dest::Skip:
    case Dest::ObjectShell:
    case Dest::ShapeShell:
    case Dest::ListTable:
    case Dest::List:
    case Dest::ListLevel:
    case Dest::ListOverrideTable:
    case Dest::ListOverride:
    case Dest::Pn:
        return;
    case Dest::FontTable:
        for (qsizetype i = from; i < bytes.size(); ++i) {
            if (bytes.at(i) == ';')
                commitFont();
            else
                pendingFont_.name.append(bytes.at(i));
        }
        return;
    // Each ';' ends an entry, so "{\colortbl;\red255\green0\blue0;}" gives an invalid colour at
    // index 0 and red at index 1.
    case Dest::ColorTable:
        for (qsizetype i = from; i < bytes.size(); ++i) {
            if (bytes.at(i) != ';')
                continue;
            colours_.append(colourSet_ ? QColor(red_, green_, blue_) : QColor());
            colourSet_ = false;
            red_ = green_ = blue_ = 0;
        }
        return;
    // Two hex digits make one byte; any other character, such as whitespace, is ignored. A half
    // byte waits across tokens, and a lone final digit is never stored.
    case Dest::Pict:
        for (qsizetype i = from; i < bytes.size(); ++i) {
            const char c = bytes.at(i);
            int h = -1;
            if (c >= '0' && c <= '9')
                h = c - '0';
            else if (c >= 'a' && c <= 'f')
                h = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                h = c - 'A' + 10;
            if (h < 0)
                continue;
            if (pict_.nibble < 0) {
                pict_.nibble = h;
            } else {
                pict_.data.append(char(pict_.nibble * 16 + h));
                pict_.nibble = -1;
            }
        }
        return;
    case Dest::PnTextAfter:
    case Dest::PnTextBefore:
        for (qsizetype i = from; i < bytes.size(); ++i)
            pnText_.append(Windows1252ToUnicode(static_cast<unsigned char>(bytes.at(i))));
        return;
    // Body bytes are mapped one by one through Windows-1252.
    case Dest::Body: {
        QString s;
        s.reserve(bytes.size() - from);
        for (qsizetype i = from; i < bytes.size(); ++i)
            s.append(Windows1252ToUnicode(static_cast<unsigned char>(bytes.at(i))));
        appendText(s);
        return;
    }
    }
}

void Reader::character(QChar ch)
{
    const Dest dest = top().dest;
    if (dest == Dest::Body) {
        appendText(QString(ch));
    } else if (dest == Dest::PnTextAfter || dest == Dest::PnTextBefore) {
        pnText_.append(ch);
    } else if (dest == Dest::FontTable) {
        // Non-ASCII face names arrive as \'hh or \u; keep them as text.
        const int b = UnicodeToWindows1252(ch);
        // '?' replaces a character that Windows-1252 cannot hold.
        pendingFont_.name.append(b >= 0 ? char(b) : '?');
    }
}

// An entry is stored only when it has a number and a name that is not blank after trimming. A
// repeated number replaces the earlier face.
void Reader::commitFont()
{
    if (pendingFont_.number >= 0) {
        QByteArray name = pendingFont_.name.trimmed();
        if (!name.isEmpty())
            fonts_.insert(pendingFont_.number, FromWindows1252(name));
    }
    pendingFont_ = FontEntry();
}

// Index 0, the table's first entry, and any index outside the table give an invalid colour, which
// charFormat then leaves unset.
QColor Reader::colourAt(int index) const
{
    if (index <= 0 || index >= colours_.size())
        return {};
    return colours_.at(index);
}

// Half points halve to points: 24 gives 12.0. An unset font takes \deff, and a number missing from
// the table leaves the family unset. A vertical value of 1 gives superscript, 2 gives subscript
// and anything else gives the baseline.
QTextCharFormat Reader::charFormat(const CharState &c)
{
    QTextCharFormat f;
    const int fontNumber = c.font >= 0 ? c.font : defaultFont_;
    const auto face = fonts_.constFind(fontNumber);
    if (face != fonts_.constEnd())
        f.setFontFamilies(FontFamiliesForFace(face.value()));
    f.setFontPointSize(c.halfPoints / 2.0);
    f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.italic);
    f.setFontStrikeOut(c.strike);
    f.setUnderlineStyle(c.underline);
    const QColor fg = colourAt(c.colour);
    if (fg.isValid())
        f.setForeground(fg);
    const QColor bg = colourAt(c.background);
    if (bg.isValid())
        f.setBackground(bg);
    if (c.vertical == 1)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (c.vertical == 2)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    return f;
}

// p.align must lie in 0..3 to index kAlign. Twips are turned into pixels. For a list paragraph,
// the first-line indent is dropped and the left margin loses one list indent per level, down to
// zero at least.
QTextBlockFormat Reader::blockFormat(const ParaState &p) const
{
    QTextBlockFormat f;
    static const Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    f.setAlignment(kAlign[p.align]);
    f.setRightMargin(p.right / kTwipsPerPixel);
    f.setTopMargin(p.before / kTwipsPerPixel);
    f.setBottomMargin(p.after / kTwipsPerPixel);
    QTextListFormat list;
    if (p.list.active && resolveList(p.list, &list)) {
        // The list's own indent stands for the hanging bullet or number.
        const double indent = kRtfListIndentPixels * list.indent();
        f.setLeftMargin(qMax(0.0, p.left / kTwipsPerPixel - indent));
    } else {
        f.setLeftMargin(p.left / kTwipsPerPixel);
        f.setTextIndent(p.first / kTwipsPerPixel);
    }
    if (!p.tabs.isEmpty())
        f.setTabPositions(p.tabs);
    return f;
}

// \ls goes through the override table to a list id, and an \ls with no override is used as the id
// itself. The level is clamped to the last defined one, so level 5 of a three-level list uses the
// third level. An nfc that ListStyleOfNfc rejects shows the paragraph outside any list. \pn
// numbering keeps its own style.
bool Reader::resolveList(const ListRef &ref, QTextListFormat *format) const
{
    QTextListFormat::Style style = ref.style;
    int start = ref.start;
    if (!ref.fromPn) {
        const int id = overrides_.value(ref.ls, ref.ls);
        const auto levels = listLevels_.constFind(id);
        if (levels != listLevels_.constEnd() && !levels->isEmpty()) {
            const int nfc = levels->value(qMin(ref.level, int(levels->size()) - 1));
            if (!ListStyleOfNfc(nfc, &style))
                return false;
            start = listStarts_.value(id, 1);
        } else if (ref.ls <= 0) {
            return false; // \ls0 means no list
        } else {
            style = QTextListFormat::ListDisc;
        }
    }
    format->setStyle(style);
    // Level 0 gives indent 1, so every list paragraph is indented at least one step.
    format->setIndent(ref.level + 1);
    if (style != QTextListFormat::ListDisc && style != QTextListFormat::ListCircle
        && style != QTextListFormat::ListSquare) {
        // Lists count from one: the start number is not kept.
        Q_UNUSED(start);
        // Only \pn numbering carries a prefix and suffix.
        if (ref.fromPn) {
            format->setNumberPrefix(ref.prefix);
            format->setNumberSuffix(ref.suffix);
        }
    }
    return true;
}

// Hidden text is dropped. A format is built only when the character state changes, and the run is
// flushed only when the format differs, so two states that give equal formats share one run.
void Reader::appendText(const QString &s)
{
    const CharState &c = top().chr;
    if (s.isEmpty() || c.hidden)
        return;
    if (!havePending_ || !(c == pendingState_)) {
        const QTextCharFormat f = charFormat(c);
        if (!havePending_ || f != pendingFormat_) {
            flushText();
            pendingFormat_ = f;
        }
        pendingState_ = c;
        havePending_ = true;
    }
    pendingText_.append(s);
    blockHasContent_ = true;
}

// One insertText per run; afterwards the cursor stands at the end of the inserted text.
void Reader::flushText()
{
    if (pendingText_.isEmpty())
        return;
    cursor_.insertText(pendingText_, pendingFormat_);
    pendingText_.clear();
}

// Formats come from the state at \par, so words after the text but before \par still apply. A
// paragraph joins lastList_ when the two refer to the same list; otherwise it starts a new list.
// The new block starts plain and takes its own formats when it ends.
void Reader::endParagraph()
{
    flushText();
    const ParaState &p = top().para;
    cursor_.setBlockFormat(blockFormat(p));
    cursor_.setBlockCharFormat(charFormat(top().chr));
    QTextListFormat listFormat;
    if (p.list.active && resolveList(p.list, &listFormat)) {
        if (lastList_ && lastListRef_.sameList(p.list)) {
            lastList_->add(cursor_.block());
        } else {
            lastList_ = cursor_.createList(listFormat);
            lastListRef_ = p.list;
        }
    } else {
        lastList_ = nullptr;
    }
    cursor_.insertBlock(QTextBlockFormat(), QTextCharFormat());
    blockHasContent_ = false;
    sawPar_ = true;
}

// \picwgoal/\pichgoal, given in twips, win first. Otherwise a metafile uses picw/pich in
// hundredths of a millimetre (picw 2540 gives 96 px), and any other picture uses its pixel size.
// \picscalex50 then halves the width, and sizes are rounded to hundredths. Pending text is flushed
// first so the picture follows it.
void Reader::insertPicture()
{
    const QImage image = DecodeRtfPicture(pict_.kind, pict_.data);
    pict_.data.clear();
    if (image.isNull())
        return;
    QSizeF size;
    if (pict_.goalw > 0 && pict_.goalh > 0) {
        size = QSizeF(pict_.goalw / kTwipsPerPixel, pict_.goalh / kTwipsPerPixel);
    } else if ((pict_.kind == RtfPictureKind::Wmf || pict_.kind == RtfPictureKind::Emf) && pict_.picw > 0
               && pict_.pich > 0) {
        // Metafile extents are in hundredths of a millimetre.
        size = QSizeF(pict_.picw * 96.0 / 2540.0, pict_.pich * 96.0 / 2540.0);
    } else {
        size = image.size();
    }
    size = QSizeF(size.width() * pict_.scalex / 100.0, size.height() * pict_.scaley / 100.0);
    flushText();
    QTextImageFormat format;
    format.setName(AddRtfImage(doc_, image));
    format.setWidth(qRound(size.width() * 100) / 100.0);
    format.setHeight(qRound(size.height() * 100) / 100.0);
    cursor_.insertImage(format);
    blockHasContent_ = true;
}

// When the last paragraph has content, or no \par was seen at all, it is formatted here from the
// innermost open group, or from the outermost group as it closed.
void Reader::finish()
{
    flushText();
    {
        if (blockHasContent_ || !sawPar_) {
            const ParaState &p = stack_.isEmpty() ? outermost_.para : stack_.last().para;
            cursor_.setBlockFormat(blockFormat(p));
            QTextListFormat listFormat;
            if (p.list.active && resolveList(p.list, &listFormat)) {
                if (lastList_ && lastListRef_.sameList(p.list))
                    lastList_->add(cursor_.block());
                else
                    cursor_.createList(listFormat);
            }
            return;
        }
    }
    // A closing \par ends the last paragraph rather than opening a new one:
    // RichEdit, Word and LibreOffice all end their text that way.
    if (sawPar_ && !blockHasContent_ && doc_->blockCount() > 1) {
        cursor_.movePosition(QTextCursor::End);
        cursor_.deletePreviousChar();
    }
}

} // namespace

// A single global setting that applies to every later read.
void SetRtfFaceStandIn(FaceStandIn standIn)
{
    g_standIn = standIn;
}

QStringList FontFamiliesForFace(const QString &face)
{
    QStringList families{face};
    if (g_standIn) {
        const QString standIn = g_standIn(face);
        if (!standIn.isEmpty() && standIn.compare(face, Qt::CaseInsensitive) != 0)
            families.append(standIn);
    }
    return families;
}

// Leading whitespace is allowed; only the "{\rtf" prefix is checked.
bool IsRichText(const QString &text)
{
    return text.trimmed().startsWith(QLatin1String("{\\rtf"));
}

bool IsRichText(const QByteArray &data)
{
    return data.trimmed().startsWith("{\\rtf");
}

// Clears the document even when it fails. Text before the first '{' is dropped. Once the prefix
// matches it returns true however malformed the rest is, and it leaves *error untouched.
bool RtfReader::Read(const QByteArray &rtf, QTextDocument *doc, QString *error)
{
    doc->clear();
    if (!IsRichText(rtf)) {
        if (error)
            *error = QStringLiteral("The text is not rich text.");
        return false;
    }
    const qsizetype start = rtf.indexOf('{');
    Reader reader(rtf.mid(start), doc);
    reader.run();
    return true;
}

// Parsing into a scratch document leaves the target unchanged on failure. The pictures that
// AddRtfImage registered in the scratch document are then copied to the target, so the names in
// the pasted fragment resolve there.
bool RtfReader::Insert(const QByteArray &rtf, QTextCursor &cursor, QString *error)
{
    QTextDocument scratch;
    if (!Read(rtf, &scratch, error))
        return false;
    cursor.insertFragment(QTextDocumentFragment(&scratch));
    if (QTextDocument *target = cursor.document())
        CopyRtfImages(scratch, target);
    return true;
}

} // namespace corvane
