#pragma once

// The reader's machinery, shared by its source files.

#include "richtext/RtfCodePages.h"
#include "richtext/RtfReaderState.h"
#include "richtext/RtfTokenizer.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QTextCursor>

class QTextDocument;
class QTextList;
class QTextTable;

namespace corvane::rtf {

// Walks the tokens of a rich text file and builds the document.
class Reader {
public:
    Reader(const QByteArray &data, QTextDocument *doc)
        : tokens_(data)
        , doc_(doc)
        , cursor_(doc)
    {
    }

    void run();

private:
    Group &top() { return stack_.last(); }

    void pushGroup();
    void popGroup();
    void controlWord(const RtfTokenizer::Token &t);
    // Words that open a destination; false for others.
    bool destinationWord(Group &g, const QByteArray &w, bool first);
    // Destination words whose opening depends on or sets the reader's state.
    bool stateDestinationWord(Group &g, const QByteArray &w);
    void noteWord(Group &g, const QByteArray &w, bool has, int p);
    void bodyWord(Group &g, const QByteArray &w, bool has, int p);
    void controlSymbol(char symbol);
    void text(const QByteArray &bytes);
    void fontTableText(const QByteArray &bytes, qsizetype from);
    void colourTableText(const QByteArray &bytes, qsizetype from);
    void pictureText(const QByteArray &bytes, qsizetype from);
    void character(QChar ch);
    void hexByte(unsigned char byte);
    void unicodeChar(int value);

    void startDestination(Dest dest, Opened opened = Opened::Nothing);
    // The words of the font, colour and list tables, of \pn and of \pict;
    // false in body text.
    bool tableWord(Group &g, const QByteArray &w, int p, bool first, bool starred);
    void fontTableWord(Group &g, const QByteArray &w, int p, bool first, bool starred);
    void colourTableWord(const QByteArray &w, int p, bool first, bool starred);
    void listTableWord(Group &g, const QByteArray &w, int p, bool first, bool starred);
    void pnWord(const QByteArray &w, int p, bool first, bool starred);
    void pictWord(Group &g, const QByteArray &w, int p, bool first, bool starred);

    void appendText(const QString &s);
    void appendBytes(const char *bytes, qsizetype size);
    void flushText();
    QTextCharFormat charFormat(const CharState &c);
    QTextBlockFormat blockFormat(const ParaState &p, const QTextListFormat *list) const;
    // A paragraph's formats, made once for each look.
    struct MadeParagraph {
        ParaState para;
        bool inList = false;
        QTextListFormat list;
        QTextBlockFormat block;
    };
    const MadeParagraph &madeParagraph(const ParaState &p);
    void placeParagraph(const ParaState &p, const CharState &c);
    void addToList(const ListRef &ref, const QTextListFormat &format, QTextBlockFormat blockFormat);
    void endParagraph();
    // Tables.
    bool tableMark(Group &g, const QByteArray &w, int p);
    bool needsPlacing() const;
    void placeAtDepth(int depth);
    void openTable();
    void enterCell();
    void closeTable();
    void endCell(int depth);
    void endRow(int depth);
    static void applyColumnWidths(QTextTable *table, const QList<int> &cellx);
    void placeNotes();
    void finish();
    void insertPicture();
    void insertPicturePlaceholder(const QString &text);
    void commitFont();
    // The code page of the font being defined, and its name's bytes read so
    // far in it (taken from the entry).
    int pendingFontCodePage() const;
    QString fontNameText();
    void commitLevelText();
    QColor colourAt(int index) const;
    bool resolveList(const ListRef &ref, QTextListFormat *format) const;
    int codePageOf(const CharState &c) const;
    bool isSymbolFont(int font) const;
    QStringList familiesOf(int font);

    RtfTokenizer tokens_;
    QTextDocument *doc_;
    QTextCursor cursor_;
    QList<Group> stack_;
    int overflowDepth_ = 0;
    int skipChars_ = 0;
    bool sawStar_ = false;

    // Tables.
    QMap<int, QString> fonts_;
    QHash<int, int> fontCodePages_; // font -> code page, when it names one
    QHash<int, QStringList> families_;
    QList<std::pair<CharState, QTextCharFormat>> formatCache_;
    QList<MadeParagraph> paragraphCache_;
    int defaultFont_ = -1;
    int ansiCodePage_ = kDefaultCodePage;
    CodePageDecoder decoder_;
    FontEntry pendingFont_;
    QList<QColor> colours_;
    bool colourSet_ = false;
    int red_ = 0, green_ = 0, blue_ = 0;
    QHash<int, QList<LevelDef>> listLevels_; // list id -> its levels
    QList<LevelDef> pendingLevels_;
    LevelDef pendingLevel_;
    QString levelText_;
    int pendingListId_ = 0;
    QHash<int, int> overrides_; // ls -> list id
    int pendingOverrideList_ = 0;
    int pendingOverrideLs_ = 0;
    ListRef pendingPn_;
    QString pnText_;
    PictState pict_;
    int pictDepth_ = 0;

    // Body.
    QString pendingText_;
    QTextCharFormat pendingFormat_;
    CharState pendingState_;
    bool havePending_ = false;
    bool blockHasContent_ = false;
    int emptyRun_ = 0; // empty paragraphs in a row
    bool sawPar_ = false;
    bool ended_ = false;
    Group outermost_;

    // Lists being numbered: per list (its \ls, or a run of \pn paragraphs)
    // and level, the Qt list that takes the next item.
    struct OpenList {
        QTextList *list = nullptr;
        int count = 0;
        int start = 1;
        QTextListFormat::Style style = QTextListFormat::ListDisc;
        QString prefix;
        QString suffix;
    };
    QHash<qint64, OpenList> openLists_;
    int pnRun_ = 0;

    // The tables the cursor is in, outermost first: each one's next or
    // current cell.
    struct OpenTable {
        QTextTable *table = nullptr;
        int row = 0;
        int col = 0;
        bool inCell = false; // the cursor is in cell (row, col)
    };
    QList<OpenTable> tables_;

    // Footnotes and text boxes: their text follows the paragraph that
    // holds them.
    QString noteText_;
    QStringList notes_;
    int noteCount_ = 0;

    qint64 pictureMemory_ = 0;
};

} // namespace corvane::rtf
