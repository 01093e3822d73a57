#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace corvane {

// The text rules of the note editor's spelling check. Letters and digits
// are the basic Latin letters and the digits; punctuation is the printable
// ASCII characters other than those and the blank.
bool IsSpellingLetterOrDigit(QChar c);
bool IsSpellingPunctuation(QChar c);

// Lower-cases A-Z and the Latin-1 capitals (U+00C0 to U+00DE without the
// multiplication sign); every other character stays as it is.
QString LowerCaseAnsi(QString text);

// One word of a display line: [start, end) in the line. A word directly
// after a punctuation character starts at that character.
struct LineWord {
    int start = 0;
    int end = 0;
};

// The words of one display line in order.
QList<LineWord> WordsOfLine(QStringView line);

// Words with a digit, a hyphen or an apostrophe count as correct without a
// lookup (2nd, -known, 't).
bool IsFoundWithoutLookup(QStringView loweredWord);

// A word that begins with "(" or a double quotation mark is looked up
// without it; true when that character was dropped.
bool DropLeadingOpener(QString *word);

// The selected text as the suggestion menu looks it up: one trailing blank
// dropped.
QString SelectionWordForLookup(const QString &selectedText);

// What replaces a selection when a suggestion is chosen: one blank added
// when the selection holds a blank after its first character, and the
// selection's initial capital kept when the suggestion begins with the
// same letter in lower case.
QString SuggestionForSelection(const QString &suggestion, const QString &selectedText);

// The edit distance of two texts: insertions, deletions, substitutions and
// swaps of two neighbouring characters each count one.
int SpellingEditDistance(const QString &a, const QString &b);

// The engine's suggestions for a misspelt word, best first: fewest edits
// (letter case aside); then those made of the word's own letters (a swap,
// the commonest slip); then those keeping its first letter; then those
// keeping its letter case; otherwise in the engine's order. "teh" gives
// "the" before "eth", "ten" and "Th".
QStringList RankSuggestions(const QString &word, const QStringList &suggestions);

} // namespace corvane
