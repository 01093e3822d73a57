/*
 * Maps the control words the reader understands onto its state: fixed tables give the destination
 * a word opens, the number style of an old-style bullet, the format of a picture and the size
 * words of a picture. Two functions apply character and paragraph words to CharState and
 * ParaState. Each function returns false for a word that is not one of its own, so a caller can
 * try them one after another. The tables are searched row by row through FindWord, and a row
 * matches only when the whole word matches.
 */
#include "richtext/RtfWords.h"

#include "richtext/RtfUnits.h"

#include <QHash>
#include <QSet>

namespace corvane::rtf {

// Unknown codes, for example 22, fall back to decimal numbering. 255 returns false and leaves
// *style as it was, so the caller keeps whatever style it had before.
bool ListStyleOfNfc(int nfc, QTextListFormat::Style *style)
{
    switch (nfc) {
    case 0:
        *style = QTextListFormat::ListDecimal;
        return true;
    case 1:
        *style = QTextListFormat::ListUpperRoman;
        return true;
    case 2:
        *style = QTextListFormat::ListLowerRoman;
        return true;
    case 3:
        *style = QTextListFormat::ListUpperAlpha;
        return true;
    case 4:
        *style = QTextListFormat::ListLowerAlpha;
        return true;
    case 23:
        *style = QTextListFormat::ListDisc;
        return true;
    case 255:
        return false; // no number
    default:
        *style = QTextListFormat::ListDecimal;
        return true;
    }
}

namespace {

// Destinations whose content is not text of the document.
constexpr const char *kSkippedDestinations[] = { "stylesheet", "info", "header", "headerl", "headerr", "headerf",
    "footer", "footerl", "footerr", "footerf", "annotation", "atnid", "atnauthor", "objdata", "objclass", "objname",
    "xe", "tc", "txe", "rxe", "pntext", "listtext", "pnseclvl", "revtbl", "rsidtbl", "filetbl", "nonshppict", "fldinst",
    "themedata", "colorschememapping", "datastore", "latentstyles", "generator", "mmathPr", "bkmkstart", "bkmkend",
    "template", "userprops", "docvar", "xmlnstbl", "pgdsctbl", "private", "sp", "sn", "sv", "do", "ftnsep", "ftnsepc",
    "aftnsep", "aftnsepc", "listpicture", "levelnumbers", "listname", "picprop", "blipuid", "author", "operator",
    "title", "subject", "keywords", "comment", "doccomm", "company", "buptim", "creatim", "revtim", "printim",
    "hlinkbase", "protusertbl", "passwordhash", "wgrffmtfilter", "pgptbl", "fchars", "lchars", "defchp", "defpap",
    "lsdlockedexcept", "factoidname", "formfield", "ffname", "datafield" };

// A word and what it stands for.
template <typename T> struct WordRow {
    std::string_view word;
    T value;
};

// What the table says the word stands for; false when it is not there.
template <typename T, std::size_t N> bool LookUpWord(const WordRow<T> (&rows)[N], const QByteArray &word, T *value)
{
    // When the word is missing, *value is left untouched; callers have to read the return value
    // rather than the output.
    const WordRow<T> *row = FindWord(rows, word);
    if (row)
        *value = row->value;
    return row != nullptr;
}

// Only words whose destination follows from the word alone; \shp and \shpinst both lead to the
// shape shell, where only a text box's text is taken.
constexpr WordRow<Dest> kPlainDestinations[] = {
    { "fonttbl", Dest::FontTable },
    { "listtable", Dest::ListTable },
    { "listoverridetable", Dest::ListOverrideTable },
    { "object", Dest::ObjectShell },
    { "shp", Dest::ShapeShell },
    // The shape's properties; of them only a text box's text is read.
    { "shpinst", Dest::ShapeShell },
    // Plain text for readers without nested tables: the cells are read.
    { "nonesttables", Dest::Skip },
};

// \pnlvlblt marks a bulleted level, and \pnlvlbody a numbered body level, which starts out decimal
// until a later style word replaces it.
constexpr WordRow<QTextListFormat::Style> kPnStyles[] = {
    { "pnlvlblt", QTextListFormat::ListDisc },
    { "pnlvlbody", QTextListFormat::ListDecimal },
    { "pndec", QTextListFormat::ListDecimal },
    { "pnlcltr", QTextListFormat::ListLowerAlpha },
    { "pnucltr", QTextListFormat::ListUpperAlpha },
    { "pnlcrm", QTextListFormat::ListLowerRoman },
    { "pnucrm", QTextListFormat::ListUpperRoman },
};

constexpr WordRow<RtfPictureKind> kPictureKinds[] = {
    { "pngblip", RtfPictureKind::Png },
    { "jpegblip", RtfPictureKind::Jpeg },
    { "dibitmap", RtfPictureKind::Dib },
    { "wbitmap", RtfPictureKind::DeviceBitmap },
    { "wmetafile", RtfPictureKind::Wmf },
    { "emfblip", RtfPictureKind::Emf },
};

// One row per size word: `field` is a pointer to the PictState member the word writes, and min and
// max bound the value stored there.
struct PictureSizeRow {
    std::string_view word;
    int PictState::*field;
    int min;
    int max;
};

// The scales cannot go below 1, while the sizes may be 0.
constexpr PictureSizeRow kPictureSizes[] = {
    { "picw", &PictState::picw, 0, 1000000 },
    { "pich", &PictState::pich, 0, 1000000 },
    { "picwgoal", &PictState::goalw, 0, 1000000 },
    { "pichgoal", &PictState::goalh, 0, 1000000 },
    { "picscalex", &PictState::scalex, 1, 1000 },
    { "picscaley", &PictState::scaley, 1, 1000 },
};

} // namespace

bool IsSkippedDestination(const QByteArray &word)
{
    // Built once, on the first call, and kept for the program's life; the lookup compares whole
    // words with case taken into account, so "mmathPr" matches only as written.
    static const QSet<QByteArray> words = [] {
        QSet<QByteArray> set;
        for (const char *w : kSkippedDestinations)
            set.insert(QByteArray(w));
        return set;
    }();
    return words.contains(word);
}

bool PlainDestination(const QByteArray &word, Dest *dest)
{
    return LookUpWord(kPlainDestinations, word, dest);
}

bool PnNumberStyle(const QByteArray &word, QTextListFormat::Style *style)
{
    return LookUpWord(kPnStyles, word, style);
}

bool PictureKindOfWord(const QByteArray &word, RtfPictureKind *kind)
{
    return LookUpWord(kPictureKinds, word, kind);
}

bool SetPictureSize(PictState &pict, const QByteArray &word, int param)
{
    const PictureSizeRow *row = FindWord(kPictureSizes, word);
    // Out-of-range values are clamped rather than rejected: \picscalex0 stores 1, \picscalex5000
    // stores 1000, and \picw-5 stores 0.
    if (row)
        pict.*(row->field) = std::clamp(param, row->min, row->max);
    return row != nullptr;
}

char16_t SpecialCharacter(const QByteArray &word)
{
    // Built once, on the first call; value() returns 0 for any word not in the table, and callers
    // take 0 to mean the word is not a symbol word.
    static const QHash<QByteArray, char16_t> kSpecials = {
        { "emdash", 0x2014 },
        { "endash", 0x2013 },
        { "bullet", 0x2022 },
        { "lquote", 0x2018 },
        { "rquote", 0x2019 },
        { "ldblquote", 0x201C },
        { "rdblquote", 0x201D },
        { "emspace", 0x2003 },
        { "enspace", 0x2002 },
        { "qmspace", 0x2005 },
    };
    return kSpecials.value(word, 0);
}

bool ApplyCharacterWord(CharState &c, int defaultFont, const QByteArray &w, bool has, int p)
{
    // A toggle with no parameter, or with a nonzero one, turns on: \b and \b1 set bold, and \b0
    // clears it.
    const bool on = !has || p != 0;
    if (Is(w, "plain")) {
        // \plain goes back to the default state but keeps the document's default font rather than
        // font 0.
        c = CharState();
        c.font = defaultFont;
    } else if (Is(w, "f")) {
        c.font = p;
    } else if (Is(w, "fs")) {
        // \fs with no parameter, or with a zero or negative one, leaves the size as it was; \fs24
        // stores 24 half-points.
        if (has && p > 0)
            c.halfPoints = std::clamp(p, 2, 3276);
    } else if (Is(w, "b")) {
        c.bold = on;
    } else if (Is(w, "i")) {
        c.italic = on;
    } else if (Is(w, "strike") || Is(w, "striked")) {
        c.strike = on;
    } else if (Is(w, "ul") || Is(w, "ulw") || Is(w, "uldb") || Is(w, "ulth")) {
        c.underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
    } else if (Is(w, "uld") || Is(w, "ulthd")) {
        c.underline = on ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline;
    } else if (Is(w, "uldash") || Is(w, "ulthdash") || Is(w, "ulldash") || Is(w, "ulthldash")) {
        c.underline = on ? QTextCharFormat::DashUnderline : QTextCharFormat::NoUnderline;
    } else if (Is(w, "uldashd") || Is(w, "ulthdashd")) {
        c.underline = on ? QTextCharFormat::DashDotLine : QTextCharFormat::NoUnderline;
    } else if (Is(w, "uldashdd") || Is(w, "ulthdashdd")) {
        c.underline = on ? QTextCharFormat::DashDotDotLine : QTextCharFormat::NoUnderline;
    } else if (Is(w, "ulwave") || Is(w, "ulhwave") || Is(w, "ululdbwave")) {
        c.underline = on ? QTextCharFormat::WaveUnderline : QTextCharFormat::NoUnderline;
    } else if (Is(w, "ulnone")) {
        c.underline = QTextCharFormat::NoUnderline;
    } else if (Is(w, "cf")) {
        // \cf and the background words store the parameter even when none was written, that is,
        // whatever the tokenizer left in p.
        c.colour = p;
    } else if (Is(w, "cb") || Is(w, "highlight") || Is(w, "chcbpat")) {
        c.background = p;
    } else if (Is(w, "v")) {
        c.hidden = on;
    } else if (Is(w, "super")) {
        c.vertical = 1;
    } else if (Is(w, "sub")) {
        c.vertical = 2;
    } else if (Is(w, "nosupersub")) {
        c.vertical = 0;
    } else if (Is(w, "up")) {
        // Raised by half-points, as LibreOffice writes superscript.
        c.vertical = (has ? p : 6) > 0 ? 1 : 0;
    } else if (Is(w, "dn")) {
        c.vertical = (has ? p : 6) > 0 ? 2 : 0;
    } else if (Is(w, "caps")) {
        c.caps = on;
    } else {
        return false;
    }
    return true;
}

bool ApplyParagraphWord(ParaState &a, const QByteArray &w, int p)
{
    // Words here read only p, so a word written without a parameter gets the tokenizer's value for
    // it.
    if (Is(w, "pard")) {
        a = ParaState();
    } else if (Is(w, "ql")) {
        a.align = 0;
    } else if (Is(w, "qc")) {
        a.align = 1;
    } else if (Is(w, "qr")) {
        a.align = 2;
    } else if (Is(w, "qj")) {
        a.align = 3;
    } else if (Is(w, "li") || Is(w, "lin")) {
        a.left = ClampTwips(p);
    } else if (Is(w, "ri") || Is(w, "rin")) {
        a.right = ClampTwips(p);
    } else if (Is(w, "fi")) {
        a.first = ClampTwips(p);
    } else if (Is(w, "sb")) {
        // Space before and after cannot go below zero, while the indents pass through ClampTwips
        // and may be negative.
        a.before = std::clamp(p, 0, kMaxTwips);
    } else if (Is(w, "sa")) {
        a.after = std::clamp(p, 0, kMaxTwips);
    } else if (Is(w, "sl")) {
        a.lineSpacing = ClampTwips(p);
    } else if (Is(w, "slmult")) {
        // Only whether \slmult is nonzero matters; it decides whether \sl counts as a multiple of
        // a line or as a distance.
        a.lineMultiple = p != 0;
    } else if (Is(w, "tqr")) {
        // The tab type words only record a type; the next \tx uses it and then resets it to left.
        a.nextTabType = QTextOption::RightTab;
    } else if (Is(w, "tqc")) {
        a.nextTabType = QTextOption::CenterTab;
    } else if (Is(w, "tqdec")) {
        a.nextTabType = QTextOption::DelimiterTab;
    } else if (Is(w, "tx")) {
        // At most 64 tab stops are kept; a \tx past that limit is dropped, but it still resets the
        // pending type.
        if (a.tabs.size() < 64) {
            // The position is converted from twips to layout pixels: \tx720 places the stop at 48
            // pixels.
            QTextOption::Tab tab(std::clamp(p, 0, kMaxTwips) / kTwipsPerPixel, a.nextTabType);
            if (a.nextTabType == QTextOption::DelimiterTab)
                tab.delimiter = QLatin1Char('.');
            a.tabs.append(tab);
        }
        a.nextTabType = QTextOption::LeftTab;
    } else if (Is(w, "ls")) {
        // \ls switches to a list from the list table and drops any list that an old-style \pn set
        // up.
        a.list.active = true;
        a.list.fromPn = false;
        a.list.ls = p;
    } else if (Is(w, "ilvl")) {
        // The level is clamped to the nine levels 0 to 8, so \ilvl12 reads as level 8.
        a.list.level = std::clamp(p, 0, 8);
    } else if (Is(w, "intbl")) {
        a.inTable = true;
    } else if (Is(w, "itap")) {
        a.nesting = std::clamp(p, 0, kMaxTableDepth);
    } else {
        return false;
    }
    return true;
}

} // namespace corvane::rtf
