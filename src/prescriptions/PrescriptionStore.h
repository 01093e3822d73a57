#pragma once

#include "prescriptions/PrescriptionRecord.h"
#include "storage/TaggedStoreFile.h"

#include <QList>
#include <QObject>

namespace corvane {

// Every prescription added to the database, in file order, mirrored by
// "SavedPrescriptions.txt", and the counter the next prescription number
// comes from. The composer uses the process-wide instance; tests may make
// their own. Nothing here shows a message: the texts come back to the caller.
class PrescriptionStore : public QObject {
    Q_OBJECT

public:
    PrescriptionStore();
    ~PrescriptionStore() override;

    const QList<PrescriptionRecord> &Records() const { return records_; }
    int size() const { return int(records_.size()); }
    const PrescriptionRecord &at(int position) const { return records_.at(position); }

    // Empties the list and reads the file; the counter becomes the highest
    // number read (0 for a file without records). A missing file leaves the
    // list empty and the counter as it was. `notice` gets the damage notice
    // of a damaged file, or is emptied.
    void Load(QString *notice = nullptr);
    // Rewrites the file safely from the list; false with the reason in
    // `error` ("Cannot open file …" and the like) and the file as it was.
    // `notice` (optional) gets a notice about a damaged original kept aside.
    bool Save(QString *error, QString *notice = nullptr);
    void Append(const PrescriptionRecord &record);
    // Position of the first prescription whose number is exactly this text,
    // -1 when none.
    int FindByPrescriptionNumber(const QString &number) const;
    bool RemoveAt(int position);
    // Increases the counter by one and gives it.
    int NextPrescriptionNumber() { return ++counter_; }
    int counter() const { return counter_; }

    // Empties the list, the counter and the file's memory of damage (tests).
    void Reset();

    TaggedStoreFile &file() { return file_; }

    // The highest number among the records (0 when none or none is a number).
    static int HighestNumber(const QList<PrescriptionRecord> &records);

signals:
    // The list changed (loaded, added to, removed from).
    void changed();

private:
    QList<PrescriptionRecord> records_;
    TaggedStoreFile file_;
    int counter_ = 0;
};

} // namespace corvane
