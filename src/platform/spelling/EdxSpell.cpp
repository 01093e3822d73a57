// The engine's entry points over Hunspell. Like a loaded library, the
// engine keeps one state for the process: the dictionaries and the
// suggestions of the last word not found.
#include "platform/spelling/EdxSpell.h"

#include "platform/spelling/HunspellEngine.h"
#include "platform/spelling/PersonalDictionaryFile.h"

#include <QFile>

#include <cstring>

namespace corvane {

namespace {

struct EngineState {
    HunspellEngine engine { HunspellEngine::DefaultSystemFolder() };
    QByteArray mainPath;
    QByteArray personalPath;
    QString missedWord;
    QStringList guesses;
    bool guessesMade = false;
    int nextGuess = 0;
};

// Process-wide on purpose: the engine stands for a loaded library whose
// plain entry points share one state, as the spelling screen expects. Its
// state holds no Qt objects and nothing uses it at static teardown.
EngineState &engineState()
{
    static EngineState state;
    return state;
}

void writeText(char *buffer, int size, const QByteArray &text)
{
    if (!buffer || size <= 0)
        return;
    const int n = int(qMin<qsizetype>(size - 1, text.size()));
    std::memcpy(buffer, text.constData(), size_t(n));
    buffer[n] = '\0';
}

int edxDllVersion(char *result, int size)
{
    writeText(result, size, QByteArrayLiteral("edxspell 1.0 (Hunspell en_US, medical and clinical word lists)"));
    return kEdxFound;
}

int edxDicLookupWord(
    const char *word, char *result, int size, const char *mainDictionary, const char *personalDictionary)
{
    EngineState &s = engineState();
    const char *main = mainDictionary ? mainDictionary : "";
    const char *personal = personalDictionary ? personalDictionary : "";
    const QString w = FromAnsiBytes(QByteArray(word ? word : ""));
    QString error;
    bool loaded = true;
    if (s.engine.IsLoaded() && qstrcmp(main, s.mainPath.constData()) == 0
        && qstrcmp(personal, s.personalPath.constData()) == 0) {
        // An empty word (the screen opening, a rewritten personal
        // dictionary) takes up changes of the word list files.
        if (w.isEmpty())
            loaded = s.engine.Sync(&error, true);
    } else {
        s.mainPath = QByteArray(main);
        s.personalPath = QByteArray(personal);
        loaded = s.engine.Load(QFile::decodeName(main), QFile::decodeName(personal), &error);
    }
    if (!loaded) {
        writeText(result, size, error.toLocal8Bit());
        return kEdxError;
    }
    writeText(result, size, QByteArray());
    s.missedWord.clear();
    s.guesses.clear();
    s.guessesMade = false;
    if (w.isEmpty())
        return kEdxNotFound;
    if (s.engine.Contains(w))
        return kEdxFound;
    s.missedWord = w;
    return kEdxNotFound;
}

int edxSpellGuess(char *suggestion, char *result, int size)
{
    EngineState &s = engineState();
    // Suggestions cost far more than lookups: they are made only when asked for.
    if (!s.guessesMade) {
        s.guessesMade = true;
        s.nextGuess = 0;
        s.guesses.clear();
        if (!s.missedWord.isEmpty()) {
            for (const QString &g : s.engine.Suggest(s.missedWord)) {
                if (FromAnsiBytes(ToAnsiBytes(g)) == g)
                    s.guesses.append(g);
            }
        }
    }
    writeText(result, size, QByteArray());
    if (s.nextGuess >= s.guesses.size()) {
        writeText(suggestion, size, QByteArray());
        return kEdxNotFound;
    }
    writeText(suggestion, size, ToAnsiBytes(s.guesses.at(s.nextGuess++)));
    return kEdxFound;
}

int edxAddPersdic(const char *word, char *result, int size)
{
    EngineState &s = engineState();
    QString error = QStringLiteral("The dictionaries are not loaded");
    if (!s.engine.IsLoaded() || !s.engine.AddPersonal(FromAnsiBytes(QByteArray(word ? word : "")), &error)) {
        writeText(result, size, error.toLocal8Bit());
        return kEdxError;
    }
    writeText(result, size, QByteArray());
    return kEdxFound;
}

struct EntryPointRow {
    const char *name;
    EdxEntryPoint address;
};

const EntryPointRow kEntryPoints[] = {
    { kEdxVersionName, reinterpret_cast<EdxEntryPoint>(&edxDllVersion) },
    { kEdxLookupName, reinterpret_cast<EdxEntryPoint>(&edxDicLookupWord) },
    { kEdxGuessName, reinterpret_cast<EdxEntryPoint>(&edxSpellGuess) },
    { kEdxAddName, reinterpret_cast<EdxEntryPoint>(&edxAddPersdic) },
};

class BuiltInLibrary : public SpellingLibrary {
public:
    bool Load(const QString &name) override { return name == QLatin1String("edxspell"); }
    EdxEntryPoint Resolve(const char *entryPoint) const override
    {
        for (const EntryPointRow &row : kEntryPoints) {
            if (entryPoint && std::strcmp(row.name, entryPoint) == 0)
                return row.address;
        }
        return nullptr;
    }
};

} // namespace

SpellingLibrary &BuiltInSpellingLibrary()
{
    // Stateless: it only resolves the entry points above.
    static BuiltInLibrary library;
    return library;
}

} // namespace corvane
