/*
 * Converts between words and the Windows-1252 bytes of the personal dictionary file, splits the
 * file into pieces after its header, and writes the file whole. Reading parses the bytes with
 * ParsePersonalDictionary. Rewriting builds them with PersonalDictionaryBytes and writes them
 * through QSaveFile.
 */
#include "platform/spelling/PersonalDictionaryFile.h"

#include "platform/DataFolder.h"
#include "platform/Windows1252.h"

#include <QFile>
#include <QSaveFile>

namespace corvane {

QByteArray ToAnsiBytes(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        const int b = Windows1252Byte(c.unicode());
        // Characters the code page lacks become '?', so there is exactly one byte per character.
        bytes.append(b < 0 ? '?' : char(b));
    }
    return bytes;
}

QString FromAnsiBytes(const QByteArray &bytes)
{
    return DecodeWindows1252(bytes);
}

QStringList ParsePersonalDictionary(const QByteArray &bytes)
{
    QStringList words;
    int piece = 0;
    qsizetype at = 0;
    while (at < bytes.size()) {
        // One piece: up to the line feed (included) or 79 characters.
        qsizetype end = at;
        // A 100-character line with its line feed gives a 79-character piece and a 22-byte piece,
        // so two entries. Header pieces are counted the same way, so a long header line uses up
        // more than one of the four.
        while (end < bytes.size() && end - at < kPersonalDictionaryPiece) {
            if (bytes.at(end++) == '\n')
                break;
        }
        QByteArray entry = bytes.mid(at, end - at);
        at = end;
        if (piece++ < kPersonalDictionaryHeaderLines)
            continue;
        // Both LF and CRLF endings are removed.
        while (entry.endsWith('\n') || entry.endsWith('\r'))
            entry.chop(1);
        // A piece of blanks only is dropped, but a word keeps its surrounding blanks here.
        if (!entry.trimmed().isEmpty())
            words.append(FromAnsiBytes(entry));
    }
    return words;
}

QByteArray PersonalDictionaryBytes(const QStringList &words)
{
    QByteArray bytes(kPersonalDictionaryHeaderLines, '\n');
    for (const QString &word : words) {
        bytes.append(ToAnsiBytes(word));
        bytes.append('\n');
    }
    return bytes;
}

bool ReadPersonalDictionary(const QString &path, QStringList *words)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *words = ParsePersonalDictionary(file.readAll());
    return true;
}

bool RewritePersonalDictionary(const QString &path, const QStringList &words, QString *error)
{
    QSaveFile file(path);
    const QByteArray bytes = PersonalDictionaryBytes(words);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot open file %1").arg(path);
        return false;
    }
    // Permissions are set after commit, because the commit puts the new file in the old one's
    // place.
    MakeOwnerOnly(path);
    return true;
}

} // namespace corvane
