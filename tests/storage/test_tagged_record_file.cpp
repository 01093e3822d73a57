/*
 * Tests the tagged record format at every level: the in-memory parser and encoder, the
 * Windows-1252 codec, the file reader and writer, and TaggedStoreFile. TaggedStoreFile loads a
 * named file from the data folder, keeps a damaged original aside, tells of damage once and
 * refuses saves that would lose records. Test bytes are built with the local helpers shifted and
 * field, so each expectation spells out the stored layout. That layout is "BEGIN\n", then for each
 * field a ten-character right-justified length and the shifted content, then "END\n". Each test
 * makes its own temporary data folder, and ScriptedMessagePresenter collects the messages shown
 * meanwhile. ManualClock fixes the time and counter where the code under test reads them.
 */
#include "TestSupport.h"

#include "platform/Clock.h"
#include "platform/Windows1252.h"
#include "storage/NumberSource.h"
#include "storage/SystemCalls.h"
#include "storage/TaggedRecordFile.h"
#include "storage/TaggedStoreFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace corvane;
using namespace Qt::StringLiterals;
using corvane::test::ReadAll;
using corvane::test::WriteAll;

using Records = QList<QStringList>;

namespace {
// Content bytes as a record file stores them.
QByteArray shifted(const QByteArray &content)
{
    QByteArray out = content;
    // Adding the shift in quint8 wraps values past 255 back around, and the result keeps the
    // content's length byte for byte.
    for (char &c : out)
        c = char(quint8(c + kTaggedByteShift));
    return out;
}

QByteArray field(const QByteArray &content)
{
    // The prefix counts content bytes, which the shift keeps one for one, so field("ab") is "
    // 2" followed by two shifted bytes. rightJustified pads but never cuts, so a number over ten
    // digits would widen the prefix.
    return QByteArray::number(content.size()).rightJustified(10, ' ') + shifted(content);
}

// Reduces records to their texts so QCOMPARE can match them against a Records table.
Records textsOf(const QList<TaggedRecord> &records)
{
    Records out;
    for (const TaggedRecord &r : records)
        out.append(r.texts());
    return out;
}

// Wraps each list of texts in a TaggedRecord, the form the writer and store take.
QList<TaggedRecord> recordsOf(const Records &texts)
{
    QList<TaggedRecord> out;
    for (const QStringList &t : texts)
        out.append(TaggedRecord(t));
    return out;
}

// The first message the reader gives when a ten-character length prefix cannot be read in full.
// The tests compare it against the first message or against whole message lists.
const QString kFailedPrefix = QStringLiteral("Failed to read the next 10 characters");
const QString kNoMemory = QStringLiteral("Cannot allocate memory for file read-in");
} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table of rows, and
// the slot of the same name without that suffix runs once for each row.
class TestTaggedRecordFile : public QObject {
    Q_OBJECT

private slots:
    void exactLayout();
    void roundTrip_data();
    void roundTrip();
    void damagedInput_data();
    void damagedInput();
    void missingFileIsEmptySilently();
    void readGivesMessages();
    void readFieldByField();
    void unchangedRecordsWriteTheirBytes();
    void windows1252Table();
    void encodingRule_data();
    void encodingRule();
    void refusedTextLeavesFile();
    void damageIsCounted_data();
    void damageIsCounted();
    void damagedFileKeptAside();
    void storeTellsDamageAtLoad_data();
    void storeTellsDamageAtLoad();
    void zeroByteToldAtLoad();
    void unreadableFileIsNotReplaced();
    void linkLoopOrEmptyFileIsTold_data();
    void linkLoopOrEmptyFileIsTold();
    void linkedFileKeptAsideIsItsTarget();
    void keptAsideByCopyWithoutHardLinks();
    void fileChangedByAnotherProgramIsNotOverwritten();
    void storeSaveCopiesUnchangedRecords_data();
    void storeSaveCopiesUnchangedRecords();
    void readRecordChangesAlone();
    void loadIntoAStoreList();
    void numberSource_data();
    void numberSource();
    void numberSourceSkipsUsed();
    void fuzzRegressions();
};

void TestTaggedRecordFile::exactLayout()
{
    test::TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("x.db"));
    QVERIFY(WriteTaggedRecordFile(path, recordsOf({ { u""_s, u"ab"_s }, { u"x"_s, u"\r\n"_s } }), test::Presented()));
    // Traced: the empty first field is only the prefix "         0" with no content bytes. The CR
    // LF pair is two content bytes counted in its prefix, not a line end. Each record is framed by
    // "BEGIN\n" and "END\n", with nothing between records.
    const QByteArray expected = "BEGIN\n" + QByteArray("         0") + "         2" + shifted("ab") + "END\nBEGIN\n"
        + "         1" + shifted("x") + "         2" + shifted("\r\n") + "END\n";
    QCOMPARE(ReadAll(path), expected);
}

void TestTaggedRecordFile::roundTrip_data()
{
    QTest::addColumn<Records>("records");
    // Every byte from 1 to 255 as a character, leaving out zero and 0x81, the two that
    // encodingRule shows plain text refuses.
    QString all1252;
    for (int b = 1; b < 256; ++b) {
        if (b != 0x81)
            all1252.append(QChar(Windows1252Char(quint8(b))));
    }
    QTest::newRow("empty list") << Records {};
    QTest::newRow("empty fields") << Records { { u""_s, u""_s, u""_s } };
    // Line breaks inside fields are content, not record boundaries, and must come back as they
    // were.
    QTest::newRow("line breaks") << Records { { u"a\nb"_s, u"c\r\nd\r"_s, u"\n"_s }, { u"1"_s, u"2"_s, u"3"_s } };
    QTest::newRow("every Windows-1252 character")
        << Records { { all1252, QStringLiteral("Zoë Müller – “quoted” €5"), QString() } };
    // Framing words and a length-looking text inside fields must not be taken for framing, because
    // the prefixes alone give the field lengths.
    QTest::newRow("the word BEGIN inside fields")
        << Records { { u"BEGIN\n"_s, u"END\nBEGIN\n         1"_s, u"BEGINBEGIN"_s }, { u"x"_s, u""_s, u"y"_s } };
    // A field of 1 << 20 = 1048576 characters checks long content; the second field begins the way
    // rich text does.
    QTest::newRow("a megabyte of notes") << Records { { QString(1 << 20, QLatin1Char('n')),
        QStringLiteral("{\\rtf1 x}"), u"z"_s } };
    // Files are read in slices as they are parsed: prefixes, "BEGIN" and
    // "END" land on every side of the slice boundaries.
    Records across;
    // First-field lengths fall by 37 per record, from 524288 (1 << 19) down to 523437, so each of
    // the 24 records ends at a different offset against the slice boundaries. The second field
    // grows from 0 to 23 characters.
    for (int i = 0; i < 24; ++i)
        across.append({ QString((1 << 19) - 37 * i, QLatin1Char('a' + i % 26)), QString(i, QLatin1Char('b')), u"c"_s });
    QTest::newRow("records across read slices") << across;
}

void TestTaggedRecordFile::roundTrip()
{
    QFETCH(Records, records);
    test::TempDataFolder folder;
    ScriptedMessagePresenter messages;
    const QString path = folder.file(QStringLiteral("r.db"));
    QVERIFY(WriteTaggedRecordFile(path, recordsOf(records), test::Presented()));
    TaggedReadResult result;
    // An empty list has no first record to take a width from, so three is passed. Otherwise the
    // field count is the records' own width, so nothing is padded or dropped.
    const int fields = records.isEmpty() ? 3 : int(records.first().size());
    ReadTaggedRecordFile(path, fields, &result);
    QCOMPARE(textsOf(result.records), records);
    QVERIFY(!result.damaged);
    TaggedReadResult deferred;
    // The deferred scan reads field text only when it is used, and it must give the same texts as
    // the full read.
    ReadTaggedRecordFile(path, fields, &deferred, TaggedScan::Deferred);
    QCOMPARE(textsOf(deferred.records), records);
    // Neither the writes nor the reads show anything to the presenter.
    QVERIFY(messages.messages.isEmpty());
    // Writing no records leaves a file of zero bytes.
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

    // One sound record is 32 bytes: "BEGIN\n" 6, two fields of 11 each, and "END\n" 4. The byte
    // counts in later tests build on this size.
    const QByteArray good = "BEGIN\n" + field("a") + field("b") + "END\n";
    QTest::newRow("empty file") << QByteArray() << 2 << Records {} << QStringList {} << false;
    QTest::newRow("two sound records") << good + good << 2 << Records { { u"a"_s, u"b"_s }, { u"a"_s, u"b"_s } }
                                       << QStringList {} << false;
    // Three hundred bytes with no frame give no records yet count as damage, unlike the empty
    // file.
    QTest::newRow("no BEGIN") << QByteArray(300, 'x') << 2 << Records {} << QStringList {} << true;
    // The prefix claims 999999999 bytes but only three follow, so the field takes those three. The
    // second field finds nothing, gives kFailedPrefix and stays empty.
    QTest::newRow("length beyond the end is cut there")
        << QByteArray("BEGIN\n") + " 999999999" + shifted("abc") << 2 << Records { { u"abc"_s, u""_s } }
        << QStringList { kFailedPrefix } << true;
    // The record whose first length is -5 is dropped, and the good record right after it is still
    // found.
    QTest::newRow("negative length is damage, reading goes on")
        << good + "BEGIN\n" + "        -5" + good << 2 << Records { { u"a"_s, u"b"_s }, { u"a"_s, u"b"_s } }
        << QStringList {} << true;
    // Here the negative length comes after one field, so the record is kept with "x" and an empty
    // second field.
    QTest::newRow("negative length after a field keeps that field")
        << good + "BEGIN\n" + field("x") + "        -5" + good << 2
        << Records { { u"a"_s, u"b"_s }, { u"x"_s, u""_s }, { u"a"_s, u"b"_s } } << QStringList {} << true;
    // The zero byte is in the content before shifting. The field text stops there and "cd" is
    // lost, but the next field and the record stay.
    QTest::newRow("content zero byte cuts the field")
        << "BEGIN\n" + field(QByteArray("ab\0cd", 5)) + field("e") + "END\n"
        << 2 << Records { { u"ab"_s, u"e"_s } } << QStringList {} << true;
    QTest::newRow("stored zero byte cuts the field") << "BEGIN\n"
            + field("ab\x81"
                    "cd")
            + field("e") + "END\n" << 2 << Records { { u"ab"_s, u"e"_s } }
                                                     << QStringList {} << true;
    // A prefix that is not a number gives an empty field, and reading goes on with the next
    // prefix, so the record still gets "e".
    QTest::newRow("prefix that is not a number") << QByteArray("BEGIN\n") + "abc       " + field("e") + "END\n"
                                                 << 2 << Records { { u""_s, u"e"_s } } << QStringList {} << true;
    // Eighteen dashes put "BEGIN" at offsets 18 to 22, across the 20-byte boundary, so the only
    // record is missed and the file reads as damaged with no records.
    QTest::newRow("BEGIN across a search block is not found")
        << QByteArray(18, '-') + good << 2 << Records {} << QStringList {} << true;
    // Forty-five filler bytes between records are skipped and the second record is found, but the
    // damage flag is set.
    QTest::newRow("garbage between records is skipped")
        << good + QByteArray(45, '#') + good << 2 << Records { { u"a"_s, u"b"_s }, { u"a"_s, u"b"_s } }
        << QStringList {} << true;
    // The next "BEGIN" then straddles two search blocks and is passed over.
    QTest::newRow("a dozen stray bytes between records")
        << good + QByteArray("0123456789ab") + good << 2 << Records { { u"a"_s, u"b"_s } } << QStringList {} << true;
    // "BEGIX" in place of "BEGIN" loses only the third record; the first two read as sound.
    QTest::newRow("one changed byte in BEGIN loses that record")
        << good + "BEGIN\n" + field("c") + field("d") + "END\n" + "BEGIX\n" + field("e") + field("f") + "END\n"
        << 2 << Records { { u"a"_s, u"b"_s }, { u"c"_s, u"d"_s } } << QStringList {} << true;
    QTest::newRow("stray bytes after the last record")
        << good + "xyz" << 2 << Records { { u"a"_s, u"b"_s } } << QStringList {} << true;
    // A record that runs to the end of the bytes without its END is kept whole.
    QTest::newRow("record without its END")
        << "BEGIN\n" + field("a") + field("b") << 2 << Records { { u"a"_s, u"b"_s } } << QStringList {} << true;
    // A space in place of the line feed after BEGIN still opens a record.
    QTest::newRow("BEGIN without its line feed") << "BEGIN " + field("a") + field("b") + "END\n"
                                                 << 2 << Records { { u"a"_s, u"b"_s } } << QStringList {} << true;
    QByteArray crlf = good + good;
    crlf.replace("\n", "\r\n");
    // For this row damagedInput does not compare texts, so its two records of empty fields are not
    // held to. Only the messages and the damage flag are checked.
    QTest::newRow("line ends converted to CR LF")
        << crlf << 2 << Records { { u""_s, u""_s }, { u""_s, u""_s } } << QStringList {} << true;
}

void TestTaggedRecordFile::damagedInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, fields);
    QFETCH(Records, expected);
    QFETCH(QStringList, messages);
    QFETCH(bool, damaged);
    const TaggedReadResult result = ParseTaggedRecords(bytes, fields);
    // The CR LF row is excluded from the text comparison; every other row must match its expected
    // records exactly.
    if (QByteArray(QTest::currentDataTag()) != "line ends converted to CR LF")
        QCOMPARE(textsOf(result.records), expected);
    // Only whether any message came and what the first one says are checked; later messages are
    // not compared.
    QCOMPARE(result.messages.isEmpty(), messages.isEmpty());
    if (!messages.isEmpty())
        QCOMPARE(result.messages.first(), messages.first());
    QCOMPARE(result.damaged, damaged);
    // Reading a field's text only when it is used finds the same damage.
    const TaggedReadResult deferred = ParseTaggedRecords(bytes, fields, TaggedScan::Deferred);
    QCOMPARE(textsOf(deferred.records), textsOf(result.records));
    QCOMPARE(deferred.damaged, damaged);
    // So does a store reading it from its file.
    test::TempDataFolder folder;
    // The same bytes written to a file and read by ReadRecordFile with the deferred scan must give
    // the in-memory parse's texts and damage flag.
    QVERIFY(WriteAll(folder.file(QStringLiteral("r.db")), bytes));
    const TaggedReadResult fromFile = ReadRecordFile(folder.file(QStringLiteral("r.db")), fields, TaggedScan::Deferred);
    QCOMPARE(textsOf(fromFile.records), textsOf(result.records));
    QCOMPARE(fromFile.damaged, damaged);
}

void TestTaggedRecordFile::missingFileIsEmptySilently()
{
    test::TempDataFolder folder;
    ScriptedMessagePresenter messages;
    // A missing file and a path that is a folder both read as no records, and neither shows a
    // message.
    QVERIFY(ReadTaggedRecordFile(folder.file(QStringLiteral("none.db")), 30).isEmpty());
    QVERIFY(ReadTaggedRecordFile(folder.path(), 30).isEmpty());
    QVERIFY(messages.messages.isEmpty());
}

void TestTaggedRecordFile::readGivesMessages()
{
    test::TempDataFolder folder;
    ScriptedMessagePresenter messages;
    const QString path = folder.file(QStringLiteral("cut.db"));
    // A record cut short keeps the fields read so far, empty ones after them.
    QVERIFY(WriteAll(path, "BEGIN\n" + field("Smith") + "    "));
    // The messages come back with the records; the read shows nothing.
    TaggedReadResult details;
    // With three fields, the second prefix finds only four spaces and the third finds nothing. So
    // kFailedPrefix comes twice and both of those fields stay empty.
    const QList<TaggedRecord> records = ReadTaggedRecordFile(path, 3, &details);
    QCOMPARE(textsOf(records), (Records { { u"Smith"_s, u""_s, u""_s } }));
    QCOMPARE(details.messages, (QStringList { kFailedPrefix, kFailedPrefix }));
    QVERIFY(messages.messages.isEmpty());
}

void TestTaggedRecordFile::readFieldByField()
{
    // Two stray bytes come before BEGIN, and findBegin must pass over them. The trailing four
    // spaces are too short to be a prefix.
    const QByteArray bytes = "xxBEGIN\n" + field("ab") + field("") + "    ";
    TaggedReader reader(bytes);
    TaggedReadResult result;
    QVERIFY(reader.findBegin());
    QCOMPARE(ReadTaggedField(reader, true, result), QStringLiteral("ab"));
    // The second field is field(""), a zero length: it gives an empty text and no message.
    QCOMPARE(ReadTaggedField(reader, false, result), QString());
    QVERIFY(result.messages.isEmpty());
    // A third read meets only the four spaces. It gives an empty text and one kFailedPrefix, and
    // it leaves the reader at its end.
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
    // Written back unchanged, the file must be the original byte for byte.
    QVERIFY(WriteTaggedRecordFile(path, records, test::Presented()));
    QCOMPARE(ReadAll(path), original);
    // Once one field changes, the record is written again, and reading it back gives the kept
    // fields plus the new text.
    records.first().setText(2, QStringLiteral("new"));
    QVERIFY(WriteTaggedRecordFile(path, records, test::Presented()));
    QCOMPARE(textsOf(ReadTaggedRecordFile(path, 3)), (Records { { u"id"_s, QStringLiteral("“quoted”"), u"new"_s } }));
}

void TestTaggedRecordFile::windows1252Table()
{
    // Every byte but the two a field cannot carry survives a round trip.
    for (int b = 1; b < 256; ++b) {
        // 0x81 is skipped here, and the loop's start at 1 leaves out zero.
        if (b == 0x81)
            continue;
        const QByteArray one(1, char(b));
        QCOMPARE(EncodeWindows1252(DecodeWindows1252(one)), one);
    }
    // 0x80, 0x9f and 0xe9 lie in and above the range where Windows-1252 differs from Latin-1. They
    // decode to the euro sign, Y with diaeresis and e acute.
    QCOMPARE(DecodeWindows1252(QByteArray("\x80\x9f\xe9")), QStringLiteral("€Ÿé"));
    // A character that has no Windows-1252 byte gives -1.
    QCOMPARE(Windows1252Byte(u'ł'), -1);
}

void TestTaggedRecordFile::encodingRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stored"); // null: refused
    QTest::addColumn<QString>("unstorable");
    // € and ‰ are stored as 0x80 and 0x89, the table's bytes, not their Unicode code points cut to
    // eight bits.
    QTest::newRow("plain Windows-1252") << QStringLiteral("Zoë € ‰") << QByteArray("Zo\xeb \x80 \x89") << QString();
    // Refused text gives a null array. UnstorableCharacters lists the characters that block it: Ł
    // and ź, but not ó, which Windows-1252 has.
    QTest::newRow("plain Polish refused") << QStringLiteral("Łódź") << QByteArray() << QStringLiteral("Łź");
    QTest::newRow("plain zero refused") << QStringLiteral("a") + QChar(0) << QByteArray() << QString(QChar(0));
    QTest::newRow("plain 0x81 refused") << QStringLiteral("a\u0081") << QByteArray() << QStringLiteral("\u0081");
    QTest::newRow("rich text escapes") << QStringLiteral("{\\rtf1 Łódź \u0081}")
                                       << QByteArray("{\\rtf1 \\u321?\xf3"
                                                     "d\\u378? \\u129?}")
                                       << QString();
    // Outside the BMP, each UTF-16 surrogate is written as a signed 16-bit number. U+1F600 is
    // 0xD83D 0xDE00, that is 55357 − 65536 = −10179 and 56832 − 65536 = −8704.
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
    QVERIFY(WriteTaggedRecordFile(path, recordsOf({ { u"Lukasz"_s } }), test::Presented()));
    const QByteArray before = ReadAll(path);
    // Text with Ł makes the write fail. The file keeps the bytes of the earlier write, and one
    // message names only the blocking character.
    QVERIFY(!WriteTaggedRecordFile(path, recordsOf({ { QStringLiteral("Łukasz") } }), test::Presented()));
    QCOMPARE(ReadAll(path), before);
    QCOMPARE(messages.messageTexts(), QStringList { UnstorableTextMessage(QStringLiteral("Ł")) });
}

void TestTaggedRecordFile::damageIsCounted_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("summary");
    const QByteArray good = "BEGIN\n" + field("a") + field("b") + "END\n";
    QByteArray five;
    for (int i = 0; i < 5; ++i)
        five += good;
    QByteArray badBegin = five;
    // Index 32 × 4 + 1 = 129 is the E of the fifth BEGIN, so only that record is lost; its 32
    // bytes are the ones counted as belonging to no record. In the next row, the 44 bytes are the
    // 12 stray bytes plus the 32-byte third record passed over with them.
    badBegin[good.size() * 4 + 1] = 'X';
    QTest::newRow("a damaged BEGIN") << badBegin
                                     << QStringLiteral("Read: 4 of 5 chart entries. 32 bytes of the file belong "
                                                       "to no record read.");
    // The search for "BEGIN" looks at 20 bytes at a time: after a dozen stray
    // bytes the next "BEGIN" straddles two blocks and is passed over too.
    QTest::newRow("stray bytes") << good + good + "stray bytes!" + good
                                 << QStringLiteral("Read: 2 of 3 chart entries. 44 bytes of the file belong to "
                                                   "no record read.");
    // 32 × 4 + 12 keeps four whole records, plus the fifth's BEGIN line and six characters of its
    // first prefix. That fifth record still counts as read, in part.
    QTest::newRow("cut short") << five.left(good.size() * 4 + 12)
                               << QStringLiteral("Read: 5 of 5 chart entries. 1 of them only in part.");
    // A zero byte in a field makes its record read in part, not lost.
    QTest::newRow("zero byte") << good + "BEGIN\n" + field(QByteArray("x\0y", 3)) + field("b") + "END\n"
                               << QStringLiteral("Read: 2 of 2 chart entries. 1 of them only in part.");
}

void TestTaggedRecordFile::damageIsCounted()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, summary);
    // Both scan modes must find the same damage and give the same summary.
    for (TaggedScan scan : { TaggedScan::Full, TaggedScan::Deferred }) {
        const TaggedReadResult result = ParseTaggedRecords(bytes, 2, scan);
        QVERIFY(result.damaged);
        QCOMPARE(TaggedStoreFile::ReadSummary(result, QStringLiteral("chart entries")), summary);
    }
}

void TestTaggedRecordFile::damagedFileKeptAside()
{
    test::TempDataFolder folder;
    ScriptedMessagePresenter messages;
    // The kept-aside file name takes its timestamp suffix, from year to second, from this clock's
    // fixed time.
    ManualClock clock(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    const QString bare = QStringLiteral("SavedAppointments.txt");
    // The second prefix claims far more bytes than remain, so the record is read in part and the
    // file counts as damaged.
    const QByteArray damaged = "BEGIN\n" + field("keep") + " 999999999" + shifted("lost?");
    QVERIFY(WriteAll(folder.file(bare), damaged));

    // Kept and told when it is read, before anything is saved.
    TaggedStoreFile file(bare, 2);
    // Given test::Presented(), the load shows its one notice through the presenter, and that
    // notice names the kept copy's path.
    QList<TaggedRecord> records = file.load(test::Presented());
    QVERIFY(file.damaged());
    const QString kept = folder.file(bare + QStringLiteral(".damaged-20240506-070809"));
    QCOMPARE(file.keptAsidePath(), kept);
    QCOMPARE(ReadAll(kept), damaged);
    // The kept copy must not be readable by group or others.
    QCOMPARE(QFileInfo(kept).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY(messages.messageTexts().first().contains(kept));

    // Told once: the same file read again, the save and later ones are silent.
    messages.clear();
    // Loading the same file again, saving, and loading after the save all show nothing.
    file.load(test::Presented());
    records.append(TaggedRecord(QStringList { u"new"_s, u"x"_s }));
    QVERIFY(file.save(records, test::Presented()));
    // The save leaves the kept copy as it was, and the load after it finds the saved file sound.
    QCOMPARE(ReadAll(kept), damaged);
    file.load(test::Presented());
    QVERIFY(!file.damaged());
    QVERIFY(file.save(records, test::Presented()));
    QVERIFY(messages.messages.isEmpty());
    // Only the data file and its one kept copy are in the folder, so the saves and loads made no
    // further copies.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

// Every kind of damage is told when the file is read, once, in one message
// that names the file, says what was read, where the original is kept and
// what the next save does; the original is kept byte for byte.
void TestTaggedRecordFile::storeTellsDamageAtLoad_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("read");
    const QByteArray good = "BEGIN\n" + field("a") + field("b") + "END\n";
    QByteArray twenty;
    for (int i = 0; i < 20; ++i)
        twenty += good;
    QByteArray badBegin = twenty;
    // Index 32 × 19 + 2 is the G of the twentieth BEGIN, so 19 of 20 records are read.
    badBegin[good.size() * 19 + 2] = 'F';
    QTest::newRow("a changed byte in BEGIN") << badBegin << QStringLiteral("Read: 19 of 20 chart entries.");
    QTest::newRow("stray bytes between records")
        << good + QByteArray("stray bytes!") + good << QStringLiteral("Read: 1 of 2 chart entries.");
    QTest::newRow("a zero byte") << good + "BEGIN\n" + field(QByteArray("a\0b", 3)) + field("c") + "END\n"
                                 << QStringLiteral("Read: 2 of 2 chart entries. 1 of them only in part.");
    // The prefix "       1x0" is not a number, yet the row expects both records read.
    QTest::newRow("a length that is not a number") << good + "BEGIN\n" + "       1x0" + shifted("abcdefghij")
            + field("c") + "END\n" << QStringLiteral("Read: 2 of 2 chart entries.");
    // A negative first length loses its whole record, as it does in damagedInput.
    QTest::newRow("a negative length") << good + "BEGIN\n" + "        -3" + shifted("abc") + field("c") + "END\n"
                                       << QStringLiteral("Read: 1 of 2 chart entries.");
    QByteArray crlf = twenty.left(good.size() * 3);
    crlf.replace("\n", "\r\n");
    // For CR LF only the entry noun is checked, so the counts in the notice are not held to here.
    QTest::newRow("line ends converted to CR LF") << crlf << QStringLiteral("chart entries");
    // Sixteen records plus eleven bytes of a seventeenth, its BEGIN line and five prefix
    // characters, give 17 read with one in part.
    QTest::newRow("cut short") << twenty.left(good.size() * 16 + 11)
                               << QStringLiteral("Read: 17 of 17 chart entries. 1 of them only in part.");
}

void TestTaggedRecordFile::storeTellsDamageAtLoad()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, read);
    test::TempDataFolder folder;
    ScriptedMessagePresenter messages;
    const QString bare = QStringLiteral("SavedPatientRecords.db");
    QVERIFY(WriteAll(folder.file(bare), bytes));

    TaggedStoreFile file(bare, 2, QStringLiteral("chart entries"));
    QString notice;
    // Given a string to fill, load puts the notice there instead of showing it.
    const QList<TaggedRecord> records = file.load(&notice);
    QVERIFY(messages.messages.isEmpty()); // the caller shows it
    QVERIFY(file.damaged());
    const QString kept = file.keptAsidePath();
    QVERIFY(!kept.isEmpty());
    QCOMPARE(ReadAll(kept), bytes);
    QVERIFY2(notice.startsWith(QStringLiteral("The record file %1 is damaged.\n").arg(bare)), qPrintable(notice));
    QVERIFY2(notice.contains(read), qPrintable(notice));
    QVERIFY(notice.contains(QStringLiteral("The original is kept unchanged as %1.").arg(kept)));
    QVERIFY(notice.endsWith(QStringLiteral("The next save will write only what was read.")));

    QString again;
    // A second load of the same damaged file leaves the notice empty, because damage is told once.
    file.load(&again);
    QVERIFY(again.isEmpty());

    // The save writes what was read; the kept original stays as it was.
    QString error;
    QVERIFY2(file.save(records, &error), qPrintable(error));
    QCOMPARE(ReadAll(kept), bytes);
    // The saved file itself now parses without damage.
    QCOMPARE(ReadRecordFile(folder.file(bare), 2).damaged, false);
    file.load(&again);
    QVERIFY(again.isEmpty());
    QVERIFY(!file.damaged());
}

void TestTaggedRecordFile::zeroByteToldAtLoad()
{
    test::TempDataFolder folder;
    ScriptedMessagePresenter messages;
    const QString bare = QStringLiteral("BillingRecords.txt");
    // The nine content bytes hold a zero after "ab". The text stops there, so the save writes only
    // "ab", and the hidden bytes survive only in the kept copy.
    const QByteArray damaged = "BEGIN\n" + field(QByteArray("ab\0hidden", 9)) + "END\n";
    QVERIFY(WriteAll(folder.file(bare), damaged));
    TaggedStoreFile file(bare, 1);
    const QList<TaggedRecord> records = file.load(test::Presented());
    QCOMPARE(records.first().text(0), QStringLiteral("ab"));
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY(!file.keptAsidePath().isEmpty());
    QCOMPARE(ReadAll(file.keptAsidePath()), damaged);
    messages.clear();
    QVERIFY(file.save(records, test::Presented()));
    QCOMPARE(ReadAll(folder.file(bare)), "BEGIN\n" + field("ab") + "END\n");
    QVERIFY(messages.messages.isEmpty());
}

void TestTaggedRecordFile::unreadableFileIsNotReplaced()
{
    test::TempDataFolder folder;
    ScriptedMessagePresenter messages;
    // Something that is there but cannot be read as a file.
    const QString bare = QStringLiteral("SavedPrescriptions.txt");
    // A folder with the file's name exists there but cannot be read as a file.
    QVERIFY(QDir(folder.path()).mkdir(bare));
    TaggedStoreFile file(bare, 2, QStringLiteral("prescriptions"));
    QString notice;
    QVERIFY(file.load(&notice).isEmpty());
    QCOMPARE(notice,
        QStringLiteral("The record file SavedPrescriptions.txt cannot be read: it is a folder, not a file.\n"
                       "No prescriptions were read from it. It is left as it is, and changes to these "
                       "prescriptions cannot be saved until it can be read."));
    QVERIFY(file.damaged());
    // Unlike a damaged file, an unreadable one refuses saves, so the folder is never replaced.
    QVERIFY(file.savesRefused());
    file.load(&notice);
    QVERIFY(notice.isEmpty()); // told once
    QVERIFY(!file.save(QList<TaggedRecord> { TaggedRecord(QStringList { u"a"_s, u"b"_s }) }, test::Presented()));
    // The notice went to the string, so the refused save gives the only message shown, and it
    // names the full path.
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY(messages.messageTexts().first().contains(folder.file(bare)));
    QVERIFY(QFileInfo(folder.file(bare)).isDir());
}

void TestTaggedRecordFile::linkLoopOrEmptyFileIsTold_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("told"); // %1: where the original is kept
    const QString loop = QStringLiteral(
        "The record file SavedPrescriptions.txt cannot be read: it is a symbolic link that leads back to "
        "itself, not to a file.\nNo prescriptions were read from it. It is left as it is, and changes to these "
        "prescriptions cannot be saved until it can be read.");
    QTest::newRow("link to itself") << u"self"_s << loop;
    QTest::newRow("two links in a loop") << u"loop"_s << loop;
    const QString empty = QStringLiteral("The record file SavedPrescriptions.txt is damaged.\nRead: 0 of %2 "
                                         "prescriptions. The file is empty, but %3\nThe original is kept "
                                         "unchanged as %1.\nThe next save will write only what was read.");
    // Multi-argument arg puts the literal text "%1" back in place of %1, leaving it for the
    // kept-aside path known only after load. %2 gets the count and %3 the sentence saying where
    // the records were seen.
    QTest::newRow("empty, held records when last ended")
        << u"ended with 3"_s << empty.arg(u"%1"_s, u"3"_s, u"it held 3 prescriptions when Orvik last ended."_s);
    QTest::newRow("empty, its backup holds records")
        << u"backup with 2"_s
        << empty.arg(u"%1"_s, u"2"_s, u"its backup in the Backup folder holds 2 prescriptions."_s);
    // An empty file that held no records when last ended is simply empty: there is no notice and
    // no damage.
    QTest::newRow("empty, held none when last ended") << u"ended with 0"_s << QString();
}

// A loop of links is a file that cannot be read: told, left alone, saves
// refused. An empty file where records were expected is told as damaged;
// one where none were expected is simply empty.
void TestTaggedRecordFile::linkLoopOrEmptyFileIsTold()
{
    QFETCH(QString, kind);
    QFETCH(QString, told);
    test::TempDataFolder folder;
    ScriptedMessagePresenter messages;
    const QString bare = QStringLiteral("SavedPrescriptions.txt");
    const QString path = folder.file(bare);
    // Makes n two-field records numbered from 0.
    auto records = [](int n) {
        QList<TaggedRecord> out;
        for (int i = 0; i < n; ++i)
            out.append(TaggedRecord(QStringList { QString::number(i), u"x"_s }));
        return out;
    };
    if (kind == QLatin1String("self")) {
        // The link's relative target is its own name, so it points at itself.
        QVERIFY(QFile::link(bare, path));
    } else if (kind == QLatin1String("loop")) {
        // path links to other.txt, and other.txt links back to the store's name, forming a loop of
        // two.
        QVERIFY(QFile::link(u"other.txt"_s, path));
        QVERIFY(QFile::link(bare, folder.file(u"other.txt"_s)));
    } else if (kind.startsWith(QLatin1String("ended with"))) {
        // The last run ended with the file read (or written) whole.
        {
            // This store saves inside its own scope and is destroyed before the file is emptied,
            // so the empty file follows a store that last held that many records.
            TaggedStoreFile earlier(bare, 2, QStringLiteral("prescriptions"));
            // The count is the kind's last character, 3 or 0.
            QVERIFY(earlier.save(records(kind.back().digitValue()), test::Presented()));
        }
        QVERIFY(WriteAll(path, QByteArray()));
    } else {
        // A Backup folder next to the data file holds a file of the same name with two records.
        QVERIFY(QDir(folder.path()).mkdir(u"Backup"_s));
        QVERIFY(WriteTaggedRecordFile(folder.file(u"Backup/"_s + bare), records(2), test::Presented()));
        QVERIFY(WriteAll(path, QByteArray()));
    }

    TaggedStoreFile file(bare, 2, QStringLiteral("prescriptions"));
    QString notice;
    QVERIFY(file.load(&notice).isEmpty());
    // Rows whose expected text holds %1 get the kept-aside path filled in, and the rest compare as
    // they are.
    QCOMPARE(notice, told.contains(u"%1"_s) ? told.arg(file.keptAsidePath()) : told);
    QCOMPARE(file.damaged(), !told.isEmpty());
    const bool loop = kind == QLatin1String("self") || kind == QLatin1String("loop");
    QCOMPARE(file.savesRefused(), loop);
    file.load(&notice);
    QVERIFY(notice.isEmpty()); // told once
    // Only the loop refuses the save, and its link is still a link afterwards.
    QCOMPARE(file.save(records(1), test::Presented()), !loop);
    QCOMPARE(QFileInfo(path).isSymLink(), loop);
    if (loop) {
        QCOMPARE(messages.messageTexts(),
            QStringList { QStringLiteral("The record file %1 cannot be read, so it was not overwritten: the "
                                         "prescriptions in it would be lost.")
                              .arg(path) });
    }
}

void TestTaggedRecordFile::linkedFileKeptAsideIsItsTarget()
{
    test::TempDataFolder folder;
    QTemporaryDir elsewhere;
    ScriptedMessagePresenter messages;
    const QString bare = QStringLiteral("SavedAppointments.txt");
    const QByteArray damaged = "BEGIN\n" + field("a") + field("b") + "END\n" + "stray";
    const QString target = elsewhere.filePath(QStringLiteral("appointments.db"));
    QVERIFY(WriteAll(target, damaged));
    // The store's file is a symbolic link to a file in another temporary folder.
    QVERIFY(QFile::link(target, folder.file(bare)));

    TaggedStoreFile file(bare, 2);
    QString notice;
    QList<TaggedRecord> records = file.load(&notice);
    QVERIFY(!notice.isEmpty());
    const QString kept = file.keptAsidePath();
    // The kept copy holds the target's bytes as a plain file, not as a second link.
    QVERIFY(!QFileInfo(kept).isSymLink());
    QCOMPARE(ReadAll(kept), damaged);

    records.append(TaggedRecord(QStringList { u"c"_s, u"d"_s }));
    QString error;
    QVERIFY2(file.save(records, &error), qPrintable(error));
    // The save writes through the link, so the link stays. The target gets the read record and the
    // new one, without the stray bytes.
    QVERIFY(QFileInfo(folder.file(bare)).isSymLink());
    QCOMPARE(
        ReadAll(target), "BEGIN\n" + field("a") + field("b") + "END\n" + "BEGIN\n" + field("c") + field("d") + "END\n");
    QCOMPARE(ReadAll(kept), damaged);
}

namespace {
// A file system without hard links.
class NoHardLinks : public SystemCalls {
public:
    // While it lives, it is installed as the SystemCalls instance, so link calls made through
    // SystemCalls reach it; the destructor sets the instance back to null.
    NoHardLinks() { SystemCalls::setInstance(this); }
    ~NoHardLinks() override { SystemCalls::setInstance(nullptr); }
    // Every hard link attempt fails with EPERM.
    int link(const char *, const char *) override
    {
        errno = EPERM;
        return -1;
    }
};
} // namespace

void TestTaggedRecordFile::keptAsideByCopyWithoutHardLinks()
{
    test::TempDataFolder folder;
    ScriptedMessagePresenter messages;
    NoHardLinks noLinks;
    const QString bare = QStringLiteral("SavedClinicalRecords.db");
    // "BEGXN" loses the second record, so one of two is read. The original must still be kept
    // aside without hard links, and saves are not refused.
    const QByteArray damaged = "BEGIN\n" + field("a") + "END\n" + "BEGXN\n" + field("lost") + "END\n";
    QVERIFY(WriteAll(folder.file(bare), damaged));
    TaggedStoreFile file(bare, 1, QStringLiteral("clinical records"));
    QString notice;
    QList<TaggedRecord> records = file.load(&notice);
    QVERIFY2(notice.contains(QStringLiteral("Read: 1 of 2 clinical records.")), qPrintable(notice));
    QVERIFY(!file.keptAsidePath().isEmpty());
    QCOMPARE(ReadAll(file.keptAsidePath()), damaged);
    QVERIFY(!file.savesRefused());
    records.append(TaggedRecord(QStringList { u"b"_s }));
    QString error;
    QVERIFY2(file.save(records, &error), qPrintable(error));
    QCOMPARE(ReadAll(folder.file(bare)), "BEGIN\n" + field("a") + "END\nBEGIN\n" + field("b") + "END\n");
}

// Long fields are read from the file again when they are used or saved: a
// file another program rewrote in place meanwhile is left alone.
void TestTaggedRecordFile::fileChangedByAnotherProgramIsNotOverwritten()
{
    test::TempDataFolder folder;
    const QString bare = QStringLiteral("SavedPatientRecords.db");
    // Five thousand characters make the note a long field, which the comment above says is read
    // again from the file when it is used or saved.
    const QString note(5000, QLatin1Char('n'));
    QVERIFY(WriteTaggedRecordFile(folder.file(bare), recordsOf({ { u"1"_s, note } }), test::Presented()));
    TaggedStoreFile file(bare, 2);
    QString notice;
    QList<TaggedRecord> records = file.load(&notice);
    QVERIFY(notice.isEmpty());
    QCOMPARE(records.first().text(1), note);

    const QByteArray theirs = "BEGIN\n" + field("2") + field(QByteArray(6000, 'x')) + "END\n";
    // Truncating and rewriting the same file changes it in place instead of replacing it.
    QFile other(folder.file(bare));
    QVERIFY(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(other.write(theirs), theirs.size());
    other.close();

    records.append(TaggedRecord(QStringList { u"3"_s, u"x"_s }));
    QString error;
    // The save fails with ChangedSourceMessage for the path, and the other program's bytes stay in
    // the file.
    QVERIFY(!file.save(records, &error));
    QCOMPARE(error, ChangedSourceMessage(folder.file(bare)));
    QCOMPARE(ReadAll(folder.file(bare)), theirs);
}

// A store's save copies the bytes of records unchanged since they were read
// (a length written with leading zeros stays so) and encodes the others, in
// the list's order, whatever the list became.
void TestTaggedRecordFile::storeSaveCopiesUnchangedRecords_data()
{
    QTest::addColumn<QList<int>>("order"); // records of the file, by index
    QTest::addColumn<int>("changed"); // index into the order, -1: none
    QTest::newRow("all unchanged") << QList<int> { 0, 1, 2, 3 } << -1;
    QTest::newRow("one changed") << QList<int> { 0, 1, 2, 3 } << 1;
    QTest::newRow("long one changed") << QList<int> { 0, 1, 2, 3 } << 2;
    QTest::newRow("reordered") << QList<int> { 3, 0, 2, 1 } << -1;
    QTest::newRow("one removed") << QList<int> { 0, 2, 3 } << -1;
    QTest::newRow("one removed, one changed") << QList<int> { 0, 1, 3 } << 2;
}

void TestTaggedRecordFile::storeSaveCopiesUnchangedRecords()
{
    QFETCH(QList<int>, order);
    QFETCH(int, changed);
    test::TempDataFolder folder;
    const QString bare = QStringLiteral("SavedPatientRecords.db");
    // A long field larger than the reader's window, and short ones around it.
    const QByteArray note(300 * 1024, 'n');
    const QList<QByteArray> originals {
        "BEGIN\n" + field("1") + "0000000002" + shifted("ab") + "END\n",
        "BEGIN\n" + field("2") + field("Ada") + "END\n",
        "BEGIN\n" + field("3") + field(note) + "END\n",
        "BEGIN\n" + field("4") + field(QByteArray(300, 's')) + "END\n",
    };
    QVERIFY(WriteAll(folder.file(bare), originals.join()));
    TaggedStoreFile file(bare, 2);
    QString notice;
    const QList<TaggedRecord> read = file.load(&notice);
    QVERIFY2(notice.isEmpty(), qPrintable(notice));
    QCOMPARE(read.size(), 4);

    QList<TaggedRecord> records;
    QByteArray expected;
    for (int i = 0; i < order.size(); ++i) {
        TaggedRecord record = read.at(order.at(i));
        if (i == changed) {
            record.setText(0, QStringLiteral("changed"));
            // A changed record is encoded field by field. Its second field is ASCII here, so
            // toLatin1 gives the same bytes as the Windows-1252 encoding.
            expected += "BEGIN\n" + field("changed") + field(record.text(1).toLatin1()) + "END\n";
        } else {
            // Unchanged records must come out exactly as read, whatever position they now hold.
            expected += originals.at(order.at(i));
        }
        records.append(record);
    }
    QString error;
    QVERIFY2(file.save(records, &error), qPrintable(error));
    QCOMPARE(ReadAll(folder.file(bare)), expected);
    // The records saved still read from the file they came from.
    QCOMPARE(records.first().text(1), read.at(order.first()).text(1));
    // A reload with a null notice pointer gives back the list that was saved.
    QCOMPARE(textsOf(file.load(nullptr)), textsOf(records));
}

// A record read from a file shares its field table with its copies until
// one of them changes: the others keep what was read.
void TestTaggedRecordFile::readRecordChangesAlone()
{
    test::TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("r.db"));
    const QByteArray note(5000, 'n');
    const QByteArray original = "BEGIN\n" + field("7") + field(note) + field("") + field("Ada") + "END\n";
    QVERIFY(WriteAll(path, original));
    const QList<TaggedRecord> read = ReadTaggedRecordFile(path, 4);
    QCOMPARE(read.size(), 1);
    const QStringList texts { u"7"_s, QString::fromLatin1(note), u""_s, u"Ada"_s };
    QCOMPARE(read.first().texts(), texts);

    // The copy shares the original's fields until setText changes it, and resize(5) then adds an
    // empty fifth field.
    TaggedRecord copy = read.first();
    QCOMPARE(copy.texts(), texts);
    copy.setText(3, QStringLiteral("Bea"));
    copy.resize(5);
    QCOMPARE(copy.texts(), (QStringList { u"7"_s, QString::fromLatin1(note), u""_s, u"Bea"_s, u""_s }));
    // The copy's edits leave the original's texts and field comparisons unchanged.
    QCOMPARE(read.first().texts(), texts);
    QVERIFY(read.first().fieldEquals(1, QString::fromLatin1(note)));
    QVERIFY(!read.first().fieldEquals(3, QStringLiteral("Bea")));

    // Written back: the unchanged record as it was, the copy field by field
    // with its long field still read from the file.
    QVERIFY(WriteTaggedRecordFile(path, QList<TaggedRecord> { read.first(), copy }, test::Presented()));
    // The unchanged record is written as its original bytes, and the copy as five fields with the
    // last one empty.
    QCOMPARE(ReadAll(path),
        original + "BEGIN\n" + field("7") + field(note) + field("") + field("Bea") + field("") + "END\n");
}

namespace {
// A record type derived from TaggedRecord, used to show that loadInto fills a list of a derived
// kind.
class NamedRecord : public TaggedRecord {
public:
    explicit NamedRecord(TaggedRecord &&record)
        : TaggedRecord(std::move(record))
    {
        // After taking over the base record, resize(2) sets its field count to two.
        resize(2);
    }
};
} // namespace

// A store reads straight into its own list of its own kind of record; an
// unreadable file leaves the list empty.
void TestTaggedRecordFile::loadIntoAStoreList()
{
    test::TempDataFolder folder;
    const QString bare = QStringLiteral("SavedAppointments.txt");
    QVERIFY(WriteAll(folder.file(bare),
        "BEGIN\n" + field("1") + field("Ada") + "END\n" + "BEGIN\n" + field("2") + field("Bea") + "END\n"));
    TaggedStoreFile file(bare, 2);
    QList<NamedRecord> records;
    QString notice;
    file.loadInto(records, &notice);
    QVERIFY2(notice.isEmpty(), qPrintable(notice));
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(1).texts(), (QStringList { u"2"_s, u"Bea"_s }));
    // A second load replaces the list's contents instead of appending, so it still holds two
    // records.
    file.loadInto(records, &notice);
    QCOMPARE(records.size(), 2);

    QVERIFY(QFile::remove(folder.file(bare)));
    QVERIFY(QDir(folder.path()).mkdir(bare));
    // With a folder in place of the file, the list is emptied and the notice says the file cannot
    // be read.
    file.loadInto(records, &notice);
    QVERIFY(records.isEmpty());
    QVERIFY(notice.contains(QStringLiteral("cannot be read")));
}

void TestTaggedRecordFile::numberSource_data()
{
    QTest::addColumn<quint32>("counter");
    QTest::addColumn<quint32>("number");
    // In these rows, counters below 100000000 come back unchanged. 100000000 gives 1 and
    // 4294967295 gives 4194967296, each 99999999 less than its counter.
    QTest::newRow("short uptime") << 123456u << 123456u;
    QTest::newRow("just below") << 99999999u << 99999999u;
    QTest::newRow("limit") << 100000000u << 1u;
    QTest::newRow("long uptime") << 4294967295u << 4194967296u;
}

void TestTaggedRecordFile::numberSource()
{
    QFETCH(quint32, counter);
    QFETCH(quint32, number);
    // Issued numbers are remembered across calls, so each test first forgets them.
    NumberSource::ForgetIssued();
    // The manual clock supplies the counter that NextNumber works from, and an empty predicate
    // marks no number as used.
    ManualClock clock(QDateTime::currentDateTime(), counter);
    QCOMPARE(NumberSource::FromCounter(counter), number);
    QCOMPARE(NumberSource::NextNumber({}), number);
}

void TestTaggedRecordFile::numberSourceSkipsUsed()
{
    NumberSource::ForgetIssued();
    ManualClock clock(QDateTime::currentDateTime(), 500);
    const auto used = [](quint32 n) { return n == 500 || n == 501; };
    // 500 and 501 are marked used, so the first free number is 502.
    QCOMPARE(NumberSource::NextNumber(used), 502u);
    // The same millisecond again: the number just given out is not repeated.
    QCOMPARE(NumberSource::NextNumber(used), 503u);
    // A counter of 0 gives 1.
    clock.setCounter(0);
    QCOMPARE(NumberSource::NextNumber({}), 1u);
}

// Inputs the fuzzer once found troublesome: each must parse, and what it
// gives must write and read back unchanged.
void TestTaggedRecordFile::fuzzRegressions()
{
    // Reads every file in the source tree's fuzz-regressions folder, and an empty folder fails the
    // test so it cannot pass with nothing checked.
    const QDir dir(test::SourceDir() + QStringLiteral("/tests/storage/fuzz-regressions"));
    const QStringList names = dir.entryList(QDir::Files);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names) {
        const QByteArray bytes = ReadAll(dir.filePath(name));
        // Each input is parsed as records of 1, 11 and 30 fields.
        for (int fields : { 1, 11, 30 }) {
            const TaggedReadResult first = ParseTaggedRecords(bytes, fields);
            QByteArray again;
            // Encoding whatever was read must succeed, and parsing the result must give the same
            // texts with no damage.
            QVERIFY2(EncodeTaggedRecords(first.records, &again, nullptr), qPrintable(name));
            const TaggedReadResult second = ParseTaggedRecords(again, fields);
            QCOMPARE(textsOf(second.records), textsOf(first.records));
            QVERIFY(!second.damaged);
        }
    }
}

// Expands to a main that runs every test slot without a GUI application.
QTEST_GUILESS_MAIN(TestTaggedRecordFile)
#include "test_tagged_record_file.moc"
