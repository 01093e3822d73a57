#include "TestSupport.h"

#include "platform/Clock.h"
#include "storage/NumberSource.h"
#include "storage/TaggedRecordFile.h"
#include "storage/TaggedStoreFile.h"
#include "storage/Windows1252.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

using namespace corvane;
using corvane::test::ReadAll;
using corvane::test::WriteAll;

using Records = QList<QStringList>;

namespace {
// Content bytes as a record file stores them.
QByteArray shifted(const QByteArray &content)
{
    QByteArray out = content;
    for (char &c : out)
        c = char(quint8(c + kTaggedByteShift));
    return out;
}

QByteArray field(const QByteArray &content)
{
    return QByteArray::number(content.size()).rightJustified(10, ' ') + shifted(content);
}

Records textsOf(const QList<TaggedRecord> &records)
{
    Records out;
    for (const TaggedRecord &r : records)
        out.append(r.texts());
    return out;
}

QList<TaggedRecord> recordsOf(const Records &texts)
{
    QList<TaggedRecord> out;
    for (const QStringList &t : texts)
        out.append(TaggedRecord(t));
    return out;
}

const QString kFailedPrefix = QStringLiteral("Failed to read the next 10 characters");
const QString kNoMemory = QStringLiteral("Cannot allocate memory for file read-in");
} // namespace

class TestTaggedRecordFile : public QObject {
    Q_OBJECT

private slots:
    void exactLayout();
    void roundTrip_data();
    void roundTrip();
    void damagedInput_data();
    void damagedInput();
    void missingFileIsEmptySilently();
    void readShowsMessages();
    void readFieldByField();
    void unchangedRecordsWriteTheirBytes();
    void windows1252Table();
    void encodingRule_data();
    void encodingRule();
    void refusedTextLeavesFile();
    void damagedFileKeptAside();
    void zeroByteFoundBySaveKeptAside();
    void unreadableFileIsNotReplaced();
    void numberSource_data();
    void numberSource();
    void numberSourceSkipsUsed();
    void fuzzRegressions();
};

void TestTaggedRecordFile::exactLayout()
{
    test::TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("x.db"));
    QVERIFY(WriteTaggedRecordFile(path, recordsOf({ { "", "ab" }, { "x", "\r\n" } })));
    const QByteArray expected = "BEGIN\n" + QByteArray("         0") + "         2" + shifted("ab")
        + "END\nBEGIN\n" + "         1" + shifted("x") + "         2" + shifted("\r\n") + "END\n";
    QCOMPARE(ReadAll(path), expected);
}

void TestTaggedRecordFile::roundTrip_data()
{
    QTest::addColumn<Records>("records");
    QString all1252;
    for (int b = 1; b < 256; ++b) {
        if (b != 0x81)
            all1252.append(QChar(Windows1252Char(quint8(b))));
    }
    QTest::newRow("empty list") << Records {};
    QTest::newRow("empty fields") << Records { { "", "", "" } };
    QTest::newRow("line breaks") << Records { { "a\nb", "c\r\nd\r", "\n" }, { "1", "2", "3" } };
    QTest::newRow("every Windows-1252 character")
        << Records { { all1252, QStringLiteral("Zoë Müller – “quoted” €5"), QString() } };
    QTest::newRow("the word BEGIN inside fields")
        << Records { { "BEGIN\n", "END\nBEGIN\n         1", "BEGINBEGIN" }, { "x", "", "y" } };
    QTest::newRow("a megabyte of notes")
        << Records { { QString(1 << 20, QLatin1Char('n')), QStringLiteral("{\\rtf1 x}"), "z" } };
    // Files are read in slices as they are parsed: prefixes, "BEGIN" and
    // "END" land on every side of the slice boundaries.
    Records across;
    for (int i = 0; i < 24; ++i)
        across.append({ QString((1 << 19) - 37 * i, QLatin1Char('a' + i % 26)), QString(i, QLatin1Char('b')), "c" });
    QTest::newRow("records across read slices") << across;
}

void TestTaggedRecordFile::roundTrip()
{
    QFETCH(Records, records);
    test::TempDataFolder folder;
    ScriptedMessagePresenter messages;
    const QString path = folder.file(QStringLiteral("r.db"));
    QVERIFY(WriteTaggedRecordFile(path, recordsOf(records)));
    TaggedReadResult result;
    const int fields = records.isEmpty() ? 3 : int(records.first().size());
    ReadTaggedRecordFile(path, fields, &result);
    QCOMPARE(textsOf(result.records), records);
    QVERIFY(!result.damaged);
    TaggedReadResult deferred;
    ReadTaggedRecordFile(path, fields, &deferred, TaggedScan::Deferred);
    QCOMPARE(textsOf(deferred.records), records);
    QVERIFY(messages.messages.isEmpty());
    if (records.isEmpty())
        QCOMPARE(QFileInfo(path).size(), 0);
}

void TestTaggedRecordFile::damagedInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("fields");
    QTest::addColumn<Records>("expected");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("damaged");

    const QByteArray good = "BEGIN\n" + field("a") + field("b") + "END\n";
    QTest::newRow("empty file") << QByteArray() << 2 << Records {} << QStringList {} << false;
    QTest::newRow("no BEGIN") << QByteArray(300, 'x') << 2 << Records {} << QStringList {} << false;
    QTest::newRow("length beyond the end is cut there")
        << QByteArray("BEGIN\n") + " 999999999" + shifted("abc") << 2 << Records { { "abc", "" } }
        << QStringList { kFailedPrefix } << true;
    QTest::newRow("negative length ends loading")
        << good + "BEGIN\n" + "        -5" + good << 2 << Records { { "a", "b" } }
        << QStringList { kNoMemory } << true;
    QTest::newRow("content zero byte cuts the field")
        << "BEGIN\n" + field(QByteArray("ab\0cd", 5)) + field("e") + "END\n"
        << 2 << Records { { "ab", "e" } } << QStringList {} << true;
    QTest::newRow("stored zero byte cuts the field") << "BEGIN\n"
            + field("ab\x81"
                    "cd")
            + field("e") + "END\n" << 2 << Records { { "ab", "e" } }
                                                     << QStringList {} << true;
    QTest::newRow("prefix that is not a number")
        << QByteArray("BEGIN\n") + "abc       " + field("e") + "END\n"
        << 2 << Records { { "", "e" } } << QStringList {} << true;
    QTest::newRow("BEGIN across a search block is not found")
        << QByteArray(18, '-') + good << 2 << Records {} << QStringList {} << false;
    QTest::newRow("garbage between records is skipped")
        << good + QByteArray(45, '#') + good << 2 << Records { { "a", "b" }, { "a", "b" } } << QStringList {}
        << false;
}

void TestTaggedRecordFile::damagedInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, fields);
    QFETCH(Records, expected);
    QFETCH(QStringList, messages);
    QFETCH(bool, damaged);
    const TaggedReadResult result = ParseTaggedRecords(bytes, fields);
    QCOMPARE(textsOf(result.records), expected);
    QCOMPARE(result.messages, messages);
    QCOMPARE(result.damaged, damaged);
}

void TestTaggedRecordFile::missingFileIsEmptySilently()
{
    test::TempDataFolder folder;
    ScriptedMessagePresenter messages;
    QVERIFY(ReadTaggedRecordFile(folder.file(QStringLiteral("none.db")), 30).isEmpty());
    QVERIFY(ReadTaggedRecordFile(folder.path(), 30).isEmpty());
    QVERIFY(messages.messages.isEmpty());
}

void TestTaggedRecordFile::readShowsMessages()
{
    test::TempDataFolder folder;
    ScriptedMessagePresenter messages;
    const QString path = folder.file(QStringLiteral("cut.db"));
    // A record cut short keeps the fields read so far, empty ones after them.
    QVERIFY(WriteAll(path, "BEGIN\n" + field("Smith") + "    "));
    const QList<TaggedRecord> records = ReadTaggedRecordFile(path, 3);
    QCOMPARE(textsOf(records), (Records { { "Smith", "", "" } }));
    QCOMPARE(messages.messageTexts(), (QStringList { kFailedPrefix, kFailedPrefix }));
    QCOMPARE(messages.messages.first().caption, QStringLiteral("Important Message"));
}

void TestTaggedRecordFile::readFieldByField()
{
    const QByteArray bytes = "xxBEGIN\n" + field("ab") + field("") + "    ";
    TaggedReader reader(std::make_shared<const QByteArray>(bytes));
    TaggedReadResult result;
    QVERIFY(reader.findBegin());
    QCOMPARE(ReadTaggedField(reader, true, result), QStringLiteral("ab"));
    QCOMPARE(ReadTaggedField(reader, false, result), QString());
    QVERIFY(result.messages.isEmpty());
    QCOMPARE(ReadTaggedField(reader, false, result), QString());
    QCOMPARE(result.messages, QStringList { kFailedPrefix });
    QVERIFY(reader.atEnd());
}

void TestTaggedRecordFile::unchangedRecordsWriteTheirBytes()
{
    test::TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("r.db"));
    // Reserved fields written by another tool: kept byte for byte.
    const QByteArray original = "BEGIN\n" + field("id") + field("\x93quoted\x94") + field("z") + "END\n";
    QVERIFY(WriteAll(path, original));
    QList<TaggedRecord> records = ReadTaggedRecordFile(path, 3);
    QCOMPARE(records.first().text(1), QStringLiteral("“quoted”"));
    QVERIFY(records.first().fieldEquals(1, QStringLiteral("“quoted”")));
    QVERIFY(WriteTaggedRecordFile(path, records));
    QCOMPARE(ReadAll(path), original);
    records.first().setText(2, QStringLiteral("new"));
    QVERIFY(WriteTaggedRecordFile(path, records));
    QCOMPARE(
        textsOf(ReadTaggedRecordFile(path, 3)), (Records { { "id", QStringLiteral("“quoted”"), "new" } }));
}

void TestTaggedRecordFile::windows1252Table()
{
    // Every byte but the two a field cannot carry survives a round trip.
    for (int b = 1; b < 256; ++b) {
        if (b == 0x81)
            continue;
        const QByteArray one(1, char(b));
        QCOMPARE(EncodeWindows1252(DecodeWindows1252(one)), one);
    }
    QCOMPARE(DecodeWindows1252(QByteArray("\x80\x9f\xe9")), QStringLiteral("€Ÿé"));
    QCOMPARE(Windows1252Byte(u'ł'), -1);
}

void TestTaggedRecordFile::encodingRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stored"); // null: refused
    QTest::addColumn<QString>("unstorable");
    QTest::newRow("plain Windows-1252")
        << QStringLiteral("Zoë € ‰") << QByteArray("Zo\xeb \x80 \x89") << QString();
    QTest::newRow("plain Polish refused") << QStringLiteral("Łódź") << QByteArray() << QStringLiteral("Łź");
    QTest::newRow("plain zero refused")
        << QStringLiteral("a") + QChar(0) << QByteArray() << QString(QChar(0));
    QTest::newRow("plain 0x81 refused")
        << QStringLiteral("a\u0081") << QByteArray() << QStringLiteral("\u0081");
    QTest::newRow("rich text escapes") << QStringLiteral("{\\rtf1 Łódź \u0081}")
                                       << QByteArray("{\\rtf1 \\u321?\xf3"
                                                     "d\\u378? \\u129?}")
                                       << QString();
    QTest::newRow("rich text outside the BMP")
        << QStringLiteral("{\\rtf1 😀}") << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << QString();
}

void TestTaggedRecordFile::encodingRule()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, stored);
    QFETCH(QString, unstorable);
    QCOMPARE(EncodeWindows1252(text), stored);
    QCOMPARE(UnstorableCharacters(text), unstorable);
}

void TestTaggedRecordFile::refusedTextLeavesFile()
{
    test::TempDataFolder folder;
    ScriptedMessagePresenter messages;
    const QString path = folder.file(QStringLiteral("r.db"));
    QVERIFY(WriteTaggedRecordFile(path, recordsOf({ { "Lukasz" } })));
    const QByteArray before = ReadAll(path);
    QVERIFY(!WriteTaggedRecordFile(path, recordsOf({ { QStringLiteral("Łukasz") } })));
    QCOMPARE(ReadAll(path), before);
    QCOMPARE(messages.messageTexts(), QStringList { UnstorableTextMessage(QStringLiteral("Ł")) });
}

void TestTaggedRecordFile::damagedFileKeptAside()
{
    test::TempDataFolder folder;
    ScriptedMessagePresenter messages;
    ManualClock clock(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    const QString bare = QStringLiteral("SavedAppointments.txt");
    const QByteArray damaged = "BEGIN\n" + field("keep") + " 999999999" + shifted("lost?");
    QVERIFY(WriteAll(folder.file(bare), damaged));

    TaggedStoreFile file(bare, 2);
    QList<TaggedRecord> records = file.load();
    QVERIFY(file.damaged());
    messages.clear();
    records.append(TaggedRecord(QStringList { "new", "x" }));
    QVERIFY(file.save(records));

    const QString kept = folder.file(bare + QStringLiteral(".damaged-20240506-070809"));
    QCOMPARE(file.keptAsidePath(), kept);
    QCOMPARE(ReadAll(kept), damaged);
    QCOMPARE(QFileInfo(kept).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY(messages.messageTexts().first().contains(kept));

    // Told once: the rewritten file is sound and later saves keep nothing aside.
    messages.clear();
    file.load();
    QVERIFY(!file.damaged());
    QVERIFY(file.save(records));
    QVERIFY(messages.messages.isEmpty());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

void TestTaggedRecordFile::zeroByteFoundBySaveKeptAside()
{
    test::TempDataFolder folder;
    ScriptedMessagePresenter messages;
    const QString bare = QStringLiteral("BillingRecords.txt");
    const QByteArray damaged = "BEGIN\n" + field(QByteArray("ab\0hidden", 9)) + "END\n";
    QVERIFY(WriteAll(folder.file(bare), damaged));
    TaggedStoreFile file(bare, 1);
    const QList<TaggedRecord> records = file.load();
    QCOMPARE(records.first().text(0), QStringLiteral("ab"));
    QVERIFY(file.save(records));
    QVERIFY(!file.keptAsidePath().isEmpty());
    QCOMPARE(ReadAll(file.keptAsidePath()), damaged);
    QCOMPARE(ReadAll(folder.file(bare)), "BEGIN\n" + field("ab") + "END\n");
    QCOMPARE(messages.messages.size(), 1);
}

void TestTaggedRecordFile::unreadableFileIsNotReplaced()
{
    test::TempDataFolder folder;
    ScriptedMessagePresenter messages;
    // Something that is there but cannot be read as a file.
    const QString bare = QStringLiteral("SavedPrescriptions.txt");
    QVERIFY(QDir(folder.path()).mkdir(bare));
    TaggedStoreFile file(bare, 2);
    QVERIFY(file.load().isEmpty());
    QVERIFY(messages.messages.isEmpty());
    QVERIFY(file.damaged());
    QVERIFY(!file.save(QList<TaggedRecord> { TaggedRecord(QStringList { "a", "b" }) }));
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY(QFileInfo(folder.file(bare)).isDir());
}

void TestTaggedRecordFile::numberSource_data()
{
    QTest::addColumn<quint32>("counter");
    QTest::addColumn<quint32>("number");
    QTest::newRow("short uptime") << 123456u << 123456u;
    QTest::newRow("just below") << 99999999u << 99999999u;
    QTest::newRow("limit") << 100000000u << 1u;
    QTest::newRow("long uptime") << 4294967295u << 4194967296u;
}

void TestTaggedRecordFile::numberSource()
{
    QFETCH(quint32, counter);
    QFETCH(quint32, number);
    NumberSource::ForgetIssued();
    ManualClock clock(QDateTime::currentDateTime(), counter);
    QCOMPARE(NumberSource::FromCounter(counter), number);
    QCOMPARE(NumberSource::NextNumber({}), number);
}

void TestTaggedRecordFile::numberSourceSkipsUsed()
{
    NumberSource::ForgetIssued();
    ManualClock clock(QDateTime::currentDateTime(), 500);
    const auto used = [](quint32 n) { return n == 500 || n == 501; };
    QCOMPARE(NumberSource::NextNumber(used), 502u);
    // The same millisecond again: the number just given out is not repeated.
    QCOMPARE(NumberSource::NextNumber(used), 503u);
    clock.setCounter(0);
    QCOMPARE(NumberSource::NextNumber({}), 1u);
}

// Inputs the fuzzer once found troublesome: each must parse, and what it
// gives must write and read back unchanged.
void TestTaggedRecordFile::fuzzRegressions()
{
    const QDir dir(test::SourceDir() + QStringLiteral("/tests/storage/fuzz-regressions"));
    const QStringList names = dir.entryList(QDir::Files);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names) {
        const QByteArray bytes = ReadAll(dir.filePath(name));
        for (int fields : { 1, 11, 30 }) {
            const TaggedReadResult first = ParseTaggedRecords(bytes, fields);
            QByteArray again;
            QVERIFY2(EncodeTaggedRecords(first.records, &again, nullptr), qPrintable(name));
            const TaggedReadResult second = ParseTaggedRecords(again, fields);
            QCOMPARE(textsOf(second.records), textsOf(first.records));
            QVERIFY(!second.damaged);
        }
    }
}

QTEST_GUILESS_MAIN(TestTaggedRecordFile)
#include "test_tagged_record_file.moc"
