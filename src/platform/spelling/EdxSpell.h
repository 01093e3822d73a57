#pragma once

#include <QString>

namespace corvane {

// The spelling engine "edxspell": four entry points found by name. Each
// returns a whole-number result code and writes its texts into the buffers
// it is given (at most size - 1 bytes and a terminating zero). Words are
// Windows-1252 bytes; paths are in the file system's encoding.
//
//   "edx$dll_version"      (result, size): the engine's version text.
//   "edx$dic_lookup_word"  (word, result, size, main dictionary, personal
//                          dictionary): 1 when the word is in a dictionary,
//                          4 when the dictionaries cannot be loaded (the
//                          reason in result), 0 when it is not found. The
//                          dictionaries are (re)loaded when the paths differ
//                          from the last call's; an empty word only loads.
//   "edx$spell_guess"      (suggestion, result, size): 1 when the next
//                          suggestion for the last word not found has been
//                          written into suggestion, 0 when there are no more.
//   "edx$add_persdic"      (word, result, size): adds the word (surrounding
//                          blanks dropped) to the personal dictionary file;
//                          4 when it cannot (the reason in result), else 1.
inline constexpr int kEdxFound = 1;
inline constexpr int kEdxNotFound = 0;
inline constexpr int kEdxError = 4;

inline constexpr const char *kEdxVersionName = "edx$dll_version";
inline constexpr const char *kEdxLookupName = "edx$dic_lookup_word";
inline constexpr const char *kEdxGuessName = "edx$spell_guess";
inline constexpr const char *kEdxAddName = "edx$add_persdic";

using EdxVersionFn = int (*)(char *result, int size);
using EdxLookupFn
    = int (*)(const char *word, char *result, int size, const char *mainDictionary, const char *personalDictionary);
using EdxGuessFn = int (*)(char *suggestion, char *result, int size);
using EdxAddFn = int (*)(const char *word, char *result, int size);
// An entry point as it is found, before it is given its type.
using EdxEntryPoint = void (*)();

// Where the screen finds the engine: a library loaded by name, and its
// entry points by name.
class SpellingLibrary {
public:
    virtual ~SpellingLibrary() = default;
    // Loads the library "name"; false when it cannot be loaded.
    virtual bool Load(const QString &name) = 0;
    // The entry point of that name, or null when the library lacks it.
    virtual EdxEntryPoint Resolve(const char *entryPoint) const = 0;
};

// The engine built into the program (over Hunspell), as the library
// "edxspell".
SpellingLibrary &BuiltInSpellingLibrary();

} // namespace corvane
