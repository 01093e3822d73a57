#pragma once

#include "billing/BillingRecord.h"
#include "platform/UserMessages.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

namespace corvane {

inline constexpr const char *kFeeScheduleFileName = "FeeSchedule.txt";

// One code of the practice's fee schedule.
struct FeeScheduleEntry {
    QString code;
    QString service;
    QString fee;
    bool hidden = false; // not offered on the superbill
    bool builtIn = false; // a code of BuiltInFeeSchedule (its service is fixed)

    bool operator==(const FeeScheduleEntry &o) const
    {
        return code == o.code && service == o.service && fee == o.fee && hidden == o.hidden && builtIn == o.builtIn;
    }
};

// The codes the practice bills: the built-in codes in their order (each with
// the practice's fee, possibly hidden), then the practice's own codes.
struct FeeSchedule {
    QList<FeeScheduleEntry> entries;

    static FeeSchedule BuiltIn();
    // The codes offered on the superbill, in order.
    QList<BillingCharge> Offered() const;
    int indexOf(const QString &code) const;
};

// Whether `text` is a fee as the schedule file holds it: an optional "$",
// digits (with or without thousands commas) and at most two decimals.
bool IsFeeText(const QString &text);

// The fee schedule file ("FeeSchedule.txt", Windows-1252): a first line
// "Corvane fee schedule 1", then one entry a line, fields separated by TABs;
// blank lines and lines starting with '#' are notes:
//   fee  CODE  AMOUNT           the practice's fee for a built-in code
//   add  CODE  AMOUNT  SERVICE  a code of the practice's own
//   hide CODE                   a code that is not offered
// Built-in codes the file does not name keep their built-in fee. Anything
// else is damage: false with "line N: ..." in *error and *schedule left as
// it was.
bool ParseFeeSchedule(const QByteArray &bytes, FeeSchedule *schedule, QString *error);

// The file's bytes for a schedule: every built-in code's fee, the added
// codes and the hidden ones. False with the reason when a text cannot be
// stored (a character Windows-1252 lacks, a TAB or line break in a field).
bool FeeScheduleBytes(const FeeSchedule &schedule, QByteArray *bytes, QString *error);

// The practice's fee schedule, read from and saved to the data folder. The
// built-in schedule stands when the file is absent or damaged. Announces
// every change with changed().
class FeeScheduleStore : public QObject {
    Q_OBJECT
public:
    // An empty path: "FeeSchedule.txt" of the data folder.
    explicit FeeScheduleStore(const QString &path = QString(), QObject *parent = nullptr);

    // Reads the file. A damaged file is kept as "<name>.damaged-<stamp>" and
    // told in `messages`; the built-in schedule is then used.
    void Load(UserMessages *messages);
    bool IsLoaded() const { return loaded_; }
    // Writes `schedule` whole and makes it current; on failure the file and
    // the current schedule stay as they were and the reason is told.
    bool Save(const FeeSchedule &schedule, UserMessages *messages);

    const FeeSchedule &Schedule() const { return schedule_; }
    QString path() const;

signals:
    void changed();

private:
    QString path_;
    FeeSchedule schedule_ = FeeSchedule::BuiltIn();
    bool loaded_ = false;
};

} // namespace corvane
