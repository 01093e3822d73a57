/*
 * Drives the edxspell engine through its entry points, using word, result and suggestion buffers
 * kept in the session. Prepare must run first: it loads the library, resolves the entry points in
 * a fixed order and makes an empty lookup that loads the dictionaries. Before that, each engine
 * call returns false or an engine error. LookUpWord and CheckLine build the note check on
 * LookUpInEngine. Each engine call stores its code in lastResult_ and leaves the engine's message
 * in result_ for resultText.
 */
#include "platform/spelling/SpellingSession.h"

#include "platform/spelling/PersonalDictionaryFile.h"
#include "platform/spelling/SpellingText.h"

#include <QFile>

#include <cstring>

namespace corvane {

namespace {
const char *const kLibraryName = "edxspell";
const char *const kExtendedAnsiNote = "Extended ANSI Guessing is: ON";
} // namespace

SpellingSession::SpellingSession(SpellingLibrary &library)
    : library_(library)
{
}

SpellingSession::Preparation SpellingSession::Prepare(const QString &mainDictionary, const QString &personalDictionary)
{
    Preparation p;
    // Set only once every step below has passed, so any early return leaves the session not ready.
    ready_ = false;
    mainPath_ = mainDictionary;
    personalPath_ = personalDictionary;
    // The paths are encoded once and passed unchanged to each lookup, so the engine reloads its
    // dictionaries only when Prepare is given new paths.
    mainPathBytes_ = QFile::encodeName(mainDictionary);
    personalPathBytes_ = QFile::encodeName(personalDictionary);

    if (!library_.Load(QString::fromLatin1(kLibraryName))) {
        p.messages << QStringLiteral("Call to 'LoadLibrary' failed trying to load 'edxspell.dll'");
        return p;
    }
    // The search stops at the first missing entry point, with one message naming it. The version
    // entry point is checked but not kept.
    EdxEntryPoint found[4] = {};
    const char *const names[4] = { kEdxVersionName, kEdxLookupName, kEdxGuessName, kEdxAddName };
    for (int i = 0; i < 4; ++i) {
        found[i] = library_.Resolve(names[i]);
        if (!found[i]) {
            p.messages << QStringLiteral("Call to 'GetProcAddress' failed trying to get function address for "
                                         "'%1' in 'edxspell.dll'")
                              .arg(QLatin1String(names[i]));
            return p;
        }
    }
    lookup_ = reinterpret_cast<EdxLookupFn>(found[1]);
    guess_ = reinterpret_cast<EdxGuessFn>(found[2]);
    add_ = reinterpret_cast<EdxAddFn>(found[3]);
    p.entryPointsFound = true;

    // The empty word makes the engine load its dictionaries without looking anything up.
    if (LookUpInEngine(QString()) == Lookup::EngineError) {
        p.messages << QStringLiteral("There was a problem loading the dictionary");
        return p;
    }
    // Both areas are searched for the engine's note after the loading lookup.
    if (QByteArray(suggestion_.data()).contains(kExtendedAnsiNote)
        || QByteArray(result_.data()).contains(kExtendedAnsiNote))
        p.messages << QStringLiteral("Extended ANSI guessing is ON");
    p.ready = ready_ = true;
    return p;
}

bool SpellingSession::setWord(const QString &word)
{
    const QByteArray bytes = ToAnsiBytes(word);
    // The word area needs room for the terminating zero: 1999 bytes fit, 2000 do not.
    if (bytes.size() >= kWordAreaSize)
        return false;
    std::memcpy(word_.data(), bytes.constData(), size_t(bytes.size()));
    word_[size_t(bytes.size())] = '\0';
    return true;
}

SpellingSession::Lookup SpellingSession::LookUpInEngine(const QString &word)
{
    if (!lookup_)
        return Lookup::EngineError;
    // A "word" longer than the word area is no word of any dictionary.
    if (!setWord(word))
        return Lookup::NotFound;
    lastResult_ = lookup_(
        word_.data(), result_.data(), kResultAreaSize, mainPathBytes_.constData(), personalPathBytes_.constData());
    if (lastResult_ == kEdxFound)
        return Lookup::Found;
    // Any code other than 1 and 4 counts as not found.
    return lastResult_ == kEdxError ? Lookup::EngineError : Lookup::NotFound;
}

bool SpellingSession::NextGuess(QString *suggestion)
{
    if (!guess_)
        return false;
    lastResult_ = guess_(suggestion_.data(), result_.data(), kResultAreaSize);
    if (lastResult_ != kEdxFound)
        return false;
    *suggestion = FromAnsiBytes(QByteArray(suggestion_.data()));
    return true;
}

bool SpellingSession::AddToEngine(const QString &word)
{
    if (!add_ || !setWord(word))
        return false;
    lastResult_ = add_(word_.data(), result_.data(), kResultAreaSize);
    // Any code but 4 counts as added.
    return lastResult_ != kEdxError;
}

SpellingSession::WordCheck SpellingSession::LookUpWord(const QString &word)
{
    WordCheck check;
    QString lowered = LowerCaseAnsi(word);
    // Words with a digit, hyphen or apostrophe return found without calling the engine, so
    // lastResult_ keeps its earlier value.
    if (IsFoundWithoutLookup(lowered))
        return check;
    check.droppedLeading = DropLeadingOpener(&lowered);
    switch (LookUpInEngine(lowered)) {
    case Lookup::Found:
        break;
    case Lookup::EngineError:
        check.engineError = true;
        break;
    case Lookup::NotFound:
        // Only NotFound clears found, so an engine that fails marks no word.
        check.found = false;
        break;
    }
    return check;
}

QList<SpellingSession::Mark> SpellingSession::CheckLine(QStringView line, int offset, bool *engineError)
{
    QList<Mark> marks;
    for (const LineWord &w : WordsOfLine(line)) {
        const WordCheck check = LookUpWord(line.mid(w.start, w.end - w.start).toString());
        if (check.engineError && engineError)
            *engineError = true;
        if (!check.found)
            marks.append({ offset + w.start + (check.droppedLeading ? 1 : 0), offset + w.end });
    }
    return marks;
}

QString SpellingSession::resultText() const
{
    // The result area is read up to its first zero byte.
    return FromAnsiBytes(QByteArray(result_.data()));
}

} // namespace corvane
