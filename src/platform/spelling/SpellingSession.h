#pragma once

#include "platform/spelling/EdxSpell.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

namespace corvane {

// The spelling state the patient record screens share: the engine's entry
// points, the word area, the result area and the suggestion text handed to
// every call, the two dictionary paths and the last result code. It speaks
// to the engine exactly as the screen does and gives back what happened;
// the screen shows the messages.
class SpellingSession {
public:
    static constexpr int kWordAreaSize = 2000; // up to 1999 characters
    static constexpr int kResultAreaSize = 400;

    explicit SpellingSession(SpellingLibrary &library);

    struct Preparation {
        // Messages to show, in order (exact texts).
        QStringList messages;
        // The library and its four entry points were found.
        bool entryPointsFound = false;
        // ...and the dictionaries loaded: the spelling commands work.
        bool ready = false;
    };
    // Sets the two dictionary paths, loads the library "edxspell", looks up
    // its entry points and loads the dictionaries with an empty lookup.
    Preparation Prepare(const QString &mainDictionary, const QString &personalDictionary);
    bool ready() const { return ready_; }
    QString mainDictionaryPath() const { return mainPath_; }
    QString personalDictionaryPath() const { return personalPath_; }

    enum class Lookup { Found, NotFound, EngineError };
    // Looks a word up as it is given (edx$dic_lookup_word).
    Lookup LookUpInEngine(const QString &word);
    // The next suggestion for the word last not found (edx$spell_guess);
    // false when there are no more.
    bool NextGuess(QString *suggestion);
    // Adds a word, unchanged, to the personal dictionary (edx$add_persdic);
    // false on an engine error.
    bool AddToEngine(const QString &word);

    struct WordCheck {
        bool found = true;
        bool droppedLeading = false; // a leading "(" or quotation mark
        bool engineError = false; // counted as found
    };
    // The check of one word of the note: lower-cased; a word with a digit,
    // hyphen or apostrophe is found without a lookup; a leading "(" or
    // double quotation mark is dropped before the lookup.
    WordCheck LookUpWord(const QString &word);

    // The unknown words of one display line, as [start, end) positions of
    // the note (offset is the position of the line's first character).
    struct Mark {
        int start = 0;
        int end = 0;
    };
    QList<Mark> CheckLine(QStringView line, int offset, bool *engineError);

    int lastResult() const { return lastResult_; }
    QString resultText() const;

private:
    bool setWord(const QString &word);

    SpellingLibrary &library_;
    EdxLookupFn lookup_ = nullptr;
    EdxGuessFn guess_ = nullptr;
    EdxAddFn add_ = nullptr;
    std::array<char, kWordAreaSize> word_ {};
    std::array<char, kResultAreaSize> result_ {};
    std::array<char, kResultAreaSize> suggestion_ {};
    QString mainPath_;
    QString personalPath_;
    QByteArray mainPathBytes_;
    QByteArray personalPathBytes_;
    int lastResult_ = 0;
    bool ready_ = false;
};

} // namespace corvane
