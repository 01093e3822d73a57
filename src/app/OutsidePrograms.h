#pragma once

#include <QString>
#include <QStringList>

namespace corvane {

// An outside program with its arguments; empty when none is available.
struct ProgramCommand {
    QString program;
    QStringList arguments;
    bool isEmpty() const { return program.isEmpty(); }
};

// The key of the program that shows the documents of the data folder (the
// claim form and the other PDF documents): the desktop's opener first.
inline constexpr char kDocumentViewerKey[] = "DocumentViewer";

// The program behind a key ("Word", "WordPad", "NotePad", "Calendar",
// "DocumentViewer"): the
// command line in settings section "OutsidePrograms" under that key when it
// names a program that can be found, otherwise the first installed one of a
// list of common Linux desktop programs. Empty when nothing is installed.
ProgramCommand ResolveOutsideProgram(const QString &key);

// The built-in candidates for a key, in order of preference.
QStringList DefaultProgramCandidates(const QString &key);

// What the user is told when ResolveOutsideProgram finds nothing for a key:
// the programs looked for (the configured one first) and the setting that
// chooses one.
QString MissingProgramMessage(const QString &key);

// Splits a command line and finds its program (on the search path, or as an
// absolute path). Empty when the program does not exist.
ProgramCommand FindProgram(const QString &commandLine);

} // namespace corvane
