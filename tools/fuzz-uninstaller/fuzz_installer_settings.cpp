// Every input must read without a fault; a product name is one word without
// "!" of at most 259 characters, and a setting value is never longer than the
// longest value kept and holds no line break or zero character.

#include "uninstaller/InstallerSettings.h"
#include "uninstaller/SetupInfo.h"

#include <cstdint>
#include <cstdlib>

using namespace corvane::uninstaller;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const QString name = ProductNameFromSetupInfo(bytes);
    if (name.size() > kMaxProductNameLength || name.contains(QLatin1Char('!')) || name.contains(QLatin1Char('\n'))
        || name.contains(QLatin1Char('\t')))
        std::abort();

    for (const char16_t *key : { kMainExeFileKey, kStartMenuProgramsKey }) {
        const QString value = IniValue(bytes, QString::fromUtf16(kFileLocationSection), QString::fromUtf16(key));
        if (value.size() > kMaxSettingLength || value.contains(QLatin1Char('\n')) || value.contains(QChar(0)))
            std::abort();
    }
    return 0;
}
