/*
 * Test helpers that point the data folder at a temporary directory for an object's lifetime and
 * read the ctest-provided tree locations from the environment.
 */
#include "TestSupport.h"

#include <QFile>
#include <QProcessEnvironment>

namespace corvane::test {

TempDataFolder::TempDataFolder()
{
    SetDataFolderOverride(dir_.path());
}

TempDataFolder::~TempDataFolder()
{
    // An empty override is what the destructor sets, so later code no longer resolves into the
    // deleted temporary directory.
    SetDataFolderOverride(QString());
}

bool TempDataFolder::seedFromDefaults(const QString &bareName) const
{
    const QString from = SourceDir() + QStringLiteral("/data/") + bareName;
    // QFile::copy refuses to overwrite an existing target, so any earlier copy is removed first.
    QFile::remove(file(bareName));
    return QFile::copy(from, file(bareName));
}

QString SourceDir()
{
    return QProcessEnvironment::systemEnvironment().value(QStringLiteral("ORVIK_SOURCE_DIR"));
}

QString BinDir()
{
    return QProcessEnvironment::systemEnvironment().value(QStringLiteral("ORVIK_BIN_DIR"));
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as failure as well as a failed open.
    return f.write(bytes) == bytes.size();
}

} // namespace corvane::test
