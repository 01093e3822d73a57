// The billing codes and the practice's fee schedule: the current catalogue,
// retired codes named with their replacement, the schedule file read,
// missing, changed and damaged, and its editor.
#include "ScriptedMessagePresenter.h"
#include "TestSupport.h"

#include "billing/BillingCodes.h"
#include "billing/BillingMoney.h"
#include "billing/CFeeScheduleDlg.h"
#include "billing/FeeSchedule.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace corvane;

namespace {
QByteArray file(const char *entries)
{
    return QByteArray("Corvane fee schedule 1\r\n") + entries;
}

// Looks the code up with indexOf and returns its entry, or a default-constructed static entry when
// the code is absent, so an absent code makes field comparisons fail instead of reading out of
// range. The reference is valid only while s and its entry list stay unchanged.
const FeeScheduleEntry &entryOf(const FeeSchedule &s, const char *code)
{
    static const FeeScheduleEntry none;
    const int at = s.indexOf(QLatin1String(code));
    return at < 0 ? none : s.entries.at(at);
}
} // namespace

class TestFeeSchedule : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and gives it a fresh temporary data folder and a fresh
    // scripted message presenter, so files and recorded messages never carry over from one test to
    // the next.
    void init()
    {
        data_ = std::make_unique<test::TempDataFolder>();
        messages_ = std::make_unique<ScriptedMessagePresenter>();
    }
    // Releases the presenter before the folder, the reverse of the order in which init created
    // them.
    void cleanup()
    {
        messages_.reset();
        data_.reset();
    }

    // Every built-in charge must carry a positive, well-formed fee and must not itself be a
    // retired code. The catalogue must then include each listed current code and hold no code
    // twice.
    void catalogueHoldsTheCurrentCodes()
    {
        QStringList codes;
        for (const BillingCharge &c : BuiltInFeeSchedule()) {
            codes << c.code;
            QVERIFY2(IsFeeText(c.fee) && ParseAmount(c.fee) > 0, qPrintable(c.fee));
            QVERIFY2(RetiredCodeNote(c.code).isEmpty(), qPrintable(c.code));
        }
        for (const char *code : { "90791", "90792", "90832", "90834", "90837", "90833", "90836", "90838", "90785",
                 "90839", "90840", "90846", "90847", "90853", "99202", "99203", "99204", "99205", "99212", "99213",
                 "99214", "99215", "98014" })
            QVERIFY2(codes.contains(QLatin1String(code)), code);
        // removeDuplicates returns how many entries it removed, so zero proves that the codes are
        // unique.
        QCOMPARE(codes.removeDuplicates(), 0);
    }

    // Each row pairs a code with the exact note expected. An empty note means the code is not
    // retired, both for a current catalogue code and for a practice's own code. The padded row
    // checks that blanks around the code are ignored before the lookup.
    void retiredCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("note");
        QTest::newRow("90801") << "90801"
                               << "Retired 2013: now 90791, or 90792 with medical services";
        QTest::newRow("90804") << "90804"
                               << "Retired 2013: now 90832";
        QTest::newRow("90805") << "90805"
                               << "Retired 2013: now E/M + 90833";
        QTest::newRow("90806 with blanks") << " 90806 "
                                           << "Retired 2013: now 90834";
        QTest::newRow("90807") << "90807"
                               << "Retired 2013: now E/M + 90836";
        QTest::newRow("90862") << "90862"
                               << "Retired 2013: now an E/M code, or 90863 with psychotherapy";
        QTest::newRow("90831") << "90831"
                               << "Not a CPT code: for a telephone visit now 98012 to 98015";
        QTest::newRow("current") << "90834"
                                 << "";
        QTest::newRow("own code") << "X1"
                                  << "";
    }
    // The note text is compared exactly, so any change of wording in the retired-code table fails
    // here.
    void retiredCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, note);
        QCOMPARE(RetiredCodeNote(code), note);
    }

    // One file exercises all three line kinds. A comment line and an empty line are skipped, and
    // LF and CRLF endings both parse. fee replaces a built-in fee, add appends a new code at the
    // end, and hide keeps the entry but marks it hidden. The size grows by one because only the
    // add line creates an entry.
    void fileChangesFeesAddsAndHides()
    {
        FeeSchedule s;
        QString error;
        QVERIFY(ParseFeeSchedule(file("# notes are skipped\r\n\r\nfee\t90834\t$1,120.50\n"
                                      "add\tG0444\t$20\tAnnual depression screening\r\nhide\t90853\r\n"),
            &s, &error));
        QCOMPARE(s.entries.size(), BuiltInFeeSchedule().size() + 1);
        QCOMPARE(entryOf(s, "90834").fee, QStringLiteral("$1,120.50"));
        // A code the file does not name keeps its built-in fee; the expected value is the first
        // built-in entry's fee.
        QCOMPARE(entryOf(s, "90791").fee, BuiltInFeeSchedule().first().fee);
        QVERIFY(entryOf(s, "90853").hidden);
        // The added entry holds the code, service and fee exactly as written, with both flags
        // false.
        QCOMPARE(s.entries.last(),
            (FeeScheduleEntry { QStringLiteral("G0444"), QStringLiteral("Annual depression screening"),
                QStringLiteral("$20"), false, false }));
        // Offered leaves out hidden entries. It is one shorter than entries because only 90853 is
        // hidden, and the added code is offered last, after the built-ins.
        const QList<BillingCharge> offered = s.Offered();
        QCOMPARE(offered.size(), s.entries.size() - 1);
        QCOMPARE(offered.last().code, QStringLiteral("G0444"));

        // Written and read back unchanged.
        QByteArray bytes;
        // Round trip: the written bytes parse back to an identical entry list, so the writer and
        // the parser agree on the format, including the added code's service.
        QVERIFY(FeeScheduleBytes(s, &bytes, &error));
        FeeSchedule again;
        QVERIFY2(ParseFeeSchedule(bytes, &again, &error), qPrintable(error));
        QCOMPARE(again.entries, s.entries);
    }

    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << QByteArray() << "line 1: the file does not start with \"Corvane fee schedule 1\"";
        QTest::newRow("other file") << QByteArray("90834\t$100\r\n")
                                    << "line 1: the file does not start with \"Corvane fee schedule 1\"";
        QTest::newRow("kind") << file("price\t90834\t$100\r\n") << "line 2: \"price\" is not one of fee, add or hide";
        QTest::newRow("fields") << file("fee\t90834\r\n") << "line 2: \"fee\" needs 3 fields separated by TABs, not 2";
        QTest::newRow("fee") << file("fee\t90834\tabc\r\n")
                             << "line 2: \"abc\" is not a fee (write it as 120 or $120.00)";
        QTest::newRow("three decimals") << file("fee\t90834\t$1.005\r\n")
                                        << "line 2: \"$1.005\" is not a fee (write it as 120 or $120.00)";
        QTest::newRow("code") << file("hide\t90 834\r\n")
                              << "line 2: \"90 834\" is not a code (letters and digits, at most 10)";
        QTest::newRow("twice") << file("fee\t90834\t$1\r\nfee\t90834\t$2\r\n")
                               << "line 3: the code 90834 is named twice";
        QTest::newRow("unknown") << file("fee\t12345\t$1\r\n")
                                 << "line 2: the code 12345 is not in the list (a code of your own needs an add "
                                    "line first)";
        QTest::newRow("add built-in") << file("add\t90834\t$1\tTherapy\r\n")
                                      << "line 2: the code 90834 is already in the list";
        QTest::newRow("no service") << file("add\tX1\t$1\t \r\n")
                                    << "line 2: the service of X1 must be 1 to 200 characters";
        QTest::newRow("zero byte") << (file("fee\t90834\t$1") + QByteArray(1, '\0') + "\r\n")
                                   << "the file holds a zero byte";
    }
    // Starts from a schedule that differs from the built-in one, with the first fee set to $9. A
    // failed parse that reset the list to the built-in one would therefore also be caught. The
    // target must be left exactly as it was.
    void damagedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        FeeSchedule s = FeeSchedule::BuiltIn();
        s.entries.first().fee = QStringLiteral("$9");
        const FeeSchedule before = s;
        QString why;
        QVERIFY(!ParseFeeSchedule(bytes, &s, &why));
        QCOMPARE(why, error);
        QCOMPARE(s.entries, before.entries);
    }

    // Checks the store's three load outcomes in turn on one path. With no file, the built-in
    // schedule is used silently and changed is not emitted. A valid file is applied and emits
    // changed once. A damaged file gives one message, falls back to the built-in schedule and
    // emits changed again, and its bytes are kept under a name with the .damaged- prefix.
    void storeReadsMissingChangedAndDamagedFiles()
    {
        const QString path = data_->file(QStringLiteral("FeeSchedule.txt"));
        FeeScheduleStore store(path);
        QSignalSpy changed(&store, &FeeScheduleStore::changed);
        UserMessages told;
        store.Load(&told);
        // A file that does not exist is not an error, so no message is recorded.
        QVERIFY(told.isEmpty());
        QCOMPARE(store.Schedule().Offered(), BuiltInFeeSchedule());
        QCOMPARE(changed.size(), 0);

        QVERIFY(test::WriteAll(path, file("fee\t90791\t$200.00\r\nhide\t90853\r\n")));
        store.Load(&told);
        QVERIFY(told.isEmpty());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(store.Schedule().Offered().first().fee, QStringLiteral("$200.00"));
        // Hiding 90853 drops one entry from the offered list, and 90791's new fee shows on the
        // first offered entry.
        QCOMPARE(store.Schedule().Offered().size(), BuiltInFeeSchedule().size() - 1);

        QVERIFY(test::WriteAll(path, file("fee\t90791\t200 dollars\r\n")));
        store.Load(&told);
        QCOMPARE(told.texts.size(), 1);
        const QString text = told.texts.first();
        // The part of the kept name after .damaged- varies, so only the start and the end of the
        // message are fixed.
        QVERIFY2(text.startsWith(QStringLiteral("The fee schedule \"FeeSchedule.txt\" could not be read: line 2: "
                                                "\"200 dollars\" is not a fee (write it as 120 or $120.00). The file "
                                                "is kept as \"FeeSchedule.txt.damaged-")),
            qPrintable(text));
        QVERIFY(text.endsWith(
            QStringLiteral("\". The built-in fee schedule is used until the fee schedule is saved again.")));
        QCOMPARE(store.Schedule().Offered(), BuiltInFeeSchedule());
        QCOMPARE(changed.size(), 2);
        // Exactly one kept copy, holding the damaged bytes unchanged, shows that the file was
        // moved aside rather than rewritten.
        const QStringList kept
            = QDir(data_->path()).entryList({ QStringLiteral("FeeSchedule.txt.damaged-*") }, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(test::ReadAll(data_->file(kept.first())), file("fee\t90791\t200 dollars\r\n"));
    }

    // A save writes the whole schedule or nothing. A good save emits changed once, and a second
    // store on the same path reads back identical entries. A save refused for characters that
    // cannot be stored leaves the file bytes, the store's schedule and the signal count unchanged.
    // It records one message naming the offending character.
    void storeSavesWholeOrNothing()
    {
        const QString path = data_->file(QStringLiteral("FeeSchedule.txt"));
        FeeScheduleStore store(path);
        UserMessages told;
        store.Load(&told);
        FeeSchedule s = store.Schedule();
        // A bare 85 is one of the accepted fee forms; the parser's message allows both 120 and
        // $120.00.
        s.entries[2].fee = QStringLiteral("85");
        s.entries.append(
            { QStringLiteral("X1"), QStringLiteral("Letter to school"), QStringLiteral("$40"), true, false });
        QSignalSpy changed(&store, &FeeScheduleStore::changed);
        QVERIFY(store.Save(s, &told));
        QCOMPARE(changed.size(), 1);
        FeeScheduleStore other(path);
        other.Load(&told);
        QVERIFY(told.isEmpty());
        QCOMPARE(other.Schedule().entries, s.entries);

        // A service the file cannot hold: refused, the file and list kept.
        const QByteArray before = test::ReadAll(path);
        FeeSchedule bad = s;
        // The refusal message ends with the offending character itself.
        bad.entries.last().service = QStringLiteral("Letter \u4e00");
        QVERIFY(!store.Save(bad, &told));
        QCOMPARE(told.texts,
            QStringList {
                QStringLiteral("The fee schedule was not saved: it holds characters that cannot be stored: \u4e00") });
        QCOMPARE(test::ReadAll(path), before);
        QCOMPARE(store.Schedule().entries, s.entries);
        QCOMPARE(changed.size(), 1);
    }

    // Drives the dialog on an empty data folder, where its model has one row per built-in charge
    // in catalogue order. Row 0 gets a new fee and row 1 is unchecked in the Offered column.
    // Invalid input is refused through the scripted presenter, and Save writes the result to the
    // store.
    void editorChangesFeesCodesAndOffers()
    {
        FeeScheduleStore store(data_->file(QStringLiteral("FeeSchedule.txt")));
        CFeeScheduleDlg dialog(store);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Fee Schedule"));
        FeeScheduleModel &model = dialog.model();
        QCOMPARE(model.headerData(FeeScheduleModel::OfferedCol, Qt::Horizontal).toString(), QStringLiteral("Offered"));
        // A fee that is no amount is refused with a message.
        QVERIFY(!model.setData(model.index(0, FeeScheduleModel::FeeCol), QStringLiteral("lots")));
        QCOMPARE(messages_->messageTexts(),
            QStringList { QStringLiteral("Please enter the fee as a number, such as 120 or $120.00.") });
        QVERIFY(model.setData(model.index(0, FeeScheduleModel::FeeCol), QStringLiteral("$190.00")));
        // A built-in row's service is not editable; only a row the user added allows it, as
        // checked after the add below.
        QVERIFY(!(model.flags(model.index(0, FeeScheduleModel::ServiceCol)) & Qt::ItemIsEditable));
        // Offered is changed through CheckStateRole; after Save the unchecked row is stored as a
        // hidden entry.
        QVERIFY(model.setData(model.index(1, FeeScheduleModel::OfferedCol), Qt::Unchecked, Qt::CheckStateRole));

        // Fills the three new-code fields, found by object name, and clicks the add button. Each
        // refused attempt adds one message, which is checked as the last message text.
        auto fill = [&dialog](const char *code, const char *service, const char *fee) {
            dialog.findChild<QLineEdit *>(QStringLiteral("newCode"))->setText(QLatin1String(code));
            dialog.findChild<QLineEdit *>(QStringLiteral("newService"))->setText(QLatin1String(service));
            dialog.findChild<QLineEdit *>(QStringLiteral("newFee"))->setText(QLatin1String(fee));
            dialog.findChild<QPushButton *>(QStringLiteral("addCodeButton"))->click();
        };
        // The refusals come in order: a built-in code, an empty code and an empty service. Only
        // the fourth call adds a row.
        fill("90834", "Therapy", "$1");
        QCOMPARE(messages_->messageTexts().last(), QStringLiteral("The code 90834 is already in the fee schedule."));
        fill("", "Therapy", "$1");
        QCOMPARE(messages_->messageTexts().last(),
            QStringLiteral("Please enter a code of letters and digits (at most 10)."));
        fill("X1", "", "$1");
        QCOMPARE(messages_->messageTexts().last(), QStringLiteral("Please enter a description of the service."));
        fill("X1", "School letter", "$40");
        QCOMPARE(model.rowCount(), int(BuiltInFeeSchedule().size()) + 1);
        // The added row is the last one and, unlike the built-in rows, allows editing its service.
        QVERIFY(model.flags(model.index(model.rowCount() - 1, FeeScheduleModel::ServiceCol)) & Qt::ItemIsEditable);

        // A picture of the dialog, for whoever asks for one.
        if (qEnvironmentVariableIsSet("ORVIK_SCREENSHOT_DIR")) {
            // Only when the screenshot directory variable is set is the dialog shown and grabbed
            // into a PNG in that directory; otherwise no window is shown.
            dialog.show();
            dialog.grab().save(
                QDir(qEnvironmentVariable("ORVIK_SCREENSHOT_DIR")).filePath(QStringLiteral("fee-schedule.png")));
        }
        // Save accepts the dialog and stores the edits: row 0's new fee, row 1 hidden, and X1 as
        // the last offered entry. X1 is written as an add line with TAB-separated fields and a
        // CRLF ending.
        dialog.findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(store.Schedule().entries.first().fee, QStringLiteral("$190.00"));
        QVERIFY(store.Schedule().entries.at(1).hidden);
        QCOMPARE(store.Schedule().Offered().last().code, QStringLiteral("X1"));
        QVERIFY(
            test::ReadAll(data_->file(QStringLiteral("FeeSchedule.txt"))).contains("add\tX1\t$40\tSchool letter\r\n"));
    }

private:
    // Created fresh for each test in init and destroyed in cleanup.
    std::unique_ptr<test::TempDataFolder> data_;
    std::unique_ptr<ScriptedMessagePresenter> messages_;
};

// QTEST_MAIN supplies main and creates the application object that the dialog test needs.
QTEST_MAIN(TestFeeSchedule)
#include "test_fee_schedule.moc"
