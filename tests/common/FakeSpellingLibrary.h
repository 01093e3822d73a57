#pragma once

// A spelling library for tests: loads or not, lacks chosen entry points,
// and answers lookups with a set result and a set number of suggestions.

#include "platform/spelling/EdxSpell.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <cstring>

namespace corvane::test {

struct FakeEngineState {
    int lookupResult = kEdxNotFound;
    int suggestionCount = 0;
    int addResult = kEdxFound;
    // Set by the test; copied into the result buffer only when the looked-up word is empty,
    // otherwise an empty string is written.
    QByteArray note; // left in the suggestion text by the empty lookup
    QByteArray lastWord;
    QByteArray lastAdded;
    // Guesses handed out since the last lookup; FakeGuess compares it with suggestionCount.
    int given = 0;
};

inline FakeEngineState &FakeEngine()
{
    static FakeEngineState state;
    return state;
}

// Copies at most size - 1 bytes and always terminates, so size must be at least 1; with size 4,
// "fake" becomes "fak".
inline void FakeWrite(char *buffer, int size, const QByteArray &text)
{
    const int n = qMin(int(text.size()), size - 1);
    std::memcpy(buffer, text.constData(), size_t(n));
    buffer[n] = '\0';
}

inline int FakeVersion(char *result, int size)
{
    FakeWrite(result, size, QByteArrayLiteral("fake"));
    return 1;
}

inline int FakeLookup(const char *word, char *result, int size, const char *, const char *)
{
    FakeEngineState &s = FakeEngine();
    s.lastWord = QByteArray(word);
    s.given = 0;
    FakeWrite(result, size, s.lastWord.isEmpty() ? s.note : QByteArray());
    return s.lookupResult;
}

inline int FakeGuess(char *suggestion, char *, int size)
{
    FakeEngineState &s = FakeEngine();
    if (s.given >= s.suggestionCount)
        return 0;
    // Pre-increment numbers the first guess 1, so suggestionCount 2 yields guess1, guess2, then 0.
    FakeWrite(suggestion, size, "guess" + QByteArray::number(++s.given));
    return 1;
}

inline int FakeAdd(const char *word, char *, int)
{
    FakeEngine().lastAdded = QByteArray(word);
    return FakeEngine().addResult;
}

class FakeSpellingLibrary : public SpellingLibrary {
public:
    bool loads = true;
    QSet<QByteArray> missing;

    bool Load(const QString &name) override { return loads && name == QLatin1String("edxspell"); }
    EdxEntryPoint Resolve(const char *entryPoint) const override
    {
        const QByteArray name(entryPoint);
        if (missing.contains(name))
            return nullptr;
        if (name == kEdxVersionName)
            return reinterpret_cast<EdxEntryPoint>(&FakeVersion);
        if (name == kEdxLookupName)
            return reinterpret_cast<EdxEntryPoint>(&FakeLookup);
        if (name == kEdxGuessName)
            return reinterpret_cast<EdxEntryPoint>(&FakeGuess);
        if (name == kEdxAddName)
            return reinterpret_cast<EdxEntryPoint>(&FakeAdd);
        return nullptr;
    }
};

} // namespace corvane::test
