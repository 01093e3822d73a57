#pragma once

#include <QByteArray>
#include <QString>

namespace corvane::uninstaller {

// The name of the file beside the uninstaller that names the product.
inline constexpr char16_t kSetupInfoFileName[] = u"SetupInfo.txt";

// The longest product name the uninstaller keeps; longer names are cut.
inline constexpr int kMaxProductNameLength = 259;

// The product name held by the text of "SetupInfo.txt": its first word (up to
// the first blank, tab or line break), with every "!" turned into a blank.
QString ProductNameFromSetupInfo(const QByteArray &text);

// Reads the product name from the file at path. A missing or unreadable file,
// or one without a word, gives false and the message to show.
bool ReadProductName(const QString &path, QString *name, QString *error);

// True when the name can stand in a file name: not empty, no "/" or zero
// character, and not "." or "..". Every file the uninstaller finds by the
// product name is left alone when this is false.
bool IsUsableProductName(const QString &name);

} // namespace corvane::uninstaller
