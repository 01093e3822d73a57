// The bill store and its file, the provider header and its dialog, and the
// money texts.
#include "TestSupport.h"

#include "billing/BillingDataTool.h"
#include "billing/BillingHeader.h"
#include "billing/BillingMoney.h"
#include "billing/BillingStore.h"
#include "billing/CChangeProviderInfo.h"
#include "storage/TaggedRecordFile.h"

#include <QLineEdit>
#include <QtTest>

using namespace corvane;

namespace {
// Builds a one-charge bill whose address, diagnosis, charge, total and date are fixed. Only the
// patient ID, billing number and name vary, so tests tell bills apart by these.
BillingRecord bill(const QString &patientId, const QString &number, const QString &name)
{
    BillingRecord r;
    r.setField(BillingRecord::PatientName, name);
    r.setField(BillingRecord::Address, QStringLiteral("12 Elm Street"));
    r.setField(BillingRecord::PrimaryDiagnosis, QStringLiteral("296.32"));
    r.setCharge(1, QStringLiteral("90801"), QStringLiteral("Diagnostic Evaluation"), QStringLiteral("$144.31"));
    r.setField(BillingRecord::TotalBilled, QStringLiteral("$   144.31"));
    r.setField(BillingRecord::BillingDate, QStringLiteral("Monday, March 05, 2012"));
    r.setField(BillingRecord::BillingNumber, number);
    r.setField(BillingRecord::PatientId, patientId);
    return r;
}

// The fields of a file's first record as raw (length, stored bytes) pairs.
QList<QByteArray> rawLengths(const QByteArray &file, int fields)
{
    QList<QByteArray> lengths;
    // The first record's fields start right after the six bytes of BEGIN and its line feed.
    qsizetype pos = 6; // "BEGIN\n"
    for (int i = 0; i < fields; ++i) {
        const QByteArray prefix = file.mid(pos, 10);
        lengths.append(prefix);
        // Each field is a ten-byte length, padded with blanks on the left, followed by that many
        // stored bytes. The next prefix therefore starts 10 + length further on: with a first
        // field of length 4, the second prefix starts at 6 + 10 + 4 = 20.
        pos += 10 + prefix.trimmed().toLongLong();
    }
    return lengths;
}

// Three bills in the record file layout: accented text, a field too long to
// be kept in memory when read, and empty fields.
QByteArray threeBills()
{
    BillingRecord renee = bill(QStringLiteral("1"), QStringLiteral("11111111"), QStringLiteral("Ren\u00e9e"));
    renee.setField(BillingRecord::AdditionalInformation, QString(600, QLatin1Char('n')) + QStringLiteral("\u20ac"));
    QByteArray bytes;
    // The second bill has no name and a number with a trailing blank, so it writes empty fields
    // and a blank that must survive a round trip.
    EncodeTaggedRecords(QList<BillingRecord> { renee, bill(QStringLiteral("2"), QStringLiteral("5123456 "), QString()),
                            bill(QStringLiteral("3"), QStringLiteral("33333333"), QStringLiteral("E F")) },
        &bytes, nullptr);
    return bytes;
}

QByteArray withByte(QByteArray bytes, qsizetype at, char byte)
{
    // The array is taken by value, so only the copy changes and the caller's bytes stay as they
    // were.
    bytes[at] = byte;
    return bytes;
}
} // namespace

class TestBillingStore : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // A new temporary data folder per test means every test starts with no bill or header
        // file. The one store member is reset both here and in cleanup, so nothing carries over
        // between tests.
        data_ = std::make_unique<test::TempDataFolder>();
        billing_.Reset();
        billing_.SetNumberPause(0);
    }
    void cleanup()
    {
        billing_.Reset();
        data_.reset();
    }

    void fieldsAreWrittenInFileOrder()
    {
        // Patient ID, billing number, the patient block, each charge as code,
        // service and fee, then the totals, information and date.
        QList<int> order;
        // FileIndex gives, for each field of the record, its position in the file.
        for (int f = 0; f < BillingRecord::FieldCount; ++f)
            order.append(BillingRecord::FileIndex(f));
        QCOMPARE(order.at(BillingRecord::PatientId), 0);
        QCOMPARE(order.at(BillingRecord::BillingNumber), 1);
        QCOMPARE(order.at(BillingRecord::PatientName), 2);
        QCOMPARE(order.at(BillingRecord::PrimaryDiagnosis), 8);
        // Charge k keeps its code, service and fee at fields 6 + k, 16 + k and 26 + k, but they
        // are written as neighbours from position 9 + 3(k − 1). Charge 1 takes fields 7, 17 and 27
        // to positions 9, 10 and 11, and charge 10 takes fields 16, 26 and 36 to 36, 37 and 38.
        QCOMPARE(order.at(7), 9);
        QCOMPARE(order.at(17), 10);
        QCOMPARE(order.at(27), 11);
        QCOMPARE(order.at(8), 12);
        QCOMPARE(order.at(16), 36);
        QCOMPARE(order.at(26), 37);
        QCOMPARE(order.at(36), 38);
        QCOMPARE(order.at(BillingRecord::TotalBilled), 39);
        QCOMPARE(order.at(BillingRecord::BillingDate), 42);
        // Sorted, the positions must read 0, 1, 2 and so on, so FileIndex maps the fields one to
        // one onto the file, with no position skipped or used twice.
        std::sort(order.begin(), order.end());
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(order.at(i), i);
    }

    void oneChargeBillWritesAll43Fields()
    {
        BillingStore &store = billing_;
        store.Append(bill(QStringLiteral("4711"), QStringLiteral("5123456 "), QStringLiteral("Ana Abbott")));
        QVERIFY(store.Save(test::Presented()));
        const QByteArray file = test::ReadAll(data_->file(QStringLiteral("BillingRecords.txt")));
        QVERIFY(file.startsWith("BEGIN\n"));
        QVERIFY(file.endsWith("END\n"));
        const QList<QByteArray> lengths = rawLengths(file, 43);
        // Lengths count stored bytes. The patient ID takes 4, and the billing number keeps its
        // trailing blank, so it takes 8.
        QCOMPARE(lengths.at(0), QByteArray("         4"));
        QCOMPARE(lengths.at(1), QByteArray("         8"));
        QCOMPARE(lengths.at(9), QByteArray("         5")); // code 1
        QCOMPARE(lengths.at(10), QByteArray("        21")); // service 1
        QCOMPARE(lengths.at(11), QByteArray("         7")); // fee 1
        int emptyCharges = 0;
        // Charges 2 to 10 are written as empty fields of three each, so positions 12 to 38 hold 9
        // × 3 = 27 zero lengths.
        for (int i = 12; i <= 38; ++i)
            emptyCharges += lengths.at(i) == QByteArray("         0");
        QCOMPARE(emptyCharges, 27);
        // Nothing after the last field but the record's end.
        qsizetype size = 6 + 4;
        // The expected size is BEGIN and END with their line feeds (6 + 4 bytes), plus ten bytes
        // and the stored length for each of the 43 fields. Any extra byte between the last field
        // and END makes the sizes differ.
        for (const QByteArray &l : lengths)
            size += 10 + l.trimmed().toLongLong();
        QCOMPARE(file.size(), size);

        store.Load(test::Presented());
        QCOMPARE(store.size(), 1);
        QCOMPARE(store.at(0).chargeCode(1), QStringLiteral("90801"));
        QCOMPARE(store.at(0).chargeFee(1), QStringLiteral("$144.31"));
        // Only filled charges count, so the 27 empty charge fields leave one charge.
        QCOMPARE(ChargesOf(store.at(0)).size(), 1);
        QCOMPARE(store.at(0).field(BillingRecord::BillingDate), QStringLiteral("Monday, March 05, 2012"));
    }

    void billsOfEveryPatientLoad()
    {
        QList<BillingRecord> bills { bill(QStringLiteral("1"), QStringLiteral("11111111"), QStringLiteral("A B")),
            bill(QStringLiteral("2"), QStringLiteral("22222222"), QStringLiteral("C D")),
            bill(QStringLiteral("3"), QStringLiteral("33333333"), QStringLiteral("E F")),
            bill(QStringLiteral("1"), QStringLiteral("44444444"), QStringLiteral("A B")) };
        // Three patients, one of them with two bills. Load keeps all four in file order, not one
        // per patient.
        QVERIFY(WriteTaggedRecordFile(data_->file(QStringLiteral("BillingRecords.txt")), bills, test::Presented()));
        BillingStore &store = billing_;
        store.Load(test::Presented());
        QCOMPARE(store.size(), 4);
        QCOMPARE(store.at(2).patientId(), QStringLiteral("3"));
        QCOMPARE(store.at(3).billingNumber(), QStringLiteral("44444444"));
    }

    void trailingBlankOfTheNumberCounts()
    {
        QList<BillingRecord> bills { bill(QStringLiteral("1"), QStringLiteral("5123456 "), QStringLiteral("A B")) };
        QVERIFY(WriteTaggedRecordFile(data_->file(QStringLiteral("BillingRecords.txt")), bills, test::Presented()));
        BillingStore &store = billing_;
        store.Load(test::Presented());
        // Numbers match exactly: the stored number, with its one trailing blank, is found only
        // with that blank, not without it or with two.
        QCOMPARE(store.FindByBillingNumber(QStringLiteral("5123456 ")), 0);
        QCOMPARE(store.FindByBillingNumber(QStringLiteral("5123456")), -1);
        QCOMPARE(store.FindByBillingNumber(QStringLiteral("5123456  ")), -1);
    }

    void updateKeepsNumberAndPatient()
    {
        BillingStore &store = billing_;
        store.Append(bill(QStringLiteral("1"), QStringLiteral("11111111"), QStringLiteral("A B")));
        store.Append(bill(QStringLiteral("2"), QStringLiteral("22222222"), QStringLiteral("C D")));
        BillingRecord edited = bill(QStringLiteral("9"), QStringLiteral("99999999"), QStringLiteral("A Bee"));
        // The edited fields replace the row's, but the row keeps its billing number and patient
        // ID, 11111111 and 1, not 99999999 and 9.
        QVERIFY(store.ReplaceContent(0, edited));
        QCOMPARE(store.at(0).field(BillingRecord::PatientName), QStringLiteral("A Bee"));
        QCOMPARE(store.at(0).billingNumber(), QStringLiteral("11111111"));
        QCOMPARE(store.at(0).patientId(), QStringLiteral("1"));
        // An index past the end is refused with false.
        QVERIFY(!store.ReplaceContent(5, edited));
    }

    // Adding, updating and removing a bill by its number are each one step:
    // saved at once, or, when the file cannot be written, the list is as it
    // was and nothing is announced.
    void changesByNumberAreAllOrNothing()
    {
        const QString path = data_->file(QStringLiteral("BillingRecords.txt"));
        QVERIFY(test::WriteAll(path, threeBills()));
        BillingStore &store = billing_;
        store.Load(test::Presented());
        QSignalSpy announced(&store, &BillingStore::changed);
        const QList<BillingRecord> before = store.Records();

        UserMessages messages;
        BillingRecord edited = bill(QStringLiteral("9"), QStringLiteral("99999999"), QStringLiteral("G H"));
        // Found by number, the bill is updated and saved at once. Nothing is reported and changed
        // is emitted once.
        QVERIFY(store.UpdateBill(QStringLiteral("33333333"), edited, &messages));
        QVERIFY(messages.isEmpty());
        QCOMPARE(announced.size(), 1);
        QList<TaggedRecord> file = ReadTaggedRecordFile(path, BillingRecord::FieldCount);
        QCOMPARE(file.size(), 3);
        // Read back from the file, the third record has the new name but keeps its old number and
        // patient ID.
        const BillingRecord updated { TaggedRecord(file.at(2)) };
        QCOMPARE(updated.field(BillingRecord::PatientName), QStringLiteral("G H"));
        QCOMPARE(updated.billingNumber(), QStringLiteral("33333333"));
        QCOMPARE(updated.patientId(), QStringLiteral("3"));
        // The untouched middle bill is written back with the same texts it had before.
        QCOMPARE(BillingRecord(TaggedRecord(file.at(1))).texts(), before.at(1).texts());

        // No bill of that number: refused (the beep), nothing written.
        QVERIFY(!store.UpdateBill(QStringLiteral("5123456"), edited, &messages));
        // An unknown number only sets the beep. No text is added, nothing is saved, and changed is
        // not emitted.
        QVERIFY(!store.RemoveBill(QStringLiteral("77777777"), &messages));
        QVERIFY(messages.beep && messages.texts.isEmpty());
        QCOMPARE(announced.size(), 1);

        // Removing the second bill, whose number ends in a blank, leaves two records in the file.
        // The bill added next goes to the end, at index 2.
        QVERIFY(store.RemoveBill(QStringLiteral("5123456 "), test::Presented()));
        QCOMPARE(announced.size(), 2);
        QCOMPARE(ReadTaggedRecordFile(path, BillingRecord::FieldCount).size(), 2);
        QVERIFY(store.AddBill(
            bill(QStringLiteral("4"), QStringLiteral("44444444"), QStringLiteral("I J")), test::Presented()));
        QCOMPARE(announced.size(), 3);
        QCOMPARE(
            BillingRecord(TaggedRecord(ReadTaggedRecordFile(path, BillingRecord::FieldCount).at(2))).billingNumber(),
            QStringLiteral("44444444"));

        // Another program changes the file after it was read: every change
        // is refused whole.
        store.Load(test::Presented());
        // The reload makes the store match the file again, so only the append below differs from
        // what was read.
        announced.clear();
        const QList<BillingRecord> kept = store.Records();
        QFile other(path);
        QVERIFY(other.open(QIODevice::Append));
        other.write("more");
        other.close();
        const QByteArray onDisk = test::ReadAll(path);
        // Each of the three changes is tried against the changed file, each with its own messages
        // object.
        for (int step = 0; step < 3; ++step) {
            UserMessages refused;
            bool done = true;
            if (step == 0)
                done = store.UpdateBill(QStringLiteral("44444444"), edited, &refused);
            else if (step == 1)
                done = store.RemoveBill(QStringLiteral("11111111"), &refused);
            else
                done = store.AddBill(bill(QStringLiteral("5"), QStringLiteral("55555555"), QString()), &refused);
            QVERIFY(!done);
            // Each refusal gives only the changed-source message for this path. It leaves the
            // bills in memory and the file's bytes exactly as they were.
            QCOMPARE(refused.texts, QStringList { ChangedSourceMessage(path) });
            QCOMPARE(store.size(), kept.size());
            for (int i = 0; i < kept.size(); ++i)
                QCOMPARE(store.at(i).texts(), kept.at(i).texts());
            QCOMPARE(test::ReadAll(path), onDisk);
        }
        // No refused change emits changed.
        QCOMPARE(announced.size(), 0);
    }

    void deletingTheOnlyBillEmptiesTheFile()
    {
        BillingStore &store = billing_;
        store.Append(bill(QStringLiteral("1"), QStringLiteral("11111111"), QStringLiteral("A B")));
        QVERIFY(store.Save(test::Presented()));
        QVERIFY(store.RemoveAt(store.FindByBillingNumber(QStringLiteral("11111111"))));
        QVERIFY(store.Save(test::Presented()));
        // Saving an empty store leaves a file of zero bytes, with no BEGIN or END.
        QCOMPARE(QFileInfo(data_->file(QStringLiteral("BillingRecords.txt"))).size(), 0);
    }

    void savedBytesAreTheRecordFileLayout()
    {
        // Read bills written back untouched, changed and new ones give the
        // bytes of the shared record file writer.
        QList<BillingRecord> bills { bill(
                                         QStringLiteral("1"), QStringLiteral("11111111"), QStringLiteral("Ren\u00e9e")),
            bill(QStringLiteral("2"), QStringLiteral("22222222"), QStringLiteral("C D")) };
        QVERIFY(WriteTaggedRecordFile(data_->file(QStringLiteral("BillingRecords.txt")), bills, test::Presented()));
        BillingStore &store = billing_;
        store.Load(test::Presented());
        BillingRecord changed = store.at(1);
        // The changed field holds a euro sign, which is outside Latin-1, and a CR LF inside the
        // text. The saved file must still equal what EncodeTaggedRecords writes for the same three
        // bills.
        changed.setField(BillingRecord::AdditionalInformation, QStringLiteral("Paid \u20ac 20\r\nthanks"));
        store.ReplaceContent(1, changed);
        store.Append(bill(QStringLiteral("3"), QStringLiteral("33333333"), QString()));
        QVERIFY(store.Save(test::Presented()));
        bills[1] = changed;
        bills.append(bill(QStringLiteral("3"), QStringLiteral("33333333"), QString()));
        QByteArray expected;
        QVERIFY(EncodeTaggedRecords(bills, &expected, nullptr));
        QCOMPARE(test::ReadAll(data_->file(QStringLiteral("BillingRecords.txt"))), expected);
    }

    void unstorableTextIsRefused()
    {
        ScriptedMessagePresenter messages;
        BillingStore &store = billing_;
        // A name with a CJK character cannot be written to the record file. Save fails, one
        // message reaches the presenter, and no file is created.
        store.Append(bill(QStringLiteral("1"), QStringLiteral("11111111"), QStringLiteral("\u4e2d")));
        QVERIFY(!store.Save(test::Presented()));
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY(!QFileInfo::exists(data_->file(QStringLiteral("BillingRecords.txt"))));
    }

    void damagedFileIsKeptAsideBeforeSaving()
    {
        QByteArray good;
        QVERIFY(EncodeTaggedRecords(
            QList<BillingRecord> { bill(QStringLiteral("1"), QStringLiteral("11111111"), QStringLiteral("A B")) },
            &good, nullptr));
        // A sound record followed by one that declares 9 bytes but has only 3.
        const QByteArray damaged = good + "BEGIN\n         9abc";
        QVERIFY(test::WriteAll(data_->file(QStringLiteral("BillingRecords.txt")), damaged));
        ScriptedMessagePresenter messages;
        BillingStore &store = billing_;
        // The damage is told, and the original kept, as soon as it is read.
        store.Load(test::Presented());
        QVERIFY(store.size() >= 1);
        // The damaged bytes are copied unchanged to a separate path as soon as they are read, and
        // the one message names that path.
        QVERIFY(!store.keptAsidePath().isEmpty());
        QCOMPARE(test::ReadAll(store.keptAsidePath()), damaged);
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY(messages.messageTexts().first().contains(store.keptAsidePath()));
        // Once kept, saves say nothing more.
        QVERIFY(store.Save(test::Presented()));
        QVERIFY(store.Save(test::Presented()));
        // Both later saves succeed without adding a message, so the damage is told only once.
        QCOMPARE(messages.messages.size(), 1);
    }

    // The store reads every file into the bills the shared record reader
    // gives, with the same notice for a damaged one, and writes a sound one
    // back byte for byte.
    void loadGivesWhatTheRecordReaderReads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray sound = threeBills();
        QTest::newRow("sound") << sound;
        // An empty file gives no bills. Whether it counts as damaged is taken from the reader, not
        // assumed here.
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("stray bytes after") << sound + "xyz";
        QTest::newRow("stray bytes before") << QByteArray("x") + sound;
        // The sound bytes end in END and a line feed. Dropping three bytes cuts into that marker;
        // dropping four removes it whole.
        QTest::newRow("cut short") << sound.left(sound.size() - 3);
        QTest::newRow("no END") << sound.left(sound.size() - 4);
        // Byte 16 is the first content byte of the first bill.
        QTest::newRow("zero byte in a field") << withByte(sound, 16, '\0');
        QTest::newRow("stored zero byte") << withByte(sound, 16, char(kTaggedByteShift));
        // Byte 6 is the first byte of the first length prefix, and byte 14 lies inside it. Byte 5
        // is the line feed that ends BEGIN.
        QTest::newRow("tab in a length") << withByte(sound, 6, '\t');
        QTest::newRow("letter in a length") << withByte(sound, 14, 'x');
        QTest::newRow("BEGIN without its line feed") << withByte(sound, 5, ' ');
        // The added record declares 999 bytes, but only three follow.
        QTest::newRow("length past the end") << sound + "BEGIN\n       999abc";
    }
    void loadGivesWhatTheRecordReaderReads()
    {
        QFETCH(QByteArray, bytes);
        const QString path = data_->file(QStringLiteral("BillingRecords.txt"));
        QVERIFY(test::WriteAll(path, bytes));
        const TaggedReadResult expected = ReadRecordFile(path, BillingRecord::FieldCount);
        BillingStore &store = billing_;
        // Loaded twice: the second load replaces the bills of the first.
        for (int round = 0; round < 2; ++round) {
            // A fresh messages object per round shows what that one load reported.
            UserMessages messages;
            store.Load(&messages);
            QCOMPARE(store.size(), int(expected.records.size()));
            for (int i = 0; i < store.size(); ++i)
                QCOMPARE(store.at(i).texts(), expected.records.at(i).texts());
            // A damaged file is reported on the first load only. The second load of the same bytes
            // must report nothing, and a sound file is never reported.
            QCOMPARE(messages.texts.isEmpty(), !expected.damaged || round == 1);
        }
        // Damaged inputs stop here. For the rest, a save with nothing changed must report nothing
        // and rewrite the file byte for byte.
        if (expected.damaged)
            return;
        UserMessages saved;
        QVERIFY(store.Save(&saved));
        QVERIFY(saved.isEmpty());
        QCOMPARE(test::ReadAll(path), bytes);
    }

    // Thousands of bills, many more than one read brings in at a time.
    void manyBillsLoadAndSaveUnchanged()
    {
        QString error;
        // The generator writes BillingRecords.txt into the data folder and fills error on failure,
        // which is shown if the check fails.
        QVERIFY2(GenerateBills(data_->path(), 3000, 40, 7, &error), qPrintable(error));
        const QString path = data_->file(QStringLiteral("BillingRecords.txt"));
        const QByteArray bytes = test::ReadAll(path);
        const TaggedReadResult expected = ReadRecordFile(path, BillingRecord::FieldCount);
        QCOMPARE(expected.records.size(), 3000);
        BillingStore &store = billing_;
        store.Load(test::Presented());
        QCOMPARE(store.size(), 3000);
        for (int i = 0; i < store.size(); ++i)
            QCOMPARE(store.at(i).texts(), expected.records.at(i).texts());
        // One bill in the middle is changed. After saving, both it and the last bill are read back
        // by the shared reader, so a lost or shifted record would show.
        BillingRecord changed = store.at(1500);
        changed.setField(BillingRecord::AmountPaid, QStringLiteral("$    10.00"));
        QVERIFY(store.ReplaceContent(1500, changed));
        QVERIFY(store.Save(test::Presented()));
        QList<TaggedRecord> written = ReadTaggedRecordFile(path, BillingRecord::FieldCount);
        QCOMPARE(written.size(), 3000);
        QCOMPARE(written.at(1500).texts(), changed.texts());
        QCOMPARE(written.at(2999).texts(), expected.records.at(2999).texts());
    }

    // Bills read from a file that another program then changed in place are
    // not saved over it.
    void fileChangedAfterReadingIsNotOverwritten()
    {
        const QString path = data_->file(QStringLiteral("BillingRecords.txt"));
        QVERIFY(test::WriteAll(path, threeBills()));
        BillingStore &store = billing_;
        store.Load(test::Presented());
        QCOMPARE(store.size(), 3);
        QFile file(path);
        // Appending four bytes after the load makes the file differ from what the store read.
        QVERIFY(file.open(QIODevice::Append));
        file.write("more");
        file.close();
        UserMessages messages;
        // Save is refused with the changed-source message for this file, and the appended bytes
        // stay at the file's end.
        QVERIFY(!store.Save(&messages));
        QCOMPARE(messages.texts, QStringList { ChangedSourceMessage(path) });
        QVERIFY(test::ReadAll(path).endsWith("more"));
    }

    void newNumbersArePaddedAndFresh()
    {
        BillingStore &store = billing_;
        const QString a = store.NewBillingNumber();
        const QString b = store.NewBillingNumber();
        QVERIFY(a != b);
        QVERIFY(a.size() >= 8);
        QCOMPARE(a.trimmed().toULong() > 0, true);
        QVERIFY(!a.startsWith(QLatin1Char(' ')));
        // The number is left-aligned in eight characters and padded with blanks: 5123456 gets one
        // trailing blank, 42 gets six, and 12345678 fills the width.
        QCOMPARE(BillingStore::FormatBillingNumber(5123456), QStringLiteral("5123456 "));
        QCOMPARE(BillingStore::FormatBillingNumber(12345678), QStringLiteral("12345678"));
        QCOMPARE(BillingStore::FormatBillingNumber(42), QStringLiteral("42      "));
    }

    void missingFileLoadsEmptyQuietly()
    {
        ScriptedMessagePresenter messages;
        billing_.Load(test::Presented());
        QCOMPARE(billing_.size(), 0);
        QVERIFY(messages.messages.isEmpty());
    }

    void headerRoundTrip()
    {
        BillingHeader h = BillingHeader::Sample();
        // An empty line must come back as an empty line after saving and loading.
        h.lines[BillingHeader::TaxId] = QString();
        h.lines[BillingHeader::Name] = QStringLiteral("Ren\u00e9e Ortiz, MD");
        QVERIFY(SaveBillingHeader(h, test::Presented()));
        // CR LF line ends, as the other header files have.
        const QByteArray bytes = test::ReadAll(data_->file(QStringLiteral("BillingHeader.txt")));
        // Eight lines, each ended by CR LF, so every line feed in the file belongs to a CR LF
        // pair.
        QCOMPARE(bytes.count('\n'), 8);
        QCOMPARE(bytes.count("\r\n"), 8);
        // The accented letter is one byte, 0xE9, not a UTF-8 pair. The literal is split after it
        // because a following e would otherwise be read as part of the hex escape.
        QVERIFY(bytes.startsWith("Ren\xe9"
                                 "e Ortiz, MD\r\nRiverside"));
        QCOMPARE(LoadBillingHeader(), h);
        QCOMPARE(LoadBillingHeader().line(BillingHeader::TaxId), QString());
        // Lines written with bare line feeds (older files) read the same.
        QByteArray lf = bytes;
        // Turning every CR LF into a bare line feed must still parse to the same header.
        lf.replace("\r\n", "\n");
        QCOMPARE(ParseBillingHeader(lf), h);
    }

    void missingHeaderGivesTheSample()
    {
        const BillingHeader h = LoadBillingHeader();
        QCOMPARE(h, BillingHeader::Sample());
        QVERIFY(!QFileInfo::exists(data_->file(QStringLiteral("BillingHeader.txt"))));
        // The sample's state license has six characters, its tax ID has three, two and four digits
        // joined by hyphens, and its NPI has ten digits.
        QCOMPARE(h.line(BillingHeader::StateLicense).size(), 6);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{3}-\\d{2}-\\d{4}$"))
                    .match(h.line(BillingHeader::TaxId))
                    .hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{10}$")).match(h.line(BillingHeader::Npi)).hasMatch());
    }

    void shortHeaderFileLeavesLinesEmpty()
    {
        // Only two lines are given; the remaining header lines come back empty.
        const BillingHeader h = ParseBillingHeader("Dr. A\nClinic\n");
        QCOMPARE(h.line(0), QStringLiteral("Dr. A"));
        QCOMPARE(h.line(1), QStringLiteral("Clinic"));
        QCOMPARE(h.line(7), QString());
    }

    void headerDialogChecksTheName()
    {
        ScriptedMessagePresenter messages;
        BillingHeader header;
        CChangeProviderInfo dialog(header);
        // Every field but the first is filled, so only the empty name can block acceptance.
        for (int i = 1; i < 8; ++i)
            dialog.field(i)->setText(QStringLiteral("x%1").arg(i));
        QVERIFY(dialog.field(0)->text().isEmpty());
        dialog.accept();
        QCOMPARE(messages.messageTexts(), QStringList { QStringLiteral("Please fill out all of the fields.") });
        QCOMPARE(messages.messages.at(0).caption, QStringLiteral("Important Message"));
        QVERIFY(!QFileInfo::exists(data_->file(QStringLiteral("BillingHeader.txt"))));
        // Accept was refused, so the dialog keeps its rejected result and no header file was
        // written.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        dialog.field(0)->setText(QStringLiteral("Dr. Who"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(LoadBillingHeader().line(0), QStringLiteral("Dr. Who"));
        QCOMPARE(LoadBillingHeader().line(7), QStringLiteral("x7"));
    }

    // The dialog opens on the current header, so the provider edits it
    // instead of typing all eight lines again.
    void headerDialogShowsTheCurrentHeader()
    {
        ScriptedMessagePresenter messages;
        BillingHeader header = BillingHeader::Sample();
        // The dialog is built on the test's own header, and after accept that header holds the
        // edited telephone line; the file holds the same.
        CChangeProviderInfo dialog(header);
        for (int i = 0; i < BillingHeader::LineCount; ++i)
            QCOMPARE(dialog.field(i)->text(), header.line(i));
        dialog.field(BillingHeader::Telephone)->setText(QStringLiteral("(217) 555-0199"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        BillingHeader expected = BillingHeader::Sample();
        expected.lines[BillingHeader::Telephone] = QStringLiteral("(217) 555-0199");
        QCOMPARE(header, expected);
        QCOMPARE(LoadBillingHeader(), expected);
        QVERIFY(messages.messages.isEmpty());
    }

    void money_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("displayed");
        QTest::newRow("half") << 0.5 << "0.50"
                              << "$     0.50";
        QTest::newRow("thousands") << 1234.5 << "1,234.50"
                                   << "$  1,234.50";
        QTest::newRow("zero") << 0.0 << "0.00"
                              << "$     0.00";
        // The fees 144.31 + 99.09 must print as 243.40, and after a payment of 100 as 143.40,
        // whatever small error the double sum carries.
        QTest::newRow("90801+90806") << (144.31 + 99.09) << "243.40"
                                     << "$   243.40";
        QTest::newRow("due") << (144.31 + 99.09 - 100) << "143.40"
                             << "$   143.40";
        QTest::newRow("cents") << 0.05 << "0.05"
                               << "$      0.05";
        // The third decimal is dropped, not rounded: 12.349 gives 12.34.
        QTest::newRow("cut") << 12.349 << "12.34"
                             << "$    12.34";
        // No dollar sign is expected on this display, so it is checked only by its ending.
        QTest::newRow("millions") << 1234567.0 << "1,234,567.00"
                                  << "1,234,567.00";
        QTest::newRow("negative") << -43.5 << "-43.50"
                                  << "$     -43.50";
        // An amount this large prints in exponent form with six decimals.
        QTest::newRow("huge") << 1e10 << "1.000000e+10"
                              << "1.000000e+10";
    }
    void money()
    {
        QFETCH(double, amount);
        QFETCH(QString, money);
        QFETCH(QString, displayed);
        QCOMPARE(FormatMoney(amount), money);
        QVERIFY(DisplayMoney(amount).endsWith(displayed));
        // Only rows whose expected display starts with a dollar sign are compared whole; the rest
        // rely on the endsWith check above.
        if (displayed.startsWith(QLatin1Char('$')))
            QCOMPARE(DisplayMoney(amount), displayed);
        // What is shown reads back as the amount shown.
        QCOMPARE(ParseAmount(DisplayMoney(amount)), ParseAmount(money));
    }

    void amounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("amount");
        QTest::newRow("plain") << "75" << 75.0;
        QTest::newRow("dollar") << "$75" << 75.0;
        // Blanks after the dollar sign and thousands commas are skipped, so the displayed form
        // reads back as 1234.5.
        QTest::newRow("displayed") << "$  1,234.50" << 1234.5;
        // Reading stops where the number ends, so text after the amount is ignored.
        QTest::newRow("trailing text") << "$50 copay" << 50.0;
        QTest::newRow("words") << "none" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        // Text that is no number gives 0, and inf is not read as infinity.
        QTest::newRow("not a number word") << "inf" << 0.0;
        // A leading point with no integer digits still reads as the fraction.
        QTest::newRow("point") << ".5" << 0.5;
    }
    void amounts()
    {
        QFETCH(QString, text);
        QFETCH(double, amount);
        QCOMPARE(ParseAmount(text), amount);
    }

private:
    // The stores of the process while the test runs.
    BillingStore billing_;
    // Replaced in each init. The store and the header functions read and write their files in this
    // folder, and data_->file gives their paths.
    std::unique_ptr<test::TempDataFolder> data_;
};

QTEST_MAIN(TestBillingStore)
#include "test_billing_store.moc"
