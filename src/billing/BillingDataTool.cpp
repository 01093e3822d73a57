/*
 * Generates sample bills for testing. It reads the billing file in a folder, appends `count`
 * randomly built records whose fields come from small fixed tables, and writes the whole file
 * back. A seeded generator makes the output repeatable, and each new billing number is distinct
 * from the stored numbers and from the other new ones.
 */
#include "billing/BillingDataTool.h"

#include "billing/BillingMoney.h"
#include "billing/BillingRecord.h"
#include "billing/BillingStore.h"
#include "storage/TaggedRecordFile.h"

#include <QDate>
#include <QDir>
#include <QLocale>
#include <QRandomGenerator>
#include <QSet>

namespace corvane {

namespace {
struct Fee {
    const char *code;
    const char *service;
    const char *fee;
};
const Fee kFees[] = { { "90791", "Psychiatric diagnostic evaluation", "$180.00" },
    { "90832", "Psychotherapy, 30 minutes", "$72.50" }, { "90834", "Psychotherapy, 45 minutes", "$98.20" },
    { "90837", "Psychotherapy, 60 minutes", "$144.31" }, { "90847", "Family psychotherapy with patient", "$115.00" },
    { "90853", "Group psychotherapy", "$35.75" }, { "99213", "Office visit, low complexity", "$53.07" },
    { "99214", "Office visit, moderate complexity", "$82.80" } };
const char *const kNames[] = { "Ana Abbott", "Brian Baptiste", "Chloe Chen", "Dmitri Dorsey", "Esther Ekwueme",
    "Farid Fournier", "Grace Garza", "Hugo Haddad" };
} // namespace

bool GenerateBills(const QString &folder, int count, int patients, quint32 seed, QString *error)
{
    // A missing folder is created. If that fails, the run stops before any file is read.
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    const QString path = QDir(folder).filePath(QLatin1String(kBillingFileName));
    TaggedReadResult read;
    QList<TaggedRecord> records = ReadTaggedRecordFile(path, BillingRecord::FieldCount, &read);
    // Any read message, not only a failed open, stops the run, so nothing is written over a file
    // that did not read cleanly. The messages become the error text, one per line.
    if (!read.messages.isEmpty()) {
        QStringList texts;
        for (const QString &text : std::as_const(read.messages))
            texts.append(text.trimmed());
        *error = texts.join(QLatin1Char('\n'));
        return false;
    }
    // The numbers already stored, collected so the new bills avoid them.
    QSet<QString> numbers;
    for (const TaggedRecord &r : std::as_const(records))
        numbers.insert(BillingRecord(TaggedRecord(r)).billingNumber());
    // The same seed, the same existing file and the same arguments give the same bills.
    QRandomGenerator random(seed);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Numbering starts at a random point from 10000000 to 10999999 and counts up from there.
    quint32 next = 10000000 + random.bounded(1000000u);
    // A patient count below 1 is raised to 1, because bounded needs a positive bound.
    patients = qMax(1, patients);
    records.reserve(records.size() + count);
    for (int i = 0; i < count; ++i) {
        BillingRecord r;
        // Every patient field is derived from this index, so the same index always gets the same
        // details. For example, index 13 gets the sixth name (13 % 8 = 5), insurance XK7000013 and
        // patient id 1000013.
        const int patient = random.bounded(patients);
        r.setField(BillingRecord::PatientName, QLatin1String(kNames[patient % 8]));
        r.setField(BillingRecord::Address, QStringLiteral("%1 Maple Street, Springfield, IL 62701").arg(100 + patient));
        r.setField(BillingRecord::Telephone, QStringLiteral("(217) 555-%1").arg(1000 + patient % 9000));
        r.setField(BillingRecord::DateOfBirth,
            QStringLiteral("%1/%2/19%3").arg(1 + patient % 12).arg(1 + patient % 28).arg(40 + patient % 60));
        r.setField(BillingRecord::InsuranceId, QStringLiteral("XK%1").arg(7000000 + patient));
        // The service day advances one day per bill and repeats every 3000 bills.
        const QDate day = QDate(2015, 1, 5).addDays(i % 3000);
        r.setField(BillingRecord::DateServicesRendered, english.toString(day, QStringLiteral("MM/dd/yyyy")));
        r.setField(
            BillingRecord::PrimaryDiagnosis, QStringLiteral("F33.1 Major depressive disorder, recurrent, moderate"));
        // One to six charges, each drawn from the eight fees. The total is summed from the parsed
        // fee texts, so 72.50 plus 98.20 totals 170.70.
        const int charges = 1 + random.bounded(6);
        double total = 0;
        for (int c = 1; c <= charges; ++c) {
            const Fee &f = kFees[random.bounded(8)];
            r.setCharge(c, QLatin1String(f.code), QLatin1String(f.service), QLatin1String(f.fee));
            total += ParseAmount(QLatin1String(f.fee));
        }
        // About half the bills are paid at 80% of the total (170.70 gives 136.56). The rest leave
        // the paid amount empty.
        const double paid = random.bounded(2) ? total * 0.8 : 0;
        r.setField(BillingRecord::TotalBilled, DisplayMoney(total));
        r.setField(BillingRecord::AmountPaid, paid > 0 ? DisplayMoney(paid) : QString());
        // About one bill in four gets the two-line note, with CRLF line breaks.
        if (random.bounded(4) == 0)
            r.setField(BillingRecord::AdditionalInformation,
                QStringLiteral("Prior authorization on file.\r\nPlease remit within 30 days."));
        r.setField(BillingRecord::BillingDate, english.toString(day, QStringLiteral("dddd, MMMM dd, yyyy")));
        QString number;
        // The counter advances past taken numbers too, so no candidate is tried twice. Adding each
        // new number to the set keeps later bills off it.
        do
            number = BillingStore::FormatBillingNumber(next++);
        while (numbers.contains(number));
        numbers.insert(number);
        r.setField(BillingRecord::BillingNumber, number);
        r.setField(BillingRecord::PatientId, QString::number(1000000 + patient));
        records.append(r);
    }
    QString written;
    // The file is written only once all records are built. A failed write returns its trimmed
    // message as the error.
    if (!WriteTaggedRecordFile(path, records, &written)) {
        *error = written.trimmed();
        return false;
    }
    return true;
}

} // namespace corvane
