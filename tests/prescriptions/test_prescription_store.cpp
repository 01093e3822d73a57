// The prescription store and header: running numbers, the stored values of
// a prescription, the header file, and where the form puts its texts.
#include "TestSupport.h"

#include "prescriptions/PrescriptionForm.h"
#include "prescriptions/PrescriptionHeader.h"
#include "prescriptions/PrescriptionStore.h"
#include "storage/TaggedRecordFile.h"

#include <QFile>
#include <QtTest>

using namespace corvane;

// Registers QList<int> as a metatype so it can serve as a test data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(QList<int>)

namespace {
// Builds a stored record with running number number, named "Patient <number>" and gender 0; only
// the number matters to the numbering tests.
PrescriptionRecord numbered(int number)
{
    PrescriptionValues v;
    v.name = QStringLiteral("Patient %1").arg(number);
    v.gender = 0;
    return RecordFromValues(v, number);
}

// Returns the first text item whose position matches x and y, or nullptr; the pointer points into
// items. qFuzzyCompare is relative, so a coordinate of exactly 0 never matches and only nonzero
// positions can be looked up.
const FormItem *textAt(const QList<FormItem> &items, double x, double y)
{
    for (const FormItem &item : items) {
        if (item.kind == FormItem::Kind::Text && qFuzzyCompare(item.at.x(), x) && qFuzzyCompare(item.at.y(), y))
            return &item;
    }
    return nullptr;
}
} // namespace

class TestPrescriptionStore : public QObject {
    Q_OBJECT

private slots:
    // Each test gets a fresh temporary data folder and a new empty store, so files written by one
    // test never reach the next; the store writes SavedPrescriptions.txt in that folder.
    void init()
    {
        data_ = std::make_unique<test::TempDataFolder>();
        store_ = std::make_unique<PrescriptionStore>();
    }
    // The store is released before the folder it writes into is removed.
    void cleanup()
    {
        store_.reset();
        data_.reset();
    }

    // Worked rows: 3, 7, 5 gives highest 7 + 1 = 8; removing 5 from 3, 7, 5, 8 leaves highest 8,
    // so 9; removing 8 leaves highest 7, so 8 again, which means the next number comes from the
    // records read back and not from numbers handed out earlier.
    void numbering_data()
    {
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("next");
        QTest::newRow("empty store starts at 1") << QList<int> {} << 0 << 1;
        QTest::newRow("3, 7, 5 gives 8") << QList<int> { 3, 7, 5 } << 0 << 8;
        QTest::newRow("deleting 5 of 3, 7, 5, 8 gives 9") << QList<int> { 3, 7, 5, 8 } << 5 << 9;
        QTest::newRow("deleting the highest gives it again") << QList<int> { 3, 7, 5, 8 } << 8 << 8;
    }
    // Appends and saves through one store, then checks a second store that loads the file, so the
    // result depends only on what was written; a removal is saved and the file loaded again before
    // the next number is asked for.
    void numbering()
    {
        QFETCH(QList<int>, stored);
        QFETCH(int, removed);
        QFETCH(int, next);
        QString error;
        for (int n : stored)
            store_->Append(numbered(n));
        QVERIFY2(store_->Save(&error), qPrintable(error));

        PrescriptionStore reopened;
        reopened.Load();
        QCOMPARE(reopened.size(), stored.size());
        if (removed) {
            const int at = reopened.FindByPrescriptionNumber(QString::number(removed));
            QVERIFY(at >= 0);
            QVERIFY(reopened.RemoveAt(at));
            QVERIFY2(reopened.Save(&error), qPrintable(error));
            reopened.Load();
        }
        QCOMPARE(reopened.NextPrescriptionNumber(), next);
    }

    // NextPrescriptionNumber advances the counter on each call, so after two calls the third gives
    // 3; loading when no file was saved yields an empty store and leaves the counter where it was.
    void missingFileKeepsTheCounter()
    {
        store_->NextPrescriptionNumber();
        store_->NextPrescriptionNumber();
        store_->Load();
        QCOMPARE(store_->size(), 0);
        QCOMPARE(store_->NextPrescriptionNumber(), 3);
    }

    // Lookup compares the number as text and returns the index in append order: "1" finds index 1,
    // "12" index 0, and "012" nothing, so leading zeros are not stripped.
    void findsNumbersExactly()
    {
        store_->Append(numbered(12));
        store_->Append(numbered(1));
        QCOMPARE(store_->FindByPrescriptionNumber(QStringLiteral("1")), 1);
        QCOMPARE(store_->FindByPrescriptionNumber(QStringLiteral("12")), 0);
        QCOMPARE(store_->FindByPrescriptionNumber(QStringLiteral("012")), -1);
    }

    void storesGenderSubstitutionAndRefills()
    {
        PrescriptionValues v;
        v.name = QStringLiteral("Dana Whitfield");
        v.line1 = QStringLiteral("Sertraline 50 mg tablet");
        v.date = QStringLiteral("03/05/12");
        v.gender = 1;
        v.doNotSubstitute = 1;
        v.refills = 2;
        store_->Append(RecordFromValues(v, 1));
        QString error;
        QVERIFY2(store_->Save(&error), qPrintable(error));

        // Reads the saved file directly, expecting 14 fields per record, to pin where each value
        // sits on disk.
        const TaggedReadResult read = ReadRecordFile(data_->file(QStringLiteral("SavedPrescriptions.txt")), 14);
        QVERIFY(!read.damaged);
        QCOMPARE(read.records.size(), 1);
        const TaggedRecord &r = read.records.first();
        QCOMPARE(r.fieldCount(), 14);
        // Fields 10, 11 and 13 each read "1", the value given here to gender, do-not-substitute
        // and the running number; field 12 holds the refill count 2.
        QCOMPARE(r.text(10), QStringLiteral("1"));
        QCOMPARE(r.text(11), QStringLiteral("1"));
        QCOMPARE(r.text(12), QStringLiteral("2"));
        QCOMPARE(r.text(13), QStringLiteral("1"));
        QCOMPARE(r.text(5), QStringLiteral("Sertraline 50 mg tablet"));
        QCOMPARE(r.text(9), QStringLiteral("03/05/12"));
    }

    // A save that fails must leave the earlier file byte for byte as it was and report the
    // character it could not store in error.
    void refusedSaveLeavesTheFile()
    {
        store_->Append(numbered(1));
        QString error;
        QVERIFY(store_->Save(&error));
        const QByteArray before = test::ReadAll(data_->file(QStringLiteral("SavedPrescriptions.txt")));
        PrescriptionValues v;
        v.name = QStringLiteral("Ωmega");
        store_->Append(RecordFromValues(v, 2));
        QVERIFY(!store_->Save(&error));
        QVERIFY(error.contains(QStringLiteral("Ω")));
        QCOMPARE(test::ReadAll(data_->file(QStringLiteral("SavedPrescriptions.txt"))), before);
    }

    // Saving an empty header is refused with the fixed message, and the existing header file keeps
    // its contents.
    void headerSaveRefusedBeforeTheDialog()
    {
        const QString path = data_->file(QStringLiteral("PrescriptionHeader.txt"));
        QVERIFY(test::WriteAll(path, QByteArrayLiteral("kept\r\n")));
        QString error;
        QVERIFY(!SaveNewHeader(PrescriptionHeader(), &error));
        QCOMPARE(error, QStringLiteral("Please fill out all of the fields."));
        QCOMPARE(test::ReadAll(path), QByteArrayLiteral("kept\r\n"));
    }

    // With no header file, loading gives the sample header; after saving, the file holds the seven
    // lines in order, each ended by CR LF, so exactly seven line feeds, and loading gives the same
    // header back.
    void headerRoundTrip()
    {
        QCOMPARE(LoadPrescriptionHeader(), PrescriptionHeader::Sample());
        PrescriptionHeader h;
        h.lines = { QStringLiteral("DEA # BW7654321"), QStringLiteral("License # 99887"),
            QStringLiteral("MARIA S. OKAFOR, MD"), QStringLiteral("Lakeview Plaza, 40 Shore Road"),
            QStringLiteral("Madison, WI 53703"), QStringLiteral("Telephone: (608) 555-0199"),
            QStringLiteral("Fax: (608) 555-0198") };
        QString error;
        QVERIFY2(SaveNewHeader(h, &error), qPrintable(error));
        const QByteArray bytes = test::ReadAll(data_->file(QStringLiteral("PrescriptionHeader.txt")));
        QVERIFY(bytes.startsWith("DEA # BW7654321\r\nLicense # 99887\r\n"));
        QVERIFY(bytes.endsWith("Fax: (608) 555-0198\r\n"));
        QCOMPARE(bytes.count('\n'), 7);
        QCOMPARE(LoadPrescriptionHeader(), h);
    }

    // Parsing also accepts bare LF breaks, and lines the file lacks come back empty instead of
    // failing.
    void shortHeaderFileLeavesLinesEmpty()
    {
        const PrescriptionHeader h = ParsePrescriptionHeader(QByteArrayLiteral("DEA # 1\nLicense 2\n"));
        QCOMPARE(h.line(PrescriptionHeader::Dea), QStringLiteral("DEA # 1"));
        QCOMPARE(h.line(PrescriptionHeader::License), QStringLiteral("License 2"));
        QVERIFY(h.line(PrescriptionHeader::Fax).isEmpty());
    }

    // The address line sits at x 80 when it starts with a capital L and at 95 otherwise, both at y
    // 39; a lower-case l and an empty line keep 95.
    void headerLine4Position_data()
    {
        QTest::addColumn<QString>("line4");
        QTest::addColumn<int>("x");
        QTest::newRow("L moves it left") << QStringLiteral("Lakeview Plaza, 40 Shore Road") << 80;
        QTest::newRow("a number") << QStringLiteral("1200 Harbor Avenue") << 95;
        QTest::newRow("lower-case l") << QStringLiteral("lakeview") << 95;
        QTest::newRow("empty") << QString() << 95;
    }
    void headerLine4Position()
    {
        QFETCH(QString, line4);
        QFETCH(int, x);
        PrescriptionHeader h = PrescriptionHeader::Sample();
        h.lines[PrescriptionHeader::Address1] = line4;
        // The measuring function returns 3000 for every text, so the position depends only on the
        // line's content.
        const QList<FormItem> items
            = PrescriptionFormItems(PrescriptionValues(), h, [](const QString &, FormFont) { return 3000.0; });
        const FormItem *item = textAt(items, x, 39);
        QVERIFY(item);
        QCOMPARE(item->text, line4);
    }

    // The expected values agree with 130 less 0.0145 per width unit, truncated: 3000 gives 130 -
    // 43.5 = 86.5, so 86, and width 0 gives 130.
    void prescriberNameCentred()
    {
        QCOMPARE(HeaderNameX(3000), 86);
        QCOMPARE(HeaderNameX(0), 130);
        QCOMPARE(HeaderNameX(2070), 99); // 130 - 30.015, truncated
    }

    // doNotSubstitute 0 must print "Generic Permitted" and 1 "Do Not Substitute", both at x 135, y
    // 98.
    void substitutionText_data()
    {
        QTest::addColumn<int>("doNotSubstitute");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << QStringLiteral("Generic Permitted");
        QTest::newRow("1") << 1 << QStringLiteral("Do Not Substitute");
    }
    void substitutionText()
    {
        QFETCH(int, doNotSubstitute);
        QFETCH(QString, text);
        PrescriptionValues v;
        v.doNotSubstitute = doNotSubstitute;
        // The list must outlive the pointer into it.
        const QList<FormItem> items = PrescriptionFormItems(v, PrescriptionHeader::Sample());
        const FormItem *item = textAt(items, 135, 98);
        QVERIFY(item);
        QCOMPARE(item->text, text);
    }

    // The signature picture is among the form items only when electronicSignature is set; default
    // values produce none.
    void signatureOnlyWhenAsked()
    {
        PrescriptionValues v;
        auto hasSignature = [](const QList<FormItem> &items) {
            for (const FormItem &i : items)
                if (i.kind == FormItem::Kind::Picture && i.picture == FormPicture::Signature)
                    return true;
            return false;
        };
        QVERIFY(!hasSignature(PrescriptionFormItems(v, PrescriptionHeader::Sample())));
        v.electronicSignature = true;
        QVERIFY(hasSignature(PrescriptionFormItems(v, PrescriptionHeader::Sample())));
    }

    // Values turned into a record and back keep name, gender, refills and the substitution flag,
    // and the number comes from the second argument of RecordFromValues.
    void storedValuesComeBack()
    {
        PrescriptionValues v;
        v.name = QStringLiteral("Lee Park");
        v.gender = 0;
        v.refills = 6;
        v.doNotSubstitute = 0;
        const PrescriptionValues back = ValuesFromRecord(RecordFromValues(v, 41));
        QCOMPARE(back.name, v.name);
        QCOMPARE(back.gender, 0);
        QCOMPARE(back.refills, 6);
        QCOMPARE(back.doNotSubstitute, 0);
        QCOMPARE(back.number, 41);
    }

private:
    // Created in init and reset in cleanup, so both are valid only inside a test slot.
    std::unique_ptr<test::TempDataFolder> data_;
    std::unique_ptr<PrescriptionStore> store_;
};

QTEST_MAIN(TestPrescriptionStore)
#include "test_prescription_store.moc"
