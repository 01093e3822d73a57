/*
 * Reads the header tables of a rich text file (fonts, colours, lists and list overrides) and the
 * \pn and \pict groups into the reader's pending state, and answers the lookups that body text
 * needs. tableWord routes each control word by its group's destination to one handler per table.
 * The handlers fill pendingFont_, pendingLevel_, pendingPn_ or pict_, and open deeper destinations
 * through startDestination; an unknown first word of a starred group opens a Skip destination.
 * commitFont moves a finished font entry into fonts_ and fontCodePages_, and commitLevelText sets
 * the pending level's prefix and suffix. codePageOf, familiesOf, colourAt and resolveList then
 * read those maps while body text is formatted.
 */
#include "richtext/RtfReaderImpl.h"

#include "platform/Windows1252.h"
#include "richtext/RtfProperties.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfUnits.h"
#include "richtext/RtfWords.h"

#include <QTextList>
#include <QTextListFormat>

// The tables at the head of a rich text file (fonts, colours, lists) and the
// groups that describe a bullet or a picture.

namespace corvane::rtf {

// Returns true for every destination except Body and Note, so the caller stops handling the word
// here; words in Skip and in the shells are consumed silently.
bool Reader::tableWord(Group &g, const QByteArray &w, int p, bool first, bool starred)
{
    switch (g.dest) {
    case Dest::FontTable:
        fontTableWord(g, w, p, first, starred);
        return true;
    case Dest::ColorTable:
        colourTableWord(w, p, first, starred);
        return true;
    case Dest::ListTable:
    case Dest::List:
    case Dest::ListLevel:
    case Dest::LevelText:
    case Dest::ListOverrideTable:
    case Dest::ListOverride:
        listTableWord(g, w, p, first, starred);
        return true;
    case Dest::Pn:
    case Dest::PnTextAfter:
    case Dest::PnTextBefore:
        pnWord(w, p, first, starred);
        return true;
    case Dest::Pict:
        pictWord(g, w, p, first, starred);
        return true;
    case Dest::ObjectShell:
    case Dest::ShapeShell:
        // The stack_.size() check keeps the parent lookup in range; a group that opened nothing
        // and whose parent has the same shell destination is a nested group of that shell.
        if (first && g.opened == Opened::Nothing && stack_.size() > 1 && stack_.at(stack_.size() - 2).dest == g.dest) {
            // A sub-group of the shell other than its result: not text.
            startDestination(Dest::Skip);
        }
        return true;
    case Dest::Skip:
        return true;
    case Dest::Body:
    case Dest::Note:
        break;
    }
    return false;
}

// A new \f first commits the entry before it, so fonts listed one after another in a single group
// each get their own entry. When \f is the group's first word, the group's end completes the entry
// through Opened::FontEntry.
void Reader::fontTableWord(Group &g, const QByteArray &w, int p, bool first, bool starred)
{
    if (Is(w, "f")) {
        commitFont();
        pendingFont_.number = p;
        if (first)
            g.opened = Opened::FontEntry;
    } else if (Is(w, "fcharset")) {
        pendingFont_.charset = p;
    } else if (Is(w, "cpg")) {
        pendingFont_.codePage = p;
    } else if (Is(w, "u")) {
        unicodeChar(p);
        skipChars_ = g.uc;
    } else if (Is(w, "uc")) {
        // Clamped to 0..10 so that a huge count cannot swallow the text that follows.
        g.uc = std::clamp(p, 0, 10);
    } else if (starred && first) {
        startDestination(Dest::Skip);
    }
}

// Each component is clamped to 0..255, and colourSet_ marks that the current entry named at least
// one.
void Reader::colourTableWord(const QByteArray &w, int p, bool first, bool starred)
{
    int *component = Is(w, "red") ? &red_ : Is(w, "green") ? &green_ : Is(w, "blue") ? &blue_ : nullptr;
    if (component) {
        *component = std::clamp(p, 0, 255);
        colourSet_ = true;
    } else if (starred && first) {
        startDestination(Dest::Skip);
    }
}

void Reader::listTableWord(Group &g, const QByteArray &w, int p, bool first, bool starred)
{
    // Each destination of the list tables opens the next one down; any
    // other group in them is skipped.
    if (g.dest == Dest::ListTable && Is(w, "list") && first) {
        // A new list starts with no levels and no id.
        pendingLevels_.clear();
        pendingListId_ = 0;
        startDestination(Dest::List, Opened::List);
    } else if (g.dest == Dest::List && Is(w, "listlevel") && first) {
        pendingLevel_ = LevelDef();
        startDestination(Dest::ListLevel, Opened::ListLevel);
    } else if (g.dest == Dest::List && Is(w, "listid")) {
        pendingListId_ = p;
    } else if (g.dest == Dest::ListLevel && (Is(w, "levelnfc") || Is(w, "levelnfcn"))) {
        pendingLevel_.nfc = p;
    } else if (g.dest == Dest::ListLevel && Is(w, "levelstartat")) {
        pendingLevel_.start = std::clamp(p, 0, 32767);
    } else if (g.dest == Dest::ListLevel && Is(w, "leveltext") && first) {
        levelText_.clear();
        startDestination(Dest::LevelText, Opened::LevelText);
    } else if (g.dest == Dest::LevelText && Is(w, "u")) {
        character(QChar(char16_t(p & 0xFFFF)));
        skipChars_ = g.uc;
    } else if (g.dest == Dest::ListOverrideTable && Is(w, "listoverride") && first) {
        pendingOverrideList_ = 0;
        pendingOverrideLs_ = 0;
        startDestination(Dest::ListOverride, Opened::ListOverride);
    } else if (g.dest == Dest::ListOverride && Is(w, "listid")) {
        pendingOverrideList_ = p;
    } else if (g.dest == Dest::ListOverride && Is(w, "ls")) {
        pendingOverrideLs_ = p;
    } else if (first && (g.dest != Dest::ListTable || starred)) {
        startDestination(Dest::Skip);
    }
}

// PnNumberStyle first tries the word as a numbering style; the other words adjust pendingPn_ or
// open the text before or after the number.
void Reader::pnWord(const QByteArray &w, int p, bool first, bool starred)
{
    QTextListFormat::Style style;
    if (PnNumberStyle(w, &style)) {
        pendingPn_.style = style;
    } else if (Is(w, "pnlvlcont")) {
        pendingPn_.active = false;
    } else if (Is(w, "pnlvl")) {
        // \pnlvlN counts from 1 and becomes a 0-based level clamped to 0..8, so \pnlvl3 gives
        // level 2, numbered in decimal.
        pendingPn_.level = std::clamp(p - 1, 0, 8);
        pendingPn_.style = QTextListFormat::ListDecimal;
    } else if (Is(w, "pnf")) {
        // The bullet's own font (WordPad's is Symbol): its text is read in
        // that font's code page.
        top().chr.font = p;
    } else if (Is(w, "pnstart")) {
        pendingPn_.start = std::clamp(p, 0, 32767);
    } else if ((Is(w, "pntxta") || Is(w, "pntxtb")) && first) {
        pnText_.clear();
        // The text before or after the number is collected into pnText_, cleared here so that it
        // starts empty.
        startDestination(Is(w, "pntxta") ? Dest::PnTextAfter : Dest::PnTextBefore);
    } else if (starred && first) {
        startDestination(Dest::Skip);
    }
}

// A picture-kind word sets the kind; for a metafile its parameter is the mapping mode, clamped to
// 0..99. Any other word is tried as a size word.
void Reader::pictWord(Group &g, const QByteArray &w, int p, bool first, bool starred)
{
    RtfPictureKind kind;
    if (PictureKindOfWord(w, &kind)) {
        pict_.kind = kind;
        if (kind == RtfPictureKind::Wmf)
            pict_.wmfMode = std::clamp(p, 0, 99);
    } else if (!SetPictureSize(pict_, w, p) && first && (starred || g.opened != Opened::Pict)) {
        startDestination(Dest::Skip);
    }
}

// An explicit positive \cpg wins; otherwise the charset is mapped, and 0 means no code page is
// known.
int Reader::pendingFontCodePage() const
{
    int codePage = pendingFont_.codePage > 0 ? pendingFont_.codePage : 0;
    if (codePage == 0 && pendingFont_.charset >= 0)
        codePage = CodePageOfCharset(pendingFont_.charset);
    return codePage;
}

QString Reader::fontNameText()
{
    QString face;
    if (pendingFont_.name.isEmpty())
        return face;
    const int codePage = pendingFontCodePage();
    // A decoder of its own decodes the name, so the body's decoder_ keeps its state.
    if (codePage > 0 && codePage != kDefaultCodePage) {
        CodePageDecoder names;
        names.setCodePage(codePage);
        names.decode(pendingFont_.name.constData(), pendingFont_.name.size(), &face);
    } else {
        face = DecodeWindows1252(pendingFont_.name);
    }
    // The bytes are cleared once decoded, so a later call does not decode them a second time.
    pendingFont_.name.clear();
    return face;
}

void Reader::commitFont()
{
    const int number = pendingFont_.number;
    if (number >= 0) {
        int codePage = pendingFontCodePage();
        const QString face = QString(pendingFont_.face + fontNameText()).trimmed();
        // Only the Symbol face reads as Greek and signs; other symbol
        // fonts (Wingdings) have no letters of their own.
        if (face.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0)
            codePage = kSymbolCodePage;
        else if (codePage == kSymbolCodePage)
            codePage = kDefaultCodePage;
        // An empty face keeps any name already stored for that number.
        if (!face.isEmpty())
            fonts_.insert(number, face);
        if (codePage != 0)
            fontCodePages_.insert(number, codePage);
        else
            fontCodePages_.remove(number);
        // Cached families and character formats may rest on the old entry, so they are dropped and
        // rebuilt on next use.
        families_.remove(number);
        formatCache_.clear();
    }
    // The entry is reset even when no \f was read, so a stray \fcharset cannot carry over into the
    // next font.
    pendingFont_ = FontEntry();
}

void Reader::commitLevelText()
{
    // The first character counts the characters of the level's text; those
    // below ten stand for the numbers of levels ("\'02\'00." is "1.").
    if (levelText_.isEmpty())
        return;
    // For "\'02\'00." the length is 2 and the body is "\'00."; place 0 gives an empty prefix and
    // the suffix ".".
    const int length = levelText_.at(0).unicode();
    QString body = levelText_.mid(1, qMax(0, length));
    const qsizetype semicolon = body.indexOf(QLatin1Char(';'));
    if (semicolon >= 0 && semicolon >= length)
        body.truncate(semicolon);
    qsizetype firstPlace = -1;
    qsizetype lastPlace = -1;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body.at(i).unicode() < 10) {
            if (firstPlace < 0)
                firstPlace = i;
            lastPlace = i;
        }
    }
    // A text with no level places keeps the level's default prefix and suffix.
    if (firstPlace < 0)
        return; // a bullet
    pendingLevel_.prefix = body.left(firstPlace);
    pendingLevel_.suffix = body.mid(lastPlace + 1);
    levelText_.clear();
}

// Unset (-1) fonts use defaultFont_; a font without a code page uses the document's \ansicpg.
int Reader::codePageOf(const CharState &c) const
{
    const int codePage = fontCodePages_.value(c.font >= 0 ? c.font : defaultFont_, 0);
    return codePage != 0 ? codePage : ansiCodePage_;
}

// True only for fonts that commitFont gave kSymbolCodePage, that is, fonts whose face is Symbol.
bool Reader::isSymbolFont(int font) const
{
    return fontCodePages_.value(font, 0) == kSymbolCodePage;
}

// Results are cached per font number, empty lists included. When the default font is also Symbol,
// the face becomes -1, which fonts_ never holds, so the list is empty.
QStringList Reader::familiesOf(int font)
{
    const auto cached = families_.constFind(font);
    if (cached != families_.constEnd())
        return *cached;
    QStringList families;
    // The Symbol font's letters are read as the characters they show, which
    // the font of the text around them displays.
    int face = font;
    if (isSymbolFont(face))
        face = isSymbolFont(defaultFont_) ? -1 : defaultFont_;
    const auto name = fonts_.constFind(face);
    if (name != fonts_.constEnd())
        families = FontFamiliesForFace(name.value());
    families_.insert(font, families);
    return families;
}

// Index 0 and any index outside the table give an invalid QColor.
QColor Reader::colourAt(int index) const
{
    if (index <= 0 || index >= colours_.size())
        return {};
    return colours_.at(index);
}

// \pn references use their own fields. \ls references map the override number to a list id,
// falling back to the number itself, and take that list's level.
bool Reader::resolveList(const ListRef &ref, QTextListFormat *format) const
{
    QTextListFormat::Style style = ref.style;
    int start = ref.start;
    QString prefix = ref.prefix;
    QString suffix = ref.suffix;
    if (!ref.fromPn) {
        const int id = overrides_.value(ref.ls, ref.ls);
        const auto levels = listLevels_.constFind(id);
        if (levels != listLevels_.constEnd() && !levels->isEmpty()) {
            // A level beyond those defined uses the last one: level 5 of a three-level list reads
            // level 2.
            const LevelDef &level = levels->at(qMin(ref.level, int(levels->size()) - 1));
            if (!ListStyleOfNfc(level.nfc, &style))
                return false;
            start = level.start;
            prefix = level.prefix;
            suffix = level.suffix;
        } else if (ref.ls <= 0) {
            return false; // \ls0 means no list
        } else {
            // An \ls with no list definition still shows as a bulleted list.
            style = QTextListFormat::ListDisc;
        }
    }
    format->setStyle(style);
    // The indent is the level plus one, so level 0 indents once.
    format->setIndent(ref.level + 1);
    // Prefix, suffix and start apply only to numbered styles; the start is stored only when it is
    // not 1.
    if (style != QTextListFormat::ListDisc && style != QTextListFormat::ListCircle
        && style != QTextListFormat::ListSquare) {
        format->setNumberPrefix(prefix);
        format->setNumberSuffix(suffix);
        if (start != 1)
            format->setProperty(kRtfListStartProperty, start);
    }
    return true;
}

} // namespace corvane::rtf
