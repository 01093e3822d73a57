/*
 * Adds generated test prescriptions to a folder's prescription file. It reads the records already
 * there, continues their numbering, builds each new prescription from fixed tables of patient
 * names and drugs with a seeded random generator, and writes old and new records back together in
 * one write.
 */
#include "prescriptions/PrescriptionDataTool.h"

#include "prescriptions/PrescriptionForm.h"
#include "prescriptions/PrescriptionStore.h"
#include "storage/TaggedRecordFile.h"

#include <QDate>
#include <QDir>
#include <QRandomGenerator>

namespace corvane {

namespace {
const char *const kNames[] = { "Ana Abbott", "Brian Baptiste", "Carla Duarte", "Dev Patel", "Elena Novak",
    "Farid Haddad", "Grace Kim", "Hugo Lindqvist" };
// One drug's first prescription line, directions and quantity, kept together so they always match.
struct Drug {
    const char *line1;
    const char *sig;
    const char *dispense;
};
const Drug kDrugs[] = {
    { "Sertraline 50 mg tablet", "Take one tablet by mouth once daily", "#30 (thirty)" },
    { "Escitalopram 10 mg tablet", "Take one tablet by mouth once daily", "#30 (thirty)" },
    { "Bupropion XL 150 mg tablet", "Take one tablet by mouth every morning", "#30 (thirty)" },
    { "Lithium carbonate 300 mg capsule", "Take one capsule by mouth twice daily", "#60 (sixty)" },
    { "Quetiapine 100 mg tablet", "Take one tablet by mouth at bedtime", "#30 (thirty)" },
    { "Lamotrigine 25 mg tablet", "Take one tablet by mouth daily for two weeks", "#14 (fourteen)" },
    { "Buspirone 10 mg tablet", "Take one tablet by mouth twice daily", "#60 (sixty)" },
    { "Methylphenidate ER 18 mg tablet", "Take one tablet by mouth every morning", "#30 (thirty)" },
};
} // namespace

bool GeneratePrescriptions(const QString &folder, int count, quint32 seed, QString *error)
{
    const QString path = QDir(folder).filePath(QLatin1String(kPrescriptionFileName));
    const TaggedReadResult read = ReadRecordFile(path, PrescriptionRecord::FieldCount);
    // A damaged file stops the run before anything is written.
    if (read.damaged) {
        *error = read.messages.join(QLatin1Char('\n'));
        if (error->isEmpty())
            *error = QStringLiteral("The file %1 cannot be read.").arg(path);
        return false;
    }
    QList<PrescriptionRecord> records;
    records.reserve(read.records.size() + count);
    for (const TaggedRecord &r : read.records)
        records.append(PrescriptionRecord(TaggedRecord(r)));
    // New numbers follow the highest one stored, e.g. after 41 come 42, 43 and so on.
    int number = PrescriptionStore::HighestNumber(records);
    // The same seed and count give the same records as long as the draws stay in this order: drug,
    // patient, gender, substitution, refills.
    QRandomGenerator random(seed);
    for (int i = 0; i < count; ++i) {
        // bounded(8) matches the eight entries of kDrugs, and patient % 8 the eight names.
        const Drug &drug = kDrugs[random.bounded(8)];
        // One patient number drives every patient field: 437 gives name index 5, street number 537
        // and telephone suffix 1437.
        const int patient = random.bounded(1000);
        PrescriptionValues v;
        v.name = QLatin1String(kNames[patient % 8]);
        v.address1 = QStringLiteral("%1 Maple Street").arg(100 + patient);
        v.address2 = QStringLiteral("Springfield, IL 62701");
        v.telephone = QStringLiteral("(217) 555-%1").arg(1000 + patient);
        v.dateOfBirth = QStringLiteral("%1/%2/19%3").arg(1 + patient % 12).arg(1 + patient % 28).arg(40 + patient % 60);
        v.line1 = QLatin1String(drug.line1);
        v.sig = QLatin1String(drug.sig);
        v.dispense = QLatin1String(drug.dispense);
        // Dates step one day per record from a fixed start and repeat every 3000 records.
        v.date = PrescriptionDateText(QDate(2015, 1, 5).addDays(i % 3000));
        v.gender = int(random.bounded(2));
        v.doNotSubstitute = int(random.bounded(2));
        // Refills 0 to 6 stay inside the range ValuesFromRecord keeps.
        v.refills = int(random.bounded(7));
        records.append(RecordFromValues(v, ++number));
    }
    return WriteTaggedRecordFile(path, records, error);
}

} // namespace corvane
