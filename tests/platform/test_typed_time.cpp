// Times as a person types them: each text gives its time or is refused with
// the reason, never a guess.
#include "platform/TypedTime.h"

#include <QtTest>

using namespace corvane;

class TestTypedTime : public QObject {
    Q_OBJECT

private slots:
    // Without a or p, a bare hour such as 3 or 1 reads as afternoon while 7 and 10 read as
    // morning, and a leading zero as in 06:00 keeps the 24-hour reading.
    void readsWhatIsMeant_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QTime>("time");
        QTest::newRow("colon") << QStringLiteral("10:30") << QTime(10, 30);
        QTest::newRow("digits") << QStringLiteral("1030") << QTime(10, 30);
        QTest::newRow("three digits") << QStringLiteral("930") << QTime(9, 30);
        QTest::newRow("a") << QStringLiteral("10:30a") << QTime(10, 30);
        QTest::newRow("p") << QStringLiteral("3p") << QTime(15, 0);
        QTest::newRow("p.m.") << QStringLiteral(" 3:15 p.m. ") << QTime(15, 15);
        QTest::newRow("PM") << QStringLiteral("10:30 PM") << QTime(22, 30);
        QTest::newRow("24-hour") << QStringLiteral("15:00") << QTime(15, 0);
        QTest::newRow("hour only, morning") << QStringLiteral("10") << QTime(10, 0);
        QTest::newRow("hour only, afternoon") << QStringLiteral("3") << QTime(15, 0);
        QTest::newRow("1 is the afternoon") << QStringLiteral("1:45") << QTime(13, 45);
        QTest::newRow("7 is the morning") << QStringLiteral("7") << QTime(7, 0);
        QTest::newRow("leading zero is 24-hour") << QStringLiteral("06:00") << QTime(6, 0);
        QTest::newRow("noon") << QStringLiteral("12") << QTime(12, 0);
        // With a, hour 12 becomes hour 0, while 12p stays at 12.
        QTest::newRow("12a is midnight") << QStringLiteral("12:15a") << QTime(0, 15);
        QTest::newRow("12p is noon") << QStringLiteral("12p") << QTime(12, 0);
        QTest::newRow("midnight") << QStringLiteral("0:00") << QTime(0, 0);
        QTest::newRow("23:59") << QStringLiteral("2359") << QTime(23, 59);
    }
    void readsWhatIsMeant()
    {
        QFETCH(QString, typed);
        QFETCH(QTime, time);
        QTime read;
        QString error;
        QVERIFY2(ParseTypedTime(typed, &read, &error), qPrintable(error));
        QCOMPARE(read, time);
        // A parsed time carries zero seconds, which lets the round trip below compare exactly.
        QCOMPARE(read.second(), 0);
    }

    // Every refusal has an exact message: texts that fit no pattern share one template quoting the
    // text, while texts that fit but are out of range get a message naming the range.
    void refusesWhatCannotBeRead_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString unreadable = QStringLiteral(
            "\"%1\" cannot be read as a time. Type hours and minutes, such as 10:30, 1030, 10:30a or 3p.");
        // Text of only spaces counts as empty and gets the prompt, which does not quote the text.
        QTest::newRow("empty") << QStringLiteral("  ")
                               << QStringLiteral("Please type a time, such as 10:30, 1030, 10:30a or 3p.");
        QTest::newRow("seconds") << QStringLiteral("10:00:30") << unreadable.arg(QStringLiteral("10:00:30"));
        QTest::newRow("one minute digit") << QStringLiteral("10:3") << unreadable.arg(QStringLiteral("10:3"));
        QTest::newRow("words") << QStringLiteral("half ten") << unreadable.arg(QStringLiteral("half ten"));
        QTest::newRow("five digits") << QStringLiteral("10300") << unreadable.arg(QStringLiteral("10300"));
        QTest::newRow("x") << QStringLiteral("10x") << unreadable.arg(QStringLiteral("10x"));
        // Digits from another script are refused like words, so only ASCII digits are read.
        const QString arabicTen = QString::fromUtf8("\u0661\u0660");
        QTest::newRow("other digits") << arabicTen << unreadable.arg(arabicTen);
        QTest::newRow("minutes") << QStringLiteral("10:75")
                                 << QStringLiteral("\"10:75\" is not a time: the minutes go from 00 to 59.");
        QTest::newRow("hour") << QStringLiteral("25:00")
                              << QStringLiteral("\"25:00\" is not a time: the hour goes from 0 to 23.");
        // With a or p the hour must be 1 to 12, so 13p and 0a fail even though 13 and 0 alone are
        // valid 24-hour hours.
        QTest::newRow("13p") << QStringLiteral("13p")
                             << QStringLiteral("\"13p\" is not a time: with a or p the hour goes from 1 to 12.");
        QTest::newRow("0a") << QStringLiteral("0a")
                            << QStringLiteral("\"0a\" is not a time: with a or p the hour goes from 1 to 12.");
    }
    void refusesWhatCannotBeRead()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        // Starting read at 8:00 lets the last check prove that a refused text leaves the output
        // untouched.
        QTime read(8, 0);
        QString error;
        QVERIFY(!ParseTypedTime(typed, &read, &error));
        QCOMPARE(error, message);
        QCOMPARE(read, QTime(8, 0));
    }

    void shownAsHoursAndMinutes()
    {
        // Shown text drops seconds and uses a 12-hour clock with AM or PM and no leading zero, so
        // 15:00 becomes "3:00 PM".
        QCOMPARE(TypedTimeText(QTime(10, 30, 45)), QStringLiteral("10:30 AM"));
        QCOMPARE(TypedTimeText(QTime(15, 0)), QStringLiteral("3:00 PM"));
        // What is shown reads back as itself.
        for (int minutes = 0; minutes < 24 * 60; minutes += 7) {
            const QTime t(minutes / 60, minutes % 60);
            QTime back;
            QString error;
            QVERIFY(ParseTypedTime(TypedTimeText(t), &back, &error));
            // back equals t because t was built without seconds and parsing sets none.
            QCOMPARE(back, t);
        }
    }
};

QTEST_GUILESS_MAIN(TestTypedTime)
#include "test_typed_time.moc"
