#include "storage/TaggedStoreFile.h"

#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/Messages.h"
#include "storage/SafeSave.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace corvane {

TaggedStoreFile::TaggedStoreFile(const QString &bareName, int fieldCount)
    : bareName_(bareName)
    , fieldCount_(fieldCount)
{
}

QString TaggedStoreFile::path() const { return GetDataFilePath(bareName_); }

QList<TaggedRecord> TaggedStoreFile::load()
{
    TaggedReadResult result;
    ReadTaggedRecordFile(path(), fieldCount_, &result, TaggedScan::Deferred);
    // The same damaged file read again (after a failed save) is not kept
    // aside twice.
    damaged_ = result.damaged && !keptThisDamage_;
    if (!result.damaged)
        keptThisDamage_ = false;
    return result.records;
}

bool TaggedStoreFile::keepAside()
{
    if (!QFileInfo::exists(path()))
        return true; // nothing is lost by writing a file that is not there
    keptAside_ = KeepDamagedFileAside(path());
    keptThisDamage_ = !keptAside_.isEmpty();
    if (keptAside_.isEmpty()) {
        ShowImportantMessage(QStringLiteral("The file %1 was damaged and could not be kept "
                                            "aside, so it was not overwritten.")
                                 .arg(path()));
        return false;
    }
    ShowImportantMessage(QStringLiteral("The file %1 was damaged when it was read. Its "
                                        "original is kept unchanged as %2.")
                             .arg(path(), keptAside_));
    return true;
}

QString KeepDamagedFileAside(const QString &path)
{
    const QString stamp = Clock::instance().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 1; n < 100; ++n) {
        const QString candidate = n == 1 ? base : base + QStringLiteral("-%1").arg(n);
        if (QFileInfo::exists(candidate))
            continue;
        // A second name keeps the original in place until a save replaces
        // it; a copy serves where the folder cannot hold one.
        const bool kept
            = ::link(QFile::encodeName(path).constData(), QFile::encodeName(candidate).constData()) == 0
            || QFile::copy(path, candidate);
        if (!kept)
            return QString();
        MakeOwnerOnly(candidate);
        return candidate;
    }
    return QString();
}

} // namespace corvane
