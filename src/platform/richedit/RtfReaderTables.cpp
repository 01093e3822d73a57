/*
 * Builds the tables a rich text reader needs before body text can be formatted: font numbers to
 * face names, colour indices to colours, list ids to per-level number formats, and override
 * numbers to list ids. tableWord is the hook for control words in every destination but the body;
 * it fills pending fields and opens nested destinations. commitFont, colourAt and resolveList then
 * read these tables while body paragraphs are built.
 */
#include "platform/richedit/RtfReaderImpl.h"

#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfUnits.h"
#include "platform/richedit/RtfWords.h"

#include <QTextList>
#include <QTextListFormat>

// The tables at the head of a rich text file (fonts, colours, lists) and the
// groups that describe a bullet or a picture.

namespace corvane::rtf {

bool Reader::tableWord(Group &g, const QByteArray &w, int p, bool first, bool starred)
{
    // Returning true means a table destination consumed the word; only Body reaches the final
    // false. A group-opening word (first) that a table does not know is sent to Skip, so the
    // group's words and text reach neither the tables nor the body.
    switch (g.dest) {
    case Dest::FontTable:
        if (w == "f") {
            // Each \f starts a new entry, so the previous one is committed first; this works
            // whether entries are separate groups or run together in one group.
            commitFont();
            pendingFont_.number = p;
            if (first)
                g.opened = Opened::FontEntry;
        } else if (starred && first) {
            startDestination(Dest::Skip);
        }
        return true;
    case Dest::ColorTable:
        if (w == "red") {
            // Components are clamped, so \red300 stores 255 and a negative value stores 0;
            // colourSet_ records that this entry named a component.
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
        return true;
    case Dest::ListTable:
        if (w == "list" && first) {
            pendingLevels_.clear();
            pendingListId_ = 0;
            startDestination(Dest::List, Opened::List);
        } else if (starred && first) {
            startDestination(Dest::Skip);
        }
        return true;
    case Dest::List:
        if (w == "listlevel" && first) {
            pendingLevelNfc_ = 0;
            pendingLevelStart_ = 1;
            startDestination(Dest::ListLevel, Opened::ListLevel);
        } else if (w == "listid") {
            pendingListId_ = p;
        } else if (first) {
            // Any other group inside a list, such as its name, is skipped whole.
            startDestination(Dest::Skip);
        }
        return true;
    case Dest::ListLevel:
        // Both spellings set the same number format code for the level being read.
        if (w == "levelnfc" || w == "levelnfcn")
            pendingLevelNfc_ = p;
        else if (w == "levelstartat")
            pendingLevelStart_ = p;
        else if (first)
            startDestination(Dest::Skip);
        return true;
    case Dest::ListOverrideTable:
        // An override ties an \ls number to a \listid; resolveList looks \ls up through this map.
        if (w == "listoverride" && first) {
            pendingOverrideList_ = 0;
            pendingOverrideLs_ = 0;
            startDestination(Dest::ListOverride, Opened::ListOverride);
        } else if (first) {
            startDestination(Dest::Skip);
        }
        return true;
    case Dest::ListOverride:
        if (w == "listid")
            pendingOverrideList_ = p;
        else if (w == "ls")
            pendingOverrideLs_ = p;
        else if (first)
            startDestination(Dest::Skip);
        return true;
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
            // \pnlvl counts from one, so \pnlvl3 gives level 2; values outside 1..9 are clamped to
            // levels 0..8.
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
            // The same cases serve the \pn group and its two text groups, so the collected text is
            // cleared before each text destination opens.
            pnText_.clear();
            startDestination(Dest::PnTextAfter);
        } else if (w == "pntxtb" && first) {
            pnText_.clear();
            startDestination(Dest::PnTextBefore);
        } else if (starred && first) {
            startDestination(Dest::Skip);
        }
        return true;
    case Dest::Pict:
        // A group-opening word that is not a picture word is skipped when starred or when the
        // current group is not the one \pict opened, so the words and text of such sub-groups do
        // not reach pict_.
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
        return true;
    case Dest::ObjectShell:
    case Dest::ShapeShell:
        if (first && g.opened == Opened::Nothing && stack_.size() > 1
            && stack_.at(stack_.size() - 2).dest == g.dest) {
            // A sub-group of the shell other than its result: not text.
            startDestination(Dest::Skip);
        }
        return true;
    case Dest::Skip:
        return true;
    case Dest::Body:
        break;
    }
    return false;
}


void Reader::commitFont()
{
    // An entry without a non-negative number, or whose trimmed name is empty, is not stored; names
    // are decoded as Windows-1252. Either way the pending entry is reset for the next \f.
    if (pendingFont_.number >= 0) {
        QByteArray name = pendingFont_.name.trimmed();
        if (!name.isEmpty())
            fonts_.insert(pendingFont_.number, FromWindows1252(name));
    }
    pendingFont_ = FontEntry();
}

QColor Reader::colourAt(int index) const
{
    // Index 0 is the automatic colour, so it and any index past the end give an invalid QColor;
    // with three entries in colours_, \cf2 returns the last one and \cf3 an invalid colour.
    if (index <= 0 || index >= colours_.size())
        return {};
    return colours_.at(index);
}

bool Reader::resolveList(const ListRef &ref, QTextListFormat *format) const
{
    // A \pn reference carries its own style, start, prefix and suffix; any other reference takes
    // them from the list table, with an \ls that has no override used directly as the list id.
    QTextListFormat::Style style = ref.style;
    int start = ref.start;
    if (!ref.fromPn) {
        const int id = overrides_.value(ref.ls, ref.ls);
        const auto levels = listLevels_.constFind(id);
        if (levels != listLevels_.constEnd() && !levels->isEmpty()) {
            // A level deeper than the list defines uses its last level: level 4 in a three-level
            // list reads index 2.
            const int nfc = levels->value(qMin(ref.level, int(levels->size()) - 1));
            // A number format that ListStyleOfNfc cannot map makes the paragraph no list at all.
            if (!ListStyleOfNfc(nfc, &style))
                return false;
            start = listStarts_.value(id, 1);
        } else if (ref.ls <= 0) {
            return false; // \ls0 means no list
        } else {
            // A positive \ls with no known list still becomes a list, shown with disc bullets.
            style = QTextListFormat::ListDisc;
        }
    }
    format->setStyle(style);
    // Qt indents count from one, so level 0 gives indent 1.
    format->setIndent(ref.level + 1);
    if (style != QTextListFormat::ListDisc && style != QTextListFormat::ListCircle
        && style != QTextListFormat::ListSquare) {
        // Lists count from one: the start number is not kept.
        Q_UNUSED(start);
        if (ref.fromPn) {
            format->setNumberPrefix(ref.prefix);
            format->setNumberSuffix(ref.suffix);
        }
    }
    return true;
}

} // namespace corvane::rtf
