/*
 * Gets the product name from the uninstaller's "SetupInfo.txt" and decides whether that name may
 * be used to build file paths. Reading looks at no more than the file's first 4096 bytes.
 */
#include "uninstaller/SetupInfo.h"

#include <QFile>

namespace corvane::uninstaller {

QString ProductNameFromSetupInfo(const QByteArray &text)
{
    qsizetype end = 0;
    while (end < text.size()) {
        const char c = text.at(end);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            break;
        ++end;
    }
    // "Alpha!Beta rest" gives "Alpha Beta". Text that begins with a blank gives an empty name.
    QString name = QString::fromUtf8(text.left(end));
    name.replace(QLatin1Char('!'), QLatin1Char(' '));
    // The cut counts UTF-16 units, after every "!" has been replaced.
    if (name.size() > kMaxProductNameLength)
        name.truncate(kMaxProductNameLength);
    return name;
}

bool ReadProductName(const QString &path, QString *name, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The product name cannot be read: \"%1\" cannot be opened (%2).")
                         .arg(path, file.errorString());
        return false;
    }
    const QString found = ProductNameFromSetupInfo(file.read(4096));
    // An empty first word is treated like a missing name, so the caller gets false with a message.
    if (found.isEmpty()) {
        if (error)
            *error = QStringLiteral("The product name cannot be read: \"%1\" does not name a product.").arg(path);
        return false;
    }
    if (name)
        *name = found;
    return true;
}

bool IsUsableProductName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

} // namespace corvane::uninstaller
