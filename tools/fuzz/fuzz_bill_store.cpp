// libFuzzer target for the bill store's own reading of its file: any bytes
// must load without a fault into the bills the shared record reader gives,
// with a notice exactly when that reader finds damage, and a sound file must
// be written back byte for byte.
#include "billing/BillingStore.h"
#include "platform/DataFolder.h"
#include "storage/TaggedRecordFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // A fresh folder each time: damaged files are kept aside in it.
    QTemporaryDir folder;
    if (!folder.isValid())
        return 0;
    SetDataFolderOverride(folder.path());
    const QString path = folder.filePath(QLatin1String(kBillingFileName));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return 0;
    file.close();
    const TaggedReadResult expected = ReadRecordFile(path, BillingRecord::FieldCount);
    BillingStore &store = BillingStore::instance();
    store.Reset();
    store.SetNumberPause(0);
    UserMessages messages;
    store.Load(&messages);
    if (store.size() != expected.records.size() || messages.texts.isEmpty() == expected.damaged)
        std::abort();
    for (int i = 0; i < store.size(); ++i) {
        if (store.at(i).texts() != expected.records.at(i).texts())
            std::abort();
    }
    if (!expected.damaged) {
        UserMessages saved;
        if (!store.Save(&saved))
            std::abort();
        QFile back(path);
        if (!back.open(QIODevice::ReadOnly) || back.readAll() != bytes)
            std::abort();
    }
    store.Reset();
    return 0;
}
