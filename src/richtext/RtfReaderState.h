#pragma once

// The reader's state while it walks a rich text file: the destination a
// group is in, the character and paragraph properties in force, and what a
// group opened. Internal to the reader.

#include "richtext/RtfPicture.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <QTextListFormat>
#include <QTextOption>

#include <algorithm>

namespace corvane::rtf {

// Indents and spacing beyond 22 inches are clamped: no page holds them, and a
// forged number must not push text out of any window.
constexpr int kMaxTwips = 31680;

// Empty paragraphs in a row beyond this many are read as line breaks.
constexpr int kMaxEmptyParagraphs = 1000;

// Tables nested deeper than this take their cells' text into the deepest one.
constexpr int kMaxTableDepth = 8;
// Rows take at most this many cells (as in Word); further cells share the last.
constexpr int kMaxTableColumns = 63;

inline int ClampTwips(int value)
{
    return std::clamp(value, -kMaxTwips, kMaxTwips);
}

enum class Dest {
    Body,
    Skip,
    FontTable,
    ColorTable,
    ListTable,
    List,
    ListLevel,
    ListOverrideTable,
    ListOverride,
    Pn,
    PnTextAfter,
    PnTextBefore,
    Pict,
    ObjectShell,
    ShapeShell,
    LevelText,
    Note,
};

// What a group opened, so that its end can complete it.
enum class Opened { Nothing, FontEntry, List, ListLevel, ListOverride, Pn, Pict, LevelText, Note };

struct CharState {
    int font = -1;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    int colour = 0;
    int background = 0;
    int vertical = 0; // 1 superscript, 2 subscript
    bool hidden = false; // \v: text Word keeps out of sight (field codes)
    bool caps = false;

    bool operator==(const CharState &o) const
    {
        return font == o.font && halfPoints == o.halfPoints && bold == o.bold && italic == o.italic
            && strike == o.strike && underline == o.underline && colour == o.colour && background == o.background
            && vertical == o.vertical && hidden == o.hidden && caps == o.caps;
    }
};

struct ListRef {
    // pn: style from \pn; ls: the list override number and level.
    bool active = false;
    bool fromPn = false;
    QTextListFormat::Style style = QTextListFormat::ListDisc;
    int ls = 0;
    int level = 0;
    int start = 1;
    QString prefix;
    QString suffix = QStringLiteral(".");

    bool operator==(const ListRef &o) const
    {
        return sameList(o) && start == o.start && prefix == o.prefix && suffix == o.suffix;
    }

    bool sameList(const ListRef &o) const
    {
        return active == o.active && fromPn == o.fromPn && style == o.style && ls == o.ls && level == o.level;
    }
};

struct ParaState {
    int align = 0; // 0 left, 1 centre, 2 right, 3 justified
    int left = 0;
    int right = 0;
    int first = 0;
    int before = 0;
    int after = 0;
    int lineSpacing = 0; // \sl: at least this many twips, or exactly when negative
    bool lineMultiple = false; // \slmult1: \sl counts in 240ths of a single line
    QList<QTextOption::Tab> tabs;
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
    ListRef list;
    bool inTable = false; // \intbl
    int nesting = 0; // \itap: the depth of the table the paragraph is in

    // Whether paragraphs of both states look alike (tables aside).
    bool looksLike(const ParaState &o) const
    {
        return align == o.align && left == o.left && right == o.right && first == o.first && before == o.before
            && after == o.after && lineSpacing == o.lineSpacing && lineMultiple == o.lineMultiple && tabs == o.tabs
            && list == o.list;
    }

    // The depth of the table the paragraph is in, 0 outside tables.
    int tableDepth() const { return std::max(inTable ? 1 : 0, nesting); }
};

struct Group {
    Dest dest = Dest::Body;
    Opened opened = Opened::Nothing;
    CharState chr;
    ParaState para;
    int uc = 1;
    bool first = true; // no control word read yet in this group
    bool starred = false; // the group began with \*
    bool upr = false; // \upr: of its two branches only the Unicode one is read
    bool uprBranch = false; // a branch of \upr, skipped unless it is \ud
    QList<int> rowCellx; // the right edges of the cells of the row being defined
};

struct FontEntry {
    int number = -1;
    int charset = -1;
    int codePage = 0;
    QString face; // the name as far as it was spelt in Unicode (\uN)
    QByteArray name; // the name's bytes after that, in the font's code page
};

// One level of a list of the list table.
struct LevelDef {
    int nfc = 0;
    int start = 1;
    QString prefix;
    QString suffix = QStringLiteral(".");
};

struct PictState {
    RtfPictureKind kind = RtfPictureKind::Unknown;
    QByteArray data;
    int nibble = -1;
    int picw = 0;
    int pich = 0;
    int goalw = 0;
    int goalh = 0;
    int scalex = 100;
    int scaley = 100;
    int wmfMode = 0; // \wmetafileN
};

} // namespace corvane::rtf
