#pragma once

#include "storage/TaggedRecordFile.h"

#include <QString>

namespace corvane {

// One record file of a store, named by its bare name in the data folder.
// Besides reading and writing it remembers whether the file was damaged when
// it was read: before the first save over a damaged file the original is
// kept aside (under "<name>.damaged-<time>" in the data folder) and the user
// is told once where, so nothing that was in it is lost by the rewrite.
class TaggedStoreFile {
public:
    TaggedStoreFile(const QString &bareName, int fieldCount);

    QString bareName() const { return bareName_; }
    QString path() const;
    int fieldCount() const { return fieldCount_; }

    // Reads the file (deferring the search for zero bytes, see TaggedScan).
    QList<TaggedRecord> load();

    template <class Records> bool save(const Records &records)
    {
        QString error;
        for (const TaggedRecord &r : records) {
            if (!CheckTaggedRecord(r, &error)) {
                ShowEncodeError(error);
                return false;
            }
        }
        // A field cut at a zero byte is found while writing; the original is
        // then kept aside before the new file replaces it.
        bool cut = false;
        const bool saved = SaveFileSafely(
            path(),
            [&records, &cut](SaveSink &sink) {
                for (const TaggedRecord &r : records) {
                    if (!WriteTaggedRecord(sink, r, &cut))
                        return false;
                }
                return true;
            },
            [this, &cut] { return !((damaged_ || cut) && !keptThisDamage_) || keepAside(); });
        if (saved)
            damaged_ = false;
        return saved;
    }

    // The same save as one file of a change of several (SaveFilesSafely):
    // false (message shown) when a record cannot be written at all. `cut`
    // must outlive the save; call savedTogether() once it succeeded.
    template <class Records> bool saveStep(const Records &records, bool *cut, SaveFileStep *step)
    {
        QString error;
        for (const TaggedRecord &r : records) {
            if (!CheckTaggedRecord(r, &error)) {
                ShowEncodeError(error);
                return false;
            }
        }
        *cut = false;
        step->path = path();
        step->produce = [&records, cut](SaveSink &sink) {
            for (const TaggedRecord &r : records) {
                if (!WriteTaggedRecord(sink, r, cut))
                    return false;
            }
            return true;
        };
        step->beforeReplace = [this, cut] { return !((damaged_ || *cut) && !keptThisDamage_) || keepAside(); };
        return true;
    }
    void savedTogether() { damaged_ = false; }

    bool damaged() const { return damaged_; }
    // Where the last damaged original was kept.
    QString keptAsidePath() const { return keptAside_; }

private:
    bool keepAside();

    QString bareName_;
    int fieldCount_;
    bool damaged_ = false;
    bool keptThisDamage_ = false;
    QString keptAside_;
};

// Writes two store files as one change: both new or both as they were.
template <class RecordsA, class RecordsB>
bool SaveStoreFilesTogether(TaggedStoreFile &a, const RecordsA &recordsA, TaggedStoreFile &b, const RecordsB &recordsB)
{
    bool cutA = false;
    bool cutB = false;
    SaveFileStep stepA;
    SaveFileStep stepB;
    if (!a.saveStep(recordsA, &cutA, &stepA) || !b.saveStep(recordsB, &cutB, &stepB))
        return false;
    if (!SaveFilesSafely({ stepA, stepB }))
        return false;
    a.savedTogether();
    b.savedTogether();
    return true;
}

// Gives a damaged file a second name "<name>.damaged-<yyyyMMdd-HHmmss>" in
// its folder (readable by the owner only) and gives that path, or an empty
// text when it could not.
QString KeepDamagedFileAside(const QString &path);

} // namespace corvane
