#pragma once

#include "billing/BillingRecord.h"
#include "storage/TaggedStoreFile.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

namespace corvane {

// Every bill of the practice, in file order, mirrored by
// "BillingRecords.txt". One instance for the process; the superbill screens
// share it and it outlives them. A change is written at once by the caller's
// Save; a failed save leaves the file as it was and gives the reason to the
// caller, which shows it.
class BillingStore : public QObject {
    Q_OBJECT

public:
    BillingStore();
    ~BillingStore() override;

    const QList<BillingRecord> &Records() const { return records_; }
    int size() const { return int(records_.size()); }
    const BillingRecord &at(int position) const { return records_.at(position); }

    // Empties the list and reads every bill of the file, of every patient. A
    // missing file gives an empty list without a message; a damaged one
    // gives its notice in `messages`.
    void Load(UserMessages *messages);
    // Empties the list without reading (no patient selected).
    void Clear();
    // Rewrites the file from the list; false (the reason in `messages`) when
    // it could not be written.
    bool Save(UserMessages *messages);
    // Adds at the end (no save by itself).
    void Append(const BillingRecord &record);
    // Position of the first bill whose billing number is exactly this text
    // (trailing blanks count), -1 when none.
    int FindByBillingNumber(const QString &number) const;
    // Takes a bill out of the list (no save by itself).
    bool RemoveAt(int position);
    // Overwrites fields 0 to 40 of the bill at that position; its billing
    // number and patient ID stay.
    bool ReplaceContent(int position, const BillingRecord &from);

    // The changes a screen makes, each by the bill's number and all or
    // nothing: the list changes and the file is written, or, when it cannot
    // be written, the list is put back as it was (the reason in `messages`).
    // A change done is announced. No bill of that number: false with the
    // beep, nothing changed.
    //
    // Adds the bill at the end.
    bool AddBill(const BillingRecord &bill, UserMessages *messages);
    // Overwrites fields 0 to 40 of the bill of that number with those of
    // `content`; its billing number and patient ID stay.
    bool UpdateBill(const QString &number, const BillingRecord &content, UserMessages *messages);
    // Takes the bill of that number out.
    bool RemoveBill(const QString &number, UserMessages *messages);

    // A fresh billing number: the millisecond counter rule, written left
    // aligned in eight characters ("%-8ld"), never a number in the list or
    // one given out before in this run. Waits the pause first (20 ms, so two
    // numbers taken one after the other come from different readings).
    QString NewBillingNumber() const;
    static QString FormatBillingNumber(quint32 number);
    // The pause after taking a number (tests set 0).
    void SetNumberPause(int milliseconds) { numberPauseMs_ = milliseconds; }

    // Clears the list and the file's memory of damage (tests).
    void Reset();

    TaggedStoreFile &file() { return file_; }
    // Where the last damaged original was kept.
    QString keptAsidePath() const { return file_.keptAsidePath(); }

signals:
    // The list changed (loaded, added to, updated, removed from).
    void changed();

private:
    // Reads a sound file straight into the list; false (the list empty)
    // for anything else, which the shared reader then reads by its rules.
    bool loadSoundFile();
    bool reserveFileBytes(size_t needed);
    // Writes the bills in the file layout: runs of bills unchanged since a
    // sound file was read come from that file's bytes kept in memory, the
    // others as the shared writer writes them.
    bool writeBills(SaveSink &sink, bool *cut);

    // The bytes of the file last read whole and sound, reused from load to
    // load, and the source its bills were read into.
    char *fileBytes_ = nullptr;
    size_t fileBytesReserved_ = 0;
    qint64 fileSize_ = 0;
    TaggedRecord::Source fileBytesSource_;
    QByteArray saveBuffer_;
    QList<BillingRecord> records_;
    TaggedStoreFile file_;
    int numberPauseMs_ = 20;
    bool damaged_ = false;
    bool keptThisDamage_ = false;
    QString keptAside_;
};

} // namespace corvane
