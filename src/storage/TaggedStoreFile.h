#pragma once

#include "platform/UserMessages.h"
#include "storage/TaggedRecordFile.h"

#include <QString>

namespace corvane {

// One record file of a store, named by its bare name in the data folder.
//
// When a load finds the file damaged (anything it could not read back as it
// was: a cut record, stray or skipped bytes, a zero byte, a length that is
// not a number, a file that cannot be read at all), the original is kept
// aside at once, under "<name>.damaged-<time>" in the data folder, and the
// load gives one notice that says which file, what was read, where the
// original is kept and that the next save writes only what was read. The
// same damaged file loaded again is not kept or told twice. While a damaged
// original could not be kept aside, saves over it are refused. A symbolic
// link that leads back to itself is a file that cannot be read.
//
// A file that is there but empty, where records were expected, counts as
// damaged too: records are expected when the store last vouched for more
// than none (the count is remembered in the data folder's hidden
// ".orvik-record-counts" when a store ends, for the file it last read or
// wrote, if that file is still there unchanged), or when the file's backup
// in the data folder's "Backup" holds records.
//
// Nothing here shows a message: loads and saves give their texts to the
// caller, which presents them.
class TaggedStoreFile {
public:
    // `recordsName` names the records in notices ("chart entries"); "records"
    // when empty.
    TaggedStoreFile(const QString &bareName, int fieldCount, const QString &recordsName = QString());
    // Remembers how many records the file holds, as above.
    ~TaggedStoreFile();
    TaggedStoreFile(const TaggedStoreFile &) = default;
    TaggedStoreFile &operator=(const TaggedStoreFile &) = default;

    QString bareName() const { return bareName_; }
    QString path() const;
    int fieldCount() const { return fieldCount_; }

    // Reads the file (deferring the search of each field for the zero byte
    // that ends it, see TaggedScan). `notice` gets the damage notice, or is
    // emptied.
    QList<TaggedRecord> load(QString *notice)
    {
        QList<TaggedRecord> records;
        loadInto(records, notice);
        return records;
    }
    // The same read straight into a store's list of records of type R
    // (emptied first), with no list in between.
    template <class R> void loadInto(QList<R> &records, QString *notice)
    {
        records.clear();
        noteFileAsRead();
        TaggedListSink<R> sink(records);
        TaggedReadResult result = ReadRecordFile(path(), fieldCount_, TaggedScan::Deferred, &sink);
        checkEmptyFile(result);
        if (!tookNoteOf(result, notice) || result.recordsRead == 0)
            records.clear();
    }

    // Rewrites the file safely. False with the reason in `error` when the
    // records cannot be stored or the file cannot be replaced. `notice`
    // (optional) gets a notice when a damaged original had to be kept aside
    // only now (a field found cut by a zero byte while writing).
    template <class Records> bool save(const Records &records, QString *error, QString *notice = nullptr)
    {
        if (notice)
            notice->clear();
        if (!CheckTaggedRecords(records, error))
            return false;
        if (refused_ && !retryKeepAside(error))
            return false;
        bool cut = false;
        const bool saved = SaveFileSafely(
            path(), [&records, &cut](SaveSink &sink) { return WriteTaggedRecords(sink, records, &cut); },
            [this, &cut, notice](QString *refusal) {
                return unchangedSinceRead(refusal) && (!cut || keptCurrent_ || keepAsideNow(refusal, notice));
            },
            error);
        if (saved)
            savedSound(records.size());
        return saved;
    }

    // The same save as one file of a change of several (SaveFilesSafely):
    // false with the reason in `error` when the records cannot be stored.
    // `cut` must outlive the save; call savedTogether() once it succeeded.
    template <class Records>
    bool saveStep(const Records &records, bool *cut, SaveFileStep *step, QString *error, QString *notice)
    {
        if (notice)
            notice->clear();
        if (!CheckTaggedRecords(records, error))
            return false;
        if (refused_ && !retryKeepAside(error))
            return false;
        *cut = false;
        step->path = path();
        step->produce = [&records, cut](SaveSink &sink) { return WriteTaggedRecords(sink, records, cut); };
        step->beforeReplace = [this, cut, notice](QString *refusal) {
            return unchangedSinceRead(refusal) && (!*cut || keptCurrent_ || keepAsideNow(refusal, notice));
        };
        return true;
    }
    // `records`: how many the file now holds.
    void savedTogether(qint64 records) { savedSound(records); }
    // The file was read whole and sound by the store's own reader.
    void readSound(qint64 records) { vouch(records); }

    // Takes note of the file now at path() as the one the store reads (a
    // store that reads the file by itself calls this before it opens it).
    // From then on a save refuses to replace a file that is no longer that
    // one: replaced (a restore, another program), or changed in place
    // (ChangedSourceMessage). A file that was missing must still be missing.
    // Each save of the store takes note of the file it wrote.
    void noteFileAsRead();
    // Whether the file at path() is still the one last read or written;
    // false with ChangedSourceMessage in `refusal` otherwise. True when the
    // store never read the file (a list built in memory).
    bool unchangedSinceRead(QString *refusal) const;

    // Whether the last load found the file damaged (until a save replaces it).
    bool damaged() const { return damaged_; }
    // Whether saves over the file are refused: it is damaged or unreadable
    // and its original could not be kept aside.
    bool savesRefused() const { return refused_; }
    // Where the last damaged original was kept.
    QString keptAsidePath() const { return keptAside_; }

    // What was read of a damaged file, as a notice tells it ("Read: 16 of 20
    // chart entries.").
    static QString ReadSummary(const TaggedReadResult &result, const QString &recordsName);

private:
    struct Stamp {
        bool valid = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        bool operator==(const Stamp &o) const
        {
            return valid && o.valid && device == o.device && inode == o.inode && size == o.size
                && modifiedNs == o.modifiedNs;
        }
    };
    static Stamp stampOf(const QString &path);

    // Takes note of what a load found (keeping a damaged original aside,
    // telling it once); false when the records read are to be dropped.
    bool tookNoteOf(const TaggedReadResult &result, QString *notice);
    bool keepAsideNow(QString *refusal, QString *notice);
    bool retryKeepAside(QString *error);
    void savedSound(qint64 records);
    // Marks an empty file where records were expected as damaged.
    void checkEmptyFile(TaggedReadResult &result);
    void vouch(qint64 records);

    QString bareName_;
    int fieldCount_;
    QString recordsName_;
    bool damaged_ = false;
    bool refused_ = false;
    bool unreadable_ = false;
    // The damaged file last told about, and whether its original is kept.
    Stamp told_;
    bool keptCurrent_ = false;
    QString keptAside_;
    // The file at path() when it was last read or written.
    bool seenKnown_ = false;
    Stamp seen_;
    // Why an empty file was taken as damaged, for the notice.
    QString emptyReason_;
    // How many records the file held when this store last read it sound or
    // wrote it (-1: unknown), and the file it vouches for.
    qint64 vouchedRecords_ = -1;
    Stamp vouched_;
};

// Keeps a damaged file's original under a second name
// "<name>.damaged-<yyyyMMdd-HHmmss>" beside `path` (readable by the owner
// only) and gives that path; an existing second name of the same file is
// reused. A symbolic link's target is what is kept. Where the folder cannot
// hold a second name (no hard links, another file system), the file is
// copied. Gives an empty text, with the reason in `why`, when it could not.
QString KeepDamagedFileAside(const QString &path, QString *why = nullptr);

// Writes two store files as one change: both new or both as they were.
// `messages` gets the reason of a failure, then the notices of originals
// kept aside only now.
template <class RecordsA, class RecordsB>
bool SaveStoreFilesTogether(
    TaggedStoreFile &a, const RecordsA &recordsA, TaggedStoreFile &b, const RecordsB &recordsB, UserMessages *messages)
{
    bool cutA = false;
    bool cutB = false;
    SaveFileStep stepA;
    SaveFileStep stepB;
    QString error;
    QString noticeA;
    QString noticeB;
    if (!a.saveStep(recordsA, &cutA, &stepA, &error, &noticeA)
        || !b.saveStep(recordsB, &cutB, &stepB, &error, &noticeB)) {
        Tell(messages, error);
        return false;
    }
    const bool saved = SaveFilesSafely({ stepA, stepB }, &error);
    if (!saved)
        Tell(messages, error);
    Tell(messages, noticeA);
    Tell(messages, noticeB);
    if (!saved)
        return false;
    a.savedTogether(recordsA.size());
    b.savedTogether(recordsB.size());
    return true;
}

} // namespace corvane
