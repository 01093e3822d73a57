#pragma once

// The reader's machinery, shared by its source files.

#include "platform/richedit/RtfReaderState.h"
#include "platform/richedit/RtfTokenizer.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QTextCursor>

class QTextDocument;
class QTextList;

namespace corvane::rtf {

// Walks the tokens of a rich text file and builds the document.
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
    // The words of the font, colour and list tables, of \pn and of \pict;
    // false in body text.
    bool tableWord(Group &g, const QByteArray &w, int p, bool first, bool starred);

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
    int overflowDepth_ = 0;
    int skipChars_ = 0;
    bool sawStar_ = false;

    // Tables.
    QMap<int, QString> fonts_;
    int defaultFont_ = -1;
    FontEntry pendingFont_;
    QList<QColor> colours_;
    bool colourSet_ = false;
    int red_ = 0, green_ = 0, blue_ = 0;
    QHash<int, QList<int>> listLevels_; // list id -> nfc per level
    QHash<int, int> listStarts_;
    QList<int> pendingLevels_;
    int pendingLevelNfc_ = 0;
    int pendingLevelStart_ = 1;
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
    bool sawPar_ = false;
    QTextList *lastList_ = nullptr;
    ListRef lastListRef_;
    bool ended_ = false;
    Group outermost_;
};

} // namespace corvane::rtf
