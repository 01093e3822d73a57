#include "richtext/RtfReader.h"

#include "richtext/RtfReaderImpl.h"

#include "platform/Windows1252.h"
#include "richtext/RtfImages.h"
#include "richtext/RtfPicture.h"
#include "richtext/RtfTokenizer.h"
#include "richtext/RtfUnits.h"
#include "richtext/RtfWords.h"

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

// Set by SetRtfFaceStandIn; while it is null, FontFamiliesForFace returns only the face itself.
FaceStandIn g_standIn = nullptr;

} // namespace

namespace rtf {

void Reader::run()
{
    // The document's outermost group is the first of the stack.
    doc_->setIndentWidth(kRtfListIndentPixels);
    QTextOption option = doc_->defaultTextOption();
    // The default tab stop is 720 twips, converted to pixels; \deftab replaces it later.
    option.setTabStopDistance(720 / kTwipsPerPixel);
    doc_->setDefaultTextOption(option);
    // One edit block for the whole text: the document is laid out once, at
    // its end, instead of after every run.
    cursor_.beginEditBlock();
    // The loop ends at the End token or when popGroup closes the outermost group, so nothing after
    // the final closing brace is read.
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
            // ended_ is set by popGroup once the stack is empty.
            if (ended_) {
                finish();
                return;
            }
            break;
        case RtfTokenizer::Kind::ControlWord:
            // Tokens that come while no group is open are dropped.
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
    // A lead byte waiting for its trail byte never joins text of another
    // group: the bullet of a list (its \pntxtb) must not eat the first
    // character of the item.
    decoder_.reset();
    // Past the depth limit a brace only raises overflowDepth_, and the matching close lowers it
    // again. Content that deep is read in the state of the group at the limit.
    if (stack_.size() >= RtfReader::kMaxGroupDepth) {
        ++overflowDepth_;
        return;
    }
    // The new group starts as a copy of the enclosing group's state, with its per-group flags
    // reset; the outermost group starts from defaults.
    Group g = stack_.isEmpty() ? Group() : stack_.last();
    g.opened = Opened::Nothing;
    g.first = true;
    g.starred = false;
    g.uprBranch = false;
    if (g.upr) {
        // The first branch of \upr spells the text in the code page, the
        // second (\*\ud) in Unicode: only the second is read.
        g.dest = Dest::Skip;
        g.uprBranch = true;
    }
    g.upr = false;
    stack_.append(g);
}

void Reader::popGroup()
{
    skipChars_ = 0;
    decoder_.reset();
    if (overflowDepth_ > 0) {
        --overflowDepth_;
        return;
    }
    if (stack_.isEmpty())
        return;
    // The group is removed before its content is committed, so stack_.last() below is the
    // enclosing group.
    const Group closing = stack_.takeLast();
    switch (closing.opened) {
    case Opened::FontEntry:
        commitFont();
        break;
    case Opened::ListLevel:
        // A level counts only when its parent is a \list. Each list keeps at most nine levels, and
        // any extra levels are dropped.
        if (!stack_.isEmpty() && stack_.last().dest == Dest::List && pendingLevels_.size() < 9)
            pendingLevels_.append(pendingLevel_);
        break;
    case Opened::LevelText:
        commitLevelText();
        break;
    case Opened::List:
        // Cached paragraphs resolved their lists from the old definitions, so the cache is
        // cleared.
        paragraphCache_.clear();
        listLevels_.insert(pendingListId_, pendingLevels_);
        pendingLevels_.clear();
        break;
    case Opened::Note:
        // A note that is blank, or one past the first 10000, is dropped; noteText_ is cleared
        // either way.
        if (!noteText_.trimmed().isEmpty() && notes_.size() < 10000)
            notes_.append(noteText_);
        noteText_.clear();
        break;
    case Opened::ListOverride:
        paragraphCache_.clear();
        overrides_.insert(pendingOverrideLs_, pendingOverrideList_);
        break;
    case Opened::Pn:
        // \pn describes the paragraph of the enclosing group.
        // (\pnlvlcont marks a paragraph of a list that shows no number.)
        if (!stack_.isEmpty())
            stack_.last().para.list = pendingPn_;
        break;
    case Opened::Pict:
        if (pictDepth_ > 0)
            --pictDepth_;
        // The picture is inserted only when its enclosing group reads body text.
        if (!stack_.isEmpty() && stack_.last().dest == Dest::Body)
            insertPicture();
        break;
    case Opened::Nothing:
        break;
    }
    // This commits the last font entry of a table whose entries stand without their own groups.
    if (closing.dest == Dest::FontTable && !stack_.isEmpty() && stack_.last().dest != Dest::FontTable)
        commitFont();
    // Text gathered in \pntxta or \pntxtb becomes the suffix or prefix of the pending \pn.
    if (closing.dest == Dest::PnTextAfter || closing.dest == Dest::PnTextBefore) {
        if (closing.dest == Dest::PnTextAfter)
            pendingPn_.suffix = pnText_;
        else
            pendingPn_.prefix = pnText_;
        pnText_.clear();
    }
    if (stack_.isEmpty()) {
        // The final state of the outermost group is kept, because finish formats the last
        // paragraph with it.
        outermost_ = closing;
        ended_ = true;
    }
}

void Reader::startDestination(Dest dest, Opened opened)
{
    // Only the top group changes, so the destination ends with its closing brace.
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
    // \* applies only to the word right after it.
    const bool starred = sawStar_;
    sawStar_ = false;

    // \bin is handled before any skipping, so its bytes are always consumed; a missing or negative
    // count reads nothing.
    if (Is(w, "bin")) {
        // The payload is raw bytes wherever it stands, also in a skipped
        // destination: it must never be read as rich text.
        const QByteArray bytes = tokens_.readBinary(has ? qMax(0, p) : 0);
        if (g.dest == Dest::Pict)
            pict_.data.append(bytes);
        return;
    }

    if (skipChars_ > 0 && g.dest != Dest::Skip) {
        // A fallback of a \u escape: control words count as one character,
        // except those that end the fallback early.
        if (!Is(w, "par") && !Is(w, "line") && !Is(w, "tab")) {
            --skipChars_;
            return;
        }
        skipChars_ = 0;
    }

    if (g.dest == Dest::Skip) {
        if (Is(w, "ud") && g.uprBranch) {
            g.dest = Dest::Body;
            g.uprBranch = false;
        }
        return;
    }
    if (Is(w, "upr")) {
        g.upr = true;
        return;
    }
    if (Is(w, "ud"))
        return; // outside \upr its text is simply text

    // The order is destination words, then table words, then an unknown starred word, then note
    // words, then body words.
    if (destinationWord(g, w, first))
        return;
    if (tableWord(g, w, p, first, starred))
        return;

    // Body.
    if (starred && first) {
        startDestination(Dest::Skip);
        return;
    }
    if (g.dest == Dest::Note) {
        noteWord(g, w, has, p);
        return;
    }
    bodyWord(g, w, has, p);
}

bool Reader::destinationWord(Group &g, const QByteArray &w, bool first)
{
    // Words that open a destination when they begin a group.
    Dest dest;
    if (PlainDestination(w, &dest)) {
        startDestination(dest);
        return true;
    }
    // These words are consumed without a change of destination, so their content is read in the
    // enclosing one.
    if (Is(w, "shppict") || Is(w, "fldrslt") || Is(w, "field"))
        return true; // their content is body text
    if (Is(w, "nesttableprops"))
        return true; // a nested row's definition and its end: body words
    if (stateDestinationWord(g, w))
        return true;
    if (first && IsSkippedDestination(w)) {
        // (A destination is the first word of its group.)
        startDestination(Dest::Skip);
        return true;
    }
    return false;
}

// Destinations whose opening also resets some reader state.
bool Reader::stateDestinationWord(Group &g, const QByteArray &w)
{
    if (Is(w, "colortbl")) {
        startDestination(Dest::ColorTable);
        // Until \red, \green or \blue appears, the next ';' yields an invalid QColor.
        colourSet_ = false;
    } else if (Is(w, "pict")) {
        // Each \pict starts with empty state; pictDepth_ counts nesting.
        pict_ = PictState();
        ++pictDepth_;
        startDestination(Dest::Pict, Opened::Pict);
    } else if (Is(w, "result") || Is(w, "shprslt")) {
        // \result and \shprslt are read as body text only directly inside an object or shape
        // shell; anywhere else they are skipped.
        const bool inShell = g.dest == Dest::ObjectShell || g.dest == Dest::ShapeShell;
        startDestination(inShell ? Dest::Body : Dest::Skip);
    } else if ((Is(w, "footnote") || Is(w, "shptxt")) && g.dest != Dest::Note) {
        noteText_.clear();
        if (Is(w, "footnote"))
            ++noteCount_;
        startDestination(Dest::Note, Opened::Note);
    } else if (Is(w, "leveltext") && g.dest != Dest::ListLevel) {
        startDestination(Dest::Skip);
    } else if (Is(w, "pn") && (g.dest == Dest::Body)) {
        pendingPn_ = ListRef();
        pendingPn_.active = true;
        pendingPn_.fromPn = true;
        startDestination(Dest::Pn, Opened::Pn);
    } else {
        return false;
    }
    return true;
}

void Reader::noteWord(Group &g, const QByteArray &w, bool has, int p)
{
    // A footnote or text box keeps its text, not its formatting.
    if (Is(w, "par") || Is(w, "line") || Is(w, "row") || Is(w, "sect") || Is(w, "page") || Is(w, "nestrow"))
        noteText_.append(QLatin1Char('\n'));
    else if (Is(w, "tab") || Is(w, "cell") || Is(w, "nestcell"))
        noteText_.append(QLatin1Char('\t'));
    else if (Is(w, "chftn"))
        noteText_.append(QString::number(noteCount_));
    else if (Is(w, "u")) {
        unicodeChar(p);
        skipChars_ = g.uc;
    } else if (Is(w, "uc"))
        g.uc = std::clamp(p, 0, 10);
    else if (const char16_t special = SpecialCharacter(w))
        character(QChar(special));
    else
        ApplyCharacterWord(top().chr, defaultFont_, w, has, p);
}

void Reader::bodyWord(Group &g, const QByteArray &w, bool has, int p)
{
    if (Is(w, "par") || Is(w, "sect") || Is(w, "page")) {
        endParagraph();
        return;
    }
    if (Is(w, "line")) {
        character(QChar::LineSeparator);
        return;
    }
    if (Is(w, "tab")) {
        character(QLatin1Char('\t'));
        return;
    }
    if (tableMark(g, w, p))
        return;
    if (Is(w, "chftn")) {
        // The footnote's number; the note itself follows its paragraph.
        appendText(QString::number(noteCount_ + 1));
        return;
    }
    if (Is(w, "ansicpg")) {
        if (p > 0)
            ansiCodePage_ = p;
        return;
    }
    if (Is(w, "mac") || Is(w, "pc") || Is(w, "pca")) {
        // \mac, \pc and \pca select code pages 10000, 437 and 850.
        ansiCodePage_ = Is(w, "mac") ? 10000 : Is(w, "pc") ? 437 : 850;
        return;
    }
    if (Is(w, "u")) {
        unicodeChar(p);
        skipChars_ = g.uc;
        return;
    }
    if (Is(w, "uc")) {
        g.uc = std::clamp(p, 0, 10);
        return;
    }
    if (Is(w, "deff")) {
        defaultFont_ = p;
        // Cached formats and font families built with the old default font are dropped.
        formatCache_.clear();
        families_.clear();
        return;
    }
    if (Is(w, "deftab")) {
        if (p > 0) {
            QTextOption option = doc_->defaultTextOption();
            // The value is clamped to 15..kMaxTwips twips before conversion; a value of zero or
            // less is ignored.
            option.setTabStopDistance(std::clamp(p, 15, kMaxTwips) / kTwipsPerPixel);
            doc_->setDefaultTextOption(option);
        }
        return;
    }
    // Character words are tried first, then paragraph words. Any other word goes to
    // SpecialCharacter, and a result of zero inserts nothing.
    if (ApplyCharacterWord(top().chr, defaultFont_, w, has, p) || ApplyParagraphWord(top().para, w, p))
        return;
    if (const char16_t special = SpecialCharacter(w))
        character(QChar(special));
}

void Reader::controlSymbol(char symbol)
{
    // In a skipped group even \* is ignored.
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
        // Escaped \, { and } go through text(), so they follow the destination's handling of
        // bytes.
        text(QByteArray(1, symbol));
        break;
    case '~':
        // \~ is U+00A0 and \_ is U+2011.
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
    default:
        break;
    }
}

void Reader::hexByte(unsigned char byte)
{
    // The fallback count is taken before the destination is checked, so a byte in a picture or
    // skipped group still uses it up.
    if (skipChars_ > 0) {
        --skipChars_;
        return;
    }
    const Dest dest = top().dest;
    if (dest == Dest::Pict || dest == Dest::Skip)
        return;
    if (dest == Dest::FontTable) {
        // Font names are kept as raw bytes here.
        pendingFont_.name.append(char(byte));
        return;
    }
    if (dest == Dest::Body) {
        // Body bytes go through the stateful decoder, so a lead byte can pair with a trail byte
        // from a later token.
        appendBytes(reinterpret_cast<const char *>(&byte), 1);
        return;
    }
    if (dest == Dest::LevelText) {
        // Below ten: the place of a level's number.
        levelText_.append(QChar(Windows1252Char(byte)));
        return;
    }
    // Other destinations, such as notes and \pn text, decode in the code page of the current font.
    QString decoded;
    decoder_.setCodePage(codePageOf(top().chr));
    decoder_.decode(reinterpret_cast<const char *>(&byte), 1, &decoded);
    for (const QChar ch : qAsConst(decoded))
        character(ch);
}

void Reader::unicodeChar(int value)
{
    // \u takes a signed 16-bit number; values outside are taken modulo 2^16.
    char16_t unit = char16_t(value & 0xFFFF);
    // Word spells the Symbol font's letters in the private use area.
    if (unit >= 0xF020 && unit <= 0xF0FF && top().dest != Dest::FontTable) {
        const CharState &c = top().chr;
        // A character with no font of its own (negative) is checked against the default font.
        if (isSymbolFont(c.font >= 0 ? c.font : defaultFont_))
            unit = SymbolFontCharacter(static_cast<unsigned char>(unit - 0xF000));
    }
    character(QChar(unit));
}

void Reader::text(const QByteArray &bytes)
{
    Group &g = top();
    // Text clears first and sawStar_, so a later word is neither first nor starred.
    g.first = false;
    sawStar_ = false;
    qsizetype from = 0;
    if (skipChars_ > 0) {
        // Example: with skipChars_ 1 and the bytes "ab", from is 1 and only "b" is read.
        const qsizetype n = qMin<qsizetype>(skipChars_, bytes.size());
        skipChars_ -= int(n);
        from = n;
    }
    if (from >= bytes.size())
        return;
    switch (g.dest) {
    // These destinations hold structure, not content, so their text is dropped.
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
        fontTableText(bytes, from);
        return;
    case Dest::ColorTable:
        colourTableText(bytes, from);
        return;
    case Dest::Pict:
        pictureText(bytes, from);
        return;
    case Dest::PnTextAfter:
    case Dest::PnTextBefore:
        decoder_.setCodePage(codePageOf(g.chr));
        decoder_.decode(bytes.constData() + from, bytes.size() - from, &pnText_);
        return;
    case Dest::Note:
        // Note text stops growing past 2^24 UTF-16 units. The check comes before each append, so
        // one token may go beyond it; hidden text is left out.
        if (!g.chr.hidden && noteText_.size() < (qsizetype(1) << 24)) {
            decoder_.setCodePage(codePageOf(g.chr));
            decoder_.decode(bytes.constData() + from, bytes.size() - from, &noteText_);
        }
        return;
    case Dest::LevelText:
        for (qsizetype i = from; i < bytes.size(); ++i)
            levelText_.append(QChar(Windows1252Char(static_cast<quint8>(bytes.at(i)))));
        return;
    case Dest::Body:
        appendBytes(bytes.constData() + from, bytes.size() - from);
        return;
    }
}

void Reader::fontTableText(const QByteArray &bytes, qsizetype from)
{
    // Each ';' ends an entry, so one group may hold several fonts.
    for (qsizetype i = from; i < bytes.size(); ++i) {
        if (bytes.at(i) == ';')
            commitFont();
        else
            pendingFont_.name.append(bytes.at(i));
    }
}

void Reader::colourTableText(const QByteArray &bytes, qsizetype from)
{
    for (qsizetype i = from; i < bytes.size(); ++i) {
        if (bytes.at(i) != ';')
            continue;
        // Every ';' adds one colour. Cached formats may refer to colour indices, so the format
        // cache is cleared.
        colours_.append(colourSet_ ? QColor(red_, green_, blue_) : QColor());
        formatCache_.clear();
        colourSet_ = false;
        red_ = green_ = blue_ = 0;
    }
}

void Reader::pictureText(const QByteArray &bytes, qsizetype from)
{
    // The picture's bytes as hex digits; anything else between them is ignored.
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
        // nibble is -1 while no digit waits, so an odd digit carries over into the next token.
        // Example: "4A" gives 4*16+10 = 74.
        if (pict_.nibble < 0) {
            pict_.nibble = h;
        } else {
            pict_.data.append(char(pict_.nibble * 16 + h));
            pict_.nibble = -1;
        }
    }
}

void Reader::character(QChar ch)
{
    // The character is routed by destination; in any destination not listed it is dropped.
    const Dest dest = top().dest;
    if (dest == Dest::Body) {
        appendText(QString(ch));
    } else if (dest == Dest::PnTextAfter || dest == Dest::PnTextBefore) {
        pnText_.append(ch);
    } else if (dest == Dest::Note) {
        if (!top().chr.hidden)
            noteText_.append(ch);
    } else if (dest == Dest::LevelText) {
        levelText_.append(ch);
    } else if (dest == Dest::FontTable) {
        // A face name spelt as \u: the bytes before it are in the font's
        // code page, the character itself is whole.
        pendingFont_.face += fontNameText();
        pendingFont_.face.append(ch);
    }
}

} // namespace rtf

using rtf::Reader;

void SetRtfFaceStandIn(FaceStandIn standIn)
{
    g_standIn = standIn;
}

QStringList FontFamiliesForFace(const QString &face)
{
    QStringList families { face };
    if (g_standIn) {
        const QString standIn = g_standIn(face);
        if (!standIn.isEmpty() && standIn.compare(face, Qt::CaseInsensitive) != 0)
            families.append(standIn);
    }
    return families;
}

bool IsRichText(const QString &text)
{
    // Leading white space is trimmed before the prefix is tested.
    return text.trimmed().startsWith(QLatin1String("{\\rtf"));
}

bool IsRichText(const QByteArray &data)
{
    return data.trimmed().startsWith("{\\rtf");
}

bool RtfReader::Read(const QByteArray &rtf, QTextDocument *doc, QString *error)
{
    // The document is cleared first, so it is empty when false is returned.
    doc->clear();
    if (!IsRichText(rtf)) {
        if (error)
            *error = QStringLiteral("The text is not rich text.");
        return false;
    }
    // The prefix test passed, so a '{' exists; anything before it is dropped.
    const qsizetype start = rtf.indexOf('{');
    // Reading replaces the content: it is no step to undo, and keeping its
    // thousands of edits for undo would cost more than the text itself.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    {
        Reader reader(rtf.mid(start), doc);
        reader.run();
    }
    doc->setUndoRedoEnabled(undo);
    return true;
}

bool RtfReader::Insert(const QByteArray &rtf, QTextCursor &cursor, QString *error)
{
    // The text is read into a scratch document and inserted as a fragment. Pictures held by the
    // scratch document are then copied to the target with CopyRtfImages. If the read fails, the
    // cursor's document is left unchanged.
    QTextDocument scratch;
    if (!Read(rtf, &scratch, error))
        return false;
    cursor.insertFragment(QTextDocumentFragment(&scratch));
    if (QTextDocument *target = cursor.document())
        CopyRtfImages(scratch, target);
    return true;
}

} // namespace corvane
