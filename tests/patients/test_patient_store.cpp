/*
 * Tests PatientStore, which keeps chart entries as 30-field records and clinical records as
 * 11-field records in two tagged record files in the data folder. Each test starts in init() with
 * a fresh temporary folder, a scripted message presenter, a manual clock whose counter supplies
 * new patient identifiers, no remembered issued numbers, and a reset store. Tests call AddPatient,
 * AddChartEntry, SelectChartEntry, UpdateChartEntry and the delete calls, then compare memory, the
 * bytes on disk, and the messages and beeps the presenter recorded. Failure tests replace
 * SystemCalls or kill a forked child mid-save to show that both files change together or not at
 * all.
 */
#include "DyingCalls.h"
#include "FailingOpen.h"
#include "TestSupport.h"

#include "patients/EntryDateTime.h"
#include "patients/PatientStore.h"
#include "platform/Clock.h"
#include "storage/NumberSource.h"
#include "storage/SafeSave.h"
#include "storage/SystemCalls.h"
#include "storage/TaggedRecordFile.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvane;
using namespace Qt::StringLiterals;
using corvane::test::ReadAll;
using corvane::test::WriteAll;

namespace {
// Every open fails: a data folder that cannot be written.
PatientIdentity person(const QString &last, const QString &first)
{
    // Every identity differs only in its names: birth date, two-line CRLF address and telephone
    // are fixed. Tests therefore tell patients apart by name and by the identifier the store
    // assigns.
    PatientIdentity p;
    p.lastName = last;
    p.firstName = first;
    p.dob = QStringLiteral("01/02/1970");
    p.address = QStringLiteral("1 Main St\r\nSpringfield");
    p.telephone = QStringLiteral("555-0100");
    return p;
}

// Reads a file straight from the data folder path with the given number of fields per record,
// bypassing the store, so tests see exactly what was written.
QList<TaggedRecord> readFile(const char *bareName, int fields)
{
    return ReadTaggedRecordFile(GetDataFilePath(QLatin1String(bareName)), fields);
}
} // namespace

class TestPatientStore : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void parseEntryDateTime_data();
    void parseEntryDateTime();
    void formatEntryTexts();
    void newPatientId_data();
    void newPatientId();
    void identifiersStayUniqueAcrossRestarts();
    void addPatientBuildsBothRecords();
    void listPatientsOncePerName();
    void chartEntriesInTimeOrder_data();
    void chartEntriesInTimeOrder();
    void the200thEntryIsNotListed();
    void updateMovesEntryAndClinicalToTheEnd();
    void updateWithoutSelectionBeeps();
    void updateKeepsOtherPatientsEntryAtSameTime();
    void deleteChartEntryKeepsClinical();
    void deletePatientRemovesEveryEntry();
    void failedSavesShowTheirMessages();
    void unstorableNameIsRefused();
    void damagedStoreIsKeptAside();
    void patientsSharingANameListApart();
    void failingClinicalFileChangesNothing_data();
    void failingClinicalFileChangesNothing();
    void killedAddLoadsAsOnePair_data();
    void killedAddLoadsAsOnePair();

private:
    // patients_ lives as long as the test object, which serves every slot. init() therefore calls
    // Reset on it instead of relying on construction.
    PatientStore &store() { return patients_; }
    PatientStore patients_; // the store the test hands to its screens
    // These three are created in init() and deleted in cleanup(), so each test function gets its
    // own instances.
    test::TempDataFolder *folder_ = nullptr;
    ScriptedMessagePresenter *messages_ = nullptr;
    ManualClock *clock_ = nullptr;
};

void TestPatientStore::init()
{
    folder_ = new test::TempDataFolder;
    messages_ = new ScriptedMessagePresenter;
    // The counter passed here, 123456, is the identifier a first added patient receives, as
    // newPatientId and listPatientsOncePerName expect.
    clock_ = new ManualClock(QDateTime(QDate(2014, 3, 4), QTime(14, 5, 33)), 123456);
    // Forgetting the issued numbers makes each test begin like a new run, without identifiers
    // remembered from earlier tests.
    NumberSource::ForgetIssued();
    store().Reset();
}

void TestPatientStore::cleanup()
{
    // Deleted in the reverse order of creation.
    delete clock_;
    delete messages_;
    delete folder_;
}

void TestPatientStore::parseEntryDateTime_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("numbers");
    // "2:05:33 PM" becomes hour 14. The texts are the weekday, the month name, the day with its
    // leading zero, and the year.
    QTest::newRow("afternoon") << "Tuesday, March 04, 2014"
                               << "2:05:33 PM" << QStringList { u"Tuesday"_s, u"March"_s, u"04"_s, u"2014"_s }
                               << QList<int> { 2014, 3, 4, 14, 5, 33 };
    // 12 AM maps to hour 0.
    QTest::newRow("half past midnight") << "Sunday, January 05, 2014"
                                        << "12:30:00 AM"
                                        << QStringList { u"Sunday"_s, u"January"_s, u"05"_s, u"2014"_s }
                                        << QList<int> { 2014, 1, 5, 0, 30, 0 };
    // 12 PM stays hour 12.
    QTest::newRow("noon stays 12") << "Sunday, January 05, 2014"
                                   << "12:00:01 PM" << QStringList { u"Sunday"_s, u"January"_s, u"05"_s, u"2014"_s }
                                   << QList<int> { 2014, 1, 5, 12, 0, 1 };
    // An unknown month name keeps its text but gives month 0, while the other five numbers still
    // parse.
    QTest::newRow("unknown month") << "Friday, Brumaire 01, 1799"
                                   << "9:00:00 AM" << QStringList { u"Friday"_s, u"Brumaire"_s, u"01"_s, u"1799"_s }
                                   << QList<int> { 1799, 0, 1, 9, 0, 0 };
    // A date without commas gives empty texts and zero for all six numbers, the time's included,
    // even though the time itself is well formed.
    QTest::newRow("no comma") << "03/04/2014"
                              << "2:05:33 PM" << QStringList { u""_s, u""_s, u""_s, u""_s }
                              << QList<int> { 0, 0, 0, 0, 0, 0 };
}

void TestPatientStore::parseEntryDateTime()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, numbers);
    const EntryDateTime e = ParseEntryDateTime(date, time);
    QCOMPARE((QStringList { e.weekdayText, e.monthText, e.dayText, e.yearText }), texts);
    QCOMPARE((QList<int> { e.year, e.month, e.day, e.hour, e.minute, e.second }), numbers);
}

void TestPatientStore::formatEntryTexts()
{
    // These are the inverses of the parser: the hour has no leading zero, and hour 0 prints as 12
    // with AM.
    QCOMPARE(FormatEntryDate(QDate(2014, 3, 4)), QStringLiteral("Tuesday, March 04, 2014"));
    QCOMPARE(FormatEntryTime(QTime(14, 5, 33)), QStringLiteral("2:05:33 PM"));
    QCOMPARE(FormatEntryTime(QTime(0, 30, 0)), QStringLiteral("12:30:00 AM"));
}

void TestPatientStore::newPatientId_data()
{
    QTest::addColumn<quint32>("counter");
    QTest::addColumn<QString>("id");
    // Below some size the counter is the identifier unchanged. Larger counters map differently:
    // 100000005 gives "6" and 2000000000 gives "1900000001".
    QTest::newRow("system up for minutes") << 123456u << "123456";
    QTest::newRow("up for over a day") << 100000005u << "6";
    QTest::newRow("up for weeks") << 2000000000u << "1900000001";
}

void TestPatientStore::newPatientId()
{
    QFETCH(quint32, counter);
    QFETCH(QString, id);
    clock_->setCounter(counter);
    QVERIFY(store().AddPatient(
        person(u"Doe"_s, u"Jane"_s), u"Tuesday, March 04, 2014"_s, u"2:05:33 PM"_s, test::Presented()));
    // The chart entry and its clinical record carry the same identifier.
    QCOMPARE(store().Patients().first().id(), id);
    QCOMPARE(store().Clinicals().first().id(), id);
}

void TestPatientStore::identifiersStayUniqueAcrossRestarts()
{
    // The first patient and the chart entry added to them both belong to identifier 777.
    clock_->setCounter(777);
    QVERIFY(store().AddPatient(
        person(u"Doe"_s, u"Jane"_s), u"Tuesday, March 04, 2014"_s, u"2:05:33 PM"_s, test::Presented()));
    QVERIFY(store().AddChartEntry(u"Wednesday, March 05, 2014"_s, u"9:00:00 AM"_s, test::Presented()));
    // A new boot: the counter repeats and nothing remembers this run.
    NumberSource::ForgetIssued();
    store().Reset();
    store().ReloadPatientStore(test::Presented());
    QVERIFY(store().AddPatient(
        person(u"Roe"_s, u"Rick"_s), u"Thursday, March 06, 2014"_s, u"9:00:00 AM"_s, test::Presented()));
    // After the restart the counter again gives 777, which the loaded records already use. The new
    // patient gets 778, so identifiers already on disk are not issued twice.
    QCOMPARE(store().Patients().last().id(), QStringLiteral("778"));

    // Deleting the new patient leaves the first one's chart whole.
    QVERIFY(store().SelectChartEntry(2));
    QVERIFY(store().DeletePatient(QStringLiteral("778"), test::Presented()));
    // The first patient's two entries and single clinical record remain.
    QCOMPARE(store().Patients().size(), 2);
    QCOMPARE(store().Clinicals().size(), 1);
    QCOMPARE(store().Patients().first().id(), QStringLiteral("777"));
}

void TestPatientStore::addPatientBuildsBothRecords()
{
    // The template holds a Latin-1 byte for é and a CRLF. Both come back in the SOAP note as café
    // with the CRLF kept.
    QVERIFY(WriteAll(folder_->file(u"DefaultSoapNote.txt"_s), "Subjective: caf\xe9\r\n"));
    // A value set on Current() before the add is written into the new record's Reserved19 field.
    store().Current().patientReserved19 = QStringLiteral("r19");
    QVERIFY(store().AddPatient(
        person(u"Doe"_s, u"Jane"_s), u"Tuesday, March 04, 2014"_s, u"2:05:33 PM"_s, test::Presented()));

    // 30 and 11 are the field counts of a chart entry and of a clinical record.
    const QList<TaggedRecord> entries = readFile(kPatientFileName, 30);
    const QList<TaggedRecord> clinicals = readFile(kClinicalFileName, 11);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(clinicals.size(), 1);
    const TaggedRecord &e = entries.first();
    QCOMPARE(e.text(PatientRecord::LastName), QStringLiteral("Doe"));
    QCOMPARE(e.text(PatientRecord::Address), QStringLiteral("1 Main St\r\nSpringfield"));
    QCOMPARE(e.text(PatientRecord::Date), QStringLiteral("Tuesday, March 04, 2014"));
    QCOMPARE(e.text(PatientRecord::SoapNote), QStringLiteral("Subjective: café\r\n"));
    // No progress template exists in the folder, so that note is empty.
    QCOMPARE(e.text(PatientRecord::ProgressNote), QString()); // template missing
    // The scratchpad has no template and receives fixed placeholder text.
    QCOMPARE(e.text(PatientRecord::ScratchpadNote), QStringLiteral("Data not yet entered."));
    QCOMPARE(e.text(PatientRecord::Reserved19), QStringLiteral("r19"));
    // Fields 21 to 29 of a new entry are written empty.
    for (int i = 21; i < 30; ++i)
        QCOMPARE(e.text(i), QString());
    const TaggedRecord &c = clinicals.first();
    QCOMPARE(c.text(ClinicalRecord::Id), e.text(PatientRecord::Id));
    QCOMPARE(c.text(ClinicalRecord::FirstName), QStringLiteral("Jane"));
    QCOMPARE(c.text(ClinicalRecord::Reserved6), QStringLiteral("Current Medications"));
    QCOMPARE(c.text(ClinicalRecord::Photo), QString());
    // A successful add shows no message.
    QVERIFY(messages_->messages.isEmpty());
}

void TestPatientStore::listPatientsOncePerName()
{
    // No patient shown yet: a chart entry would belong to nobody.
    QVERIFY(!store().AddChartEntry(u"Monday, March 03, 2014"_s, u"8:00:00 AM"_s, test::Presented()));
    // The refused chart entry produces a beep and no message.
    QCOMPARE(messages_->beeps, 1);
    QVERIFY(store().AddPatient(
        person(u"Doe"_s, u"Jane"_s), u"Tuesday, March 04, 2014"_s, u"2:05:33 PM"_s, test::Presented()));
    // Once a patient has been added, AddChartEntry attaches to them without any SelectChartEntry
    // call.
    QVERIFY(store().AddChartEntry(u"Monday, March 03, 2014"_s, u"8:00:00 AM"_s, test::Presented()));
    // The counter moves on by 5 before the second patient is added.
    clock_->advance(5);
    QVERIFY(store().AddPatient(
        person(u"Doe"_s, u"John"_s), u"Friday, March 07, 2014"_s, u"1:00:00 PM"_s, test::Presented()));
    // One row per patient: the first patient's two entries give a single row.
    const QList<QStringList> rows = store().ListPatients();
    QCOMPARE(rows.size(), 2);
    // Row columns are last name, first name, weekday, month, day, year, time, identifier, birth
    // date, address, an empty column, telephone and full date text. The row carries the entry
    // written by AddPatient, not the chart entry added after it with an earlier date.
    QCOMPARE(rows.first(),
        (QStringList { u"Doe"_s, u"Jane"_s, u"Tuesday"_s, u"March"_s, u"04"_s, u"2014"_s, u"2:05:33 PM"_s, u"123456"_s,
            u"01/02/1970"_s, u"1 Main St\r\nSpringfield"_s, u""_s, u"555-0100"_s, u"Tuesday, March 04, 2014"_s }));
    QCOMPARE(rows.at(1).at(1), QStringLiteral("John"));
}

void TestPatientStore::chartEntriesInTimeOrder_data()
{
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<QStringList>("times");
    QTest::addColumn<QList<int>>("order"); // indexes into the added entries
    // 12:30 AM is hour 0, so it lists before 11 AM on the same day even though "12" compares
    // larger as text.
    QTest::newRow("midnight half hour before morning")
        << QStringList { u"Tuesday, March 04, 2014"_s, u"Tuesday, March 04, 2014"_s }
        << QStringList { u"11:00:00 AM"_s, u"12:30:00 AM"_s } << QList<int> { 1, 0 };
    // The year is compared first, so the earlier year lists first even though its month is later.
    QTest::newRow("by year before month")
        << QStringList { u"Wednesday, January 01, 2014"_s, u"Friday, March 01, 2013"_s }
        << QStringList { u"9:00:00 AM"_s, u"9:00:00 AM"_s } << QList<int> { 1, 0 };
    // The earlier day's entry 2 comes first. The two entries at the same moment keep their
    // insertion order, 0 then 1.
    QTest::newRow("same moment keeps list order")
        << QStringList { u"Tuesday, March 04, 2014"_s, u"Tuesday, March 04, 2014"_s, u"Monday, March 03, 2014"_s }
        << QStringList { u"1:00:00 PM"_s, u"1:00:00 PM"_s, u"1:00:00 PM"_s } << QList<int> { 2, 0, 1 };
}

void TestPatientStore::chartEntriesInTimeOrder()
{
    QFETCH(QStringList, dates);
    QFETCH(QStringList, times);
    QFETCH(QList<int>, order);
    // The first date and time go to AddPatient; the rest become chart entries of that patient.
    QVERIFY(store().AddPatient(person(u"Doe"_s, u"Jane"_s), dates.at(0), times.at(0), test::Presented()));
    for (int i = 1; i < dates.size(); ++i)
        QVERIFY(store().AddChartEntry(dates.at(i), times.at(i), test::Presented()));
    QStringList expected;
    for (int i : order)
        expected.append(ChartEntryText(dates.at(i), times.at(i)));
    // ListChartEntries takes the first name, then the last name.
    QCOMPARE(store().ListChartEntries(u"Jane"_s, u"Doe"_s), expected);

    // The entry text's two parts find the record again.
    QString datePart;
    QString timePart;
    // SplitChartEntryText cuts the listed text back into its date and time at the tab.
    QVERIFY(SplitChartEntryText(expected.first(), &datePart, &timePart));
    // The tab sits right after the date, and the whole text is the time's length plus 41. For
    // example, "12:30:00 AM" gives 11 + 41 = 52 characters, whatever the date's length.
    QCOMPARE(expected.first().indexOf(QLatin1Char('\t')), dates.at(order.first()).size());
    QCOMPARE(expected.first().size(), 40 + times.at(order.first()).size() + 1);
    // FindChartEntryInText returns an index into Patients() for the record with that date and
    // time.
    const int found = store().FindChartEntryInText(datePart, timePart);
    QCOMPARE(store().Patients().at(found).time(), times.at(order.first()));
}

void TestPatientStore::the200thEntryIsNotListed()
{
    // The entries are built directly in memory through MutablePatients; no file is involved.
    QList<PatientRecord> &entries = store().MutablePatients();
    for (int i = 0; i < 200; ++i) {
        PatientRecord r;
        r.setText(PatientRecord::Id, u"9"_s);
        r.setText(PatientRecord::LastName, u"Doe"_s);
        r.setText(PatientRecord::FirstName, u"Jane"_s);
        // Added latest first, so the one left out is the earliest.
        r.setText(PatientRecord::Date, FormatEntryDate(QDate(2014, 1, 1).addDays(200 - i)));
        r.setText(PatientRecord::Time, u"9:00:00 AM"_s);
        entries.append(r);
    }
    int older = 0;
    // older receives the number of entries left out of the list.
    const QStringList listed = store().ListChartEntries(u"Jane"_s, u"Doe"_s, &older);
    // 200 entries give 199 listed and 1 counted as older.
    QCOMPARE(listed.size(), 199);
    QCOMPARE(older, 1);
    // The earliest entry, one day past the base, is the one dropped. The list starts with the next
    // one, so entries list earliest first and the limit cuts at the early end.
    QVERIFY(!listed.contains(ChartEntryText(FormatEntryDate(QDate(2014, 1, 1).addDays(1)), u"9:00:00 AM"_s)));
    QVERIFY(listed.first().startsWith(FormatEntryDate(QDate(2014, 1, 1).addDays(2))));
}

void TestPatientStore::updateMovesEntryAndClinicalToTheEnd()
{
    // A store written by another tool, with texts in the reserved fields.
    QList<TaggedRecord> entries;
    QList<TaggedRecord> clinicals;
    // Each identifier gets a Monday and a Tuesday entry, timed 10:01 or 10:02 by its digit, plus
    // one clinical record holding a photo.
    for (const char *id : { "1", "2" }) {
        for (const char *date : { "Monday, March 03, 2014", "Tuesday, March 04, 2014" }) {
            TaggedRecord e(30);
            e.setText(PatientRecord::Id, QLatin1String(id));
            e.setText(PatientRecord::LastName, QStringLiteral("Last%1").arg(QLatin1String(id)));
            e.setText(PatientRecord::FirstName, u"First"_s);
            e.setText(PatientRecord::Date, QLatin1String(date));
            e.setText(PatientRecord::Time, QStringLiteral("10:0%1:00 AM").arg(QLatin1String(id)));
            // Fields 19 to 29 are filled with "x19" to "x29" so the test can see which reserved
            // texts an update keeps.
            for (int i = 19; i < 30; ++i)
                e.setText(i, QStringLiteral("x%1").arg(i));
            entries.append(e);
        }
        TaggedRecord c(11);
        c.setText(ClinicalRecord::Id, QLatin1String(id));
        c.setText(ClinicalRecord::Photo, u"{\\rtf1 photo}"_s);
        clinicals.append(c);
    }
    // Both files are written with WriteTaggedRecordFile and then loaded, not built through the
    // store.
    QVERIFY(WriteTaggedRecordFile(folder_->file(QLatin1String(kPatientFileName)), entries, test::Presented()));
    QVERIFY(WriteTaggedRecordFile(folder_->file(QLatin1String(kClinicalFileName)), clinicals, test::Presented()));
    store().ReloadPatientStore(test::Presented());
    QVERIFY(store().SelectChartEntry(0));
    // Reserved texts load into memory: entry 1, the first identifier's Tuesday entry, holds "x25".
    QCOMPARE(store().Patients().at(1).text(25), QStringLiteral("x25"));

    ChartEntryEdit edit;
    // The first entry listed for Last1 is its Monday 10:01 entry, which is the one being edited.
    edit.selectedEntryText = store().ListChartEntries(u"First"_s, u"Last1"_s).first();
    edit.identity = person(u"Renamed"_s, u"First"_s);
    edit.date = u"Monday, March 03, 2014"_s;
    edit.time = u"11:00:00 AM"_s; // the time changed on screen
    // shownNote decides which clinical field receives the editor's rich text, here the mental
    // status note.
    edit.shownNote = NoteType::MentalStatusExam;
    edit.editorRichText = u"{\\rtf1 calm}"_s;
    const UpdateResult result = store().UpdateChartEntry(edit, test::Presented());
    QVERIFY(result.saved);
    QCOMPARE(result.resultText, QStringLiteral("Record Saved."));

    // There are still four entries, and the edited one is now last.
    const QList<TaggedRecord> onDisk = readFile(kPatientFileName, 30);
    QCOMPARE(onDisk.size(), 4);
    const TaggedRecord &last = onDisk.last();
    QCOMPARE(last.text(PatientRecord::LastName), QStringLiteral("Renamed"));
    QCOMPARE(last.text(PatientRecord::Time), QStringLiteral("11:00:00 AM"));
    // Field 19 of the rewritten entry is kept, while fields 21 to 29 are cleared.
    QCOMPARE(last.text(19), QStringLiteral("x19"));
    for (int i = 21; i < 30; ++i)
        QCOMPARE(last.text(i), QString());
    // The patient's other entry keeps its identity and reserved texts.
    QCOMPARE(onDisk.first().text(PatientRecord::LastName), QStringLiteral("Last1"));
    QCOMPARE(onDisk.first().text(25), QStringLiteral("x25"));
    const QList<TaggedRecord> clinicalsOnDisk = readFile(kClinicalFileName, 11);
    QCOMPARE(clinicalsOnDisk.last().text(ClinicalRecord::Id), QStringLiteral("1"));
    // The stored note is the editor text with " \n" appended.
    QCOMPARE(clinicalsOnDisk.last().text(ClinicalRecord::MentalStatusNote), QStringLiteral("{\\rtf1 calm} \n"));
    // The clinical record moves to the end with its photo kept.
    QCOMPARE(clinicalsOnDisk.last().text(ClinicalRecord::Photo), QStringLiteral("{\\rtf1 photo}"));
    // chartIndex follows the entry to its new index 3, and the record is no longer marked unsaved.
    QCOMPARE(store().Current().chartIndex, 3);
    QVERIFY(!store().Current().unsavedChanges);
}

void TestPatientStore::updateWithoutSelectionBeeps()
{
    QVERIFY(store().AddPatient(
        person(u"Doe"_s, u"Jane"_s), u"Tuesday, March 04, 2014"_s, u"2:05:33 PM"_s, test::Presented()));
    // The file bytes are captured so the test can prove no refused update rewrote the file.
    const QByteArray before = ReadAll(folder_->file(QLatin1String(kPatientFileName)));
    // The three selections are empty, text without a tab, and a well-formed entry text matching no
    // record. Each one is refused with attempted false.
    for (const QString &selected :
        { QString(), QStringLiteral("no tab here"), ChartEntryText(u"Friday, March 07, 2014"_s, u"1:00:00 PM"_s) }) {
        ChartEntryEdit edit;
        edit.selectedEntryText = selected;
        QVERIFY(!store().UpdateChartEntry(edit, test::Presented()).attempted);
    }
    // One beep per refusal, and the file is byte-for-byte the same.
    QCOMPARE(messages_->beeps, 3);
    QCOMPARE(ReadAll(folder_->file(QLatin1String(kPatientFileName))), before);
}

void TestPatientStore::updateKeepsOtherPatientsEntryAtSameTime()
{
    // Both patients get identical date and time texts.
    QVERIFY(store().AddPatient(
        person(u"Roe"_s, u"Rick"_s), u"Tuesday, March 04, 2014"_s, u"2:05:33 PM"_s, test::Presented()));
    clock_->advance(3);
    QVERIFY(store().AddPatient(
        person(u"Doe"_s, u"Jane"_s), u"Tuesday, March 04, 2014"_s, u"2:05:33 PM"_s, test::Presented()));
    ChartEntryEdit edit;
    edit.selectedEntryText = store().ListChartEntries(u"Jane"_s, u"Doe"_s).first();
    edit.identity = person(u"Doe"_s, u"Jane"_s);
    edit.date = u"Tuesday, March 04, 2014"_s;
    edit.time = u"2:05:33 PM"_s;
    edit.editorRichText = u"{\\rtf1 s}"_s;
    // The update must touch only the second patient's entry, even though another entry has the
    // same date and time.
    QVERIFY(store().UpdateChartEntry(edit, test::Presented()).saved);
    QCOMPARE(store().Patients().size(), 2);
    // The edited entry moves to the end, and the other patient's entry stays first.
    QCOMPARE(store().Patients().first().firstName(), QStringLiteral("Rick"));
    QCOMPARE(store().Patients().last().firstName(), QStringLiteral("Jane"));
}

void TestPatientStore::deleteChartEntryKeepsClinical()
{
    QVERIFY(store().AddPatient(
        person(u"Doe"_s, u"Jane"_s), u"Tuesday, March 04, 2014"_s, u"2:05:33 PM"_s, test::Presented()));
    // Nothing current yet: nothing to ask about or delete.
    QCOMPARE(store().DeleteChartEntryQuestion(), QString());
    QVERIFY(!store().DeleteChartEntry(test::Presented()));
    // Selecting entry 0 makes it current, which both the question and the delete need.
    QVERIFY(store().SelectChartEntry(0));
    QCOMPARE(store().DeleteChartEntryQuestion(),
        QStringLiteral("Are you sure you want to the chart record for Jane Doe on Tuesday, "
                       "March 04, 2014 at 2:05:33 PM?"));
    // Building the question deletes nothing.
    QCOMPARE(store().Patients().size(), 1);
    // The store asks nothing itself: the screen asks before deleting.
    QVERIFY(store().DeleteChartEntry(test::Presented()));
    QVERIFY(messages_->questions.isEmpty());
    // The patient file is left with no entries while the clinical record stays.
    QVERIFY(readFile(kPatientFileName, 30).isEmpty());
    QCOMPARE(readFile(kClinicalFileName, 11).size(), 1);
    // After the delete no chart entry is current.
    QCOMPARE(store().Current().chartIndex, -1);
}

void TestPatientStore::deletePatientRemovesEveryEntry()
{
    QVERIFY(store().AddPatient(
        person(u"Doe"_s, u"Jane"_s), u"Tuesday, March 04, 2014"_s, u"2:05:33 PM"_s, test::Presented()));
    QVERIFY(store().AddChartEntry(u"Wednesday, March 05, 2014"_s, u"9:00:00 AM"_s, test::Presented()));
    clock_->advance(9);
    QVERIFY(store().AddPatient(
        person(u"Roe"_s, u"Rick"_s), u"Thursday, March 06, 2014"_s, u"9:00:00 AM"_s, test::Presented()));
    // One entry of Jane renamed by an update, and a second clinical record
    // with her identifier.
    QList<PatientRecord> &entries = store().MutablePatients();
    // Entry 1 is the first patient's chart entry, renamed. DeletePatient still removes it, because
    // deletion goes by identifier rather than by name.
    entries[1].setText(PatientRecord::LastName, u"Smith"_s);
    ClinicalRecord extra = store().Clinicals().first();
    // A duplicate of the first clinical record makes the clinicals first patient, second patient,
    // first patient.
    store().MutableClinicals().append(extra);
    // The state is saved and reloaded so the delete works on loaded records.
    QVERIFY(store().SavePatientStore(test::Presented()));
    store().ReloadPatientStore(test::Presented());

    QVERIFY(store().SelectChartEntry(0));
    // The question names the patient of the selected entry.
    QCOMPARE(store().DeletePatientQuestion(),
        QStringLiteral("Are you sure you want to delete all of the chart records for Jane Doe?"));
    QVERIFY(store().DeletePatient(u"123456"_s, test::Presented()));
    QVERIFY(messages_->questions.isEmpty());
    QCOMPARE(store().Patients().size(), 1);
    QCOMPARE(store().Patients().first().firstName(), QStringLiteral("Rick"));
    // One of the two clinicals for 123456 goes. FindClinicalById returning 1, after the other
    // patient at 0, shows the earlier one was removed.
    QCOMPARE(store().Clinicals().size(), 2); // exactly one of Jane's two went
    QCOMPARE(store().FindClinicalById(u"123456"_s), 1);
    // No clinical record is current after the delete.
    QCOMPARE(store().Current().clinicalIndex, -1);
}

void TestPatientStore::failedSavesShowTheirMessages()
{
    QVERIFY(store().AddPatient(
        person(u"Doe"_s, u"Jane"_s), u"Tuesday, March 04, 2014"_s, u"2:05:33 PM"_s, test::Presented()));
    QVERIFY(store().SelectChartEntry(0));
    const QByteArray entries = ReadAll(folder_->file(QLatin1String(kPatientFileName)));
    const QByteArray clinicals = ReadAll(folder_->file(QLatin1String(kClinicalFileName)));
    // The expected open-error text for the patient file path. Every failure below reports this
    // same text first.
    const QString cannotOpen = CannotOpenMessage(EACCES, GetDataFilePath(QLatin1String(kPatientFileName)));
    // Every open fails from here to the end of the test.
    test::FailingOpen noOpen;

    messages_->clear();
    QVERIFY(!store().AddPatient(
        person(u"Roe"_s, u"Rick"_s), u"Friday, March 07, 2014"_s, u"1:00:00 PM"_s, test::Presented()));
    // Two messages appear: the open error, then the operation's own message.
    QCOMPARE(messages_->messageTexts(), (QStringList { cannotOpen, QStringLiteral("Error in adding new patient.") }));
    messages_->clear();
    QVERIFY(!store().AddChartEntry(u"Friday, March 07, 2014"_s, u"2:00:00 PM"_s, test::Presented()));
    QCOMPARE(
        messages_->messageTexts(), (QStringList { cannotOpen, QStringLiteral("Error in creating new chart entry.") }));

    // Reloading and selecting again gives the update a selected entry taken from the stored state.
    store().ReloadPatientStore(test::Presented());
    QVERIFY(store().SelectChartEntry(0));
    messages_->clear();
    ChartEntryEdit edit;
    edit.selectedEntryText = store().ListChartEntries(u"Jane"_s, u"Doe"_s).first();
    edit.identity = person(u"Doe"_s, u"Jane"_s);
    edit.date = u"Tuesday, March 04, 2014"_s;
    edit.time = u"2:05:33 PM"_s;
    const UpdateResult result = store().UpdateChartEntry(edit, test::Presented());
    QVERIFY(!result.saved);
    QCOMPARE(result.resultText, QStringLiteral("Record Not Saved."));
    // The failed update leaves the current selection at index 0.
    QVERIFY(store().Current().unsavedChanges); // the edit is still only on the screen
    QCOMPARE(store().Current().chartIndex, 0);
    QCOMPARE(messages_->messageTexts(), (QStringList { cannotOpen, QStringLiteral("Error in updating record.") }));

    // What the store has to tell comes back to the caller; it shows nothing.
    messages_->clear();
    // With a UserMessages passed in, texts collect there instead of going to the presenter. Only
    // the open error arrives, with no operation message.
    UserMessages told;
    QVERIFY(!store().DeleteChartEntry(&told));
    QVERIFY(messages_->messages.isEmpty());
    QCOMPARE(told.texts, QStringList { cannotOpen });
    store().ReloadPatientStore(test::Presented());
    QVERIFY(store().SelectChartEntry(0));
    messages_->clear();
    // This message ends with the patient's name and no full stop.
    QVERIFY(!store().DeletePatient(store().Current().id, test::Presented()));
    QCOMPARE(messages_->messageTexts(),
        (QStringList { cannotOpen, QStringLiteral("Error in deleting chart records for Jane Doe") }));

    // None of the failed operations changed either file.
    QCOMPARE(ReadAll(folder_->file(QLatin1String(kPatientFileName))), entries);
    QCOMPARE(ReadAll(folder_->file(QLatin1String(kClinicalFileName))), clinicals);
}

void TestPatientStore::unstorableNameIsRefused()
{
    // The last name contains characters the store cannot write.
    QVERIFY(!store().AddPatient(
        person(QStringLiteral("Wałęsa"), u"Lech"_s), u"Tuesday, March 04, 2014"_s, u"2:05:33 PM"_s, test::Presented()));
    // The message lists the unstorable characters in the order they appear.
    QCOMPARE(messages_->messageTexts(), QStringList { UnstorableTextMessage(QStringLiteral("łę")) });
    QVERIFY(store().Patients().isEmpty());
    // The refused add never even creates the patient file.
    QVERIFY(!QFileInfo::exists(folder_->file(QLatin1String(kPatientFileName))));
}

void TestPatientStore::damagedStoreIsKeptAside()
{
    QVERIFY(store().AddPatient(
        person(u"Doe"_s, u"Jane"_s), u"Tuesday, March 04, 2014"_s, u"2:05:33 PM"_s, test::Presented()));
    QVERIFY(store().SelectChartEntry(0));
    QVERIFY(store().AddChartEntry(u"Wednesday, March 05, 2014"_s, u"9:00:00 AM"_s, test::Presented()));
    // The last 200 bytes of a file holding two entries are cut off.
    QByteArray bytes = ReadAll(folder_->file(QLatin1String(kPatientFileName)));
    bytes.chop(200); // a file cut short, as by a crash of an older writer
    QVERIFY(WriteAll(folder_->file(QLatin1String(kPatientFileName)), bytes));

    // Told when the store is read, in one message naming the file.
    messages_->clear();
    store().ReloadPatientStore(test::Presented());
    // Reading the damaged file produces exactly one message.
    QCOMPARE(messages_->messages.size(), 1);
    // keptAsidePath() is where the damaged copy went, and it holds the cut bytes exactly.
    const QString kept = store().patientFile().keptAsidePath();
    QCOMPARE(ReadAll(kept), bytes);
    const QString notice = messages_->messageTexts().first();
    // The notice counts both entries as read, one of them only in part.
    QVERIFY2(notice.startsWith(QStringLiteral("The record file SavedPatientRecords.db is damaged.\nRead: 2 of 2 "
                                              "chart entries. 1 of them only in part.\n")),
        qPrintable(notice));
    QVERIFY(notice.contains(kept));

    // Read again, saved, and read again: nothing more is told.
    messages_->clear();
    // A second read of the same state reports nothing more.
    store().ReloadPatientStore(test::Presented());
    QVERIFY(store().SelectChartEntry(0));
    QVERIFY(store().AddChartEntry(u"Thursday, March 06, 2014"_s, u"9:00:00 AM"_s, test::Presented()));
    QVERIFY(messages_->messages.isEmpty());
    QCOMPARE(ReadAll(kept), bytes);
    // The two recovered entries plus the new one. The kept copy is still unchanged.
    QCOMPARE(store().Patients().size(), 3);
}

void TestPatientStore::patientsSharingANameListApart()
{
    QVERIFY(store().AddPatient(
        person(u"Lee"_s, u"Ann"_s), u"Tuesday, March 04, 2014"_s, u"2:05:33 PM"_s, test::Presented()));
    // The first patient's identifier is taken before the second add replaces Current().
    const QString first = store().Current().id;
    QVERIFY(store().AddChartEntry(u"Monday, March 10, 2014"_s, u"11:00:00 AM"_s, test::Presented()));
    clock_->advance(9);
    QVERIFY(store().AddPatient(
        person(u"Lee"_s, u"Ann"_s), u"Friday, March 07, 2014"_s, u"3:30:00 PM"_s, test::Presented()));
    const QString second = store().Current().id;
    QVERIFY(first != second);
    const QList<QStringList> rows = store().ListPatients();
    QCOMPARE(rows.size(), 2);
    // Column 7 holds the identifier, which is all that tells the two rows apart.
    QCOMPARE(rows.at(0).at(7), first);
    QCOMPARE(rows.at(1).at(7), second);
    // ListChartEntriesOf selects by identifier, so each patient gets only their own entries, in
    // time order.
    QCOMPARE(store().ListChartEntriesOf(first),
        (QStringList { ChartEntryText(u"Tuesday, March 04, 2014"_s, u"2:05:33 PM"_s),
            ChartEntryText(u"Monday, March 10, 2014"_s, u"11:00:00 AM"_s) }));
    QCOMPARE(store().ListChartEntriesOf(second),
        QStringList { ChartEntryText(u"Friday, March 07, 2014"_s, u"3:30:00 PM"_s) });
}

namespace {
// Fails one kind of call, only where it touches the clinical file.
class ClinicalFileFails : public SystemCalls {
public:
    // Installs itself as the SystemCalls instance. The destructor removes it, so the failure lasts
    // exactly for the object's scope.
    explicit ClinicalFileFails(const QString &call)
        : call_(call)
    {
        SystemCalls::setInstance(this);
    }
    ~ClinicalFileFails() override { SystemCalls::setInstance(nullptr); }
    // Only an open of a path containing the clinical file name fails, with EIO, and only when
    // call_ is "open".
    int open(const char *path, int flags, mode_t mode) override
    {
        return fails("open", path) ? -1 : SystemCalls::open(path, flags, mode);
    }
    // write gets no path, so every write since construction is counted. Only the second fails,
    // with ENOSPC; later writes pass again.
    ssize_t write(int fd, const void *bytes, size_t count) override
    {
        // The clinical file is written second.
        if (call_ == QLatin1String("write") && ++writes_ == 2) {
            errno = ENOSPC;
            return -1;
        }
        return SystemCalls::write(fd, bytes, count);
    }
    // rename is judged by its destination path.
    int rename(const char *from, const char *to) override
    {
        return fails("rename", to) ? -1 : SystemCalls::rename(from, to);
    }

private:
    bool fails(const char *call, const char *path)
    {
        // errno is set before reporting failure, so the caller sees EIO as the reason.
        if (call_ != QLatin1String(call) || !QByteArray(path).contains(kClinicalFileName))
            return false;
        errno = EIO;
        return true;
    }
    QString call_;
    int writes_ = 0;
};
} // namespace

void TestPatientStore::failingClinicalFileChangesNothing_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("clinical file cannot be created") << "open";
    QTest::newRow("clinical file cannot be written") << "write";
    QTest::newRow("clinical file cannot replace the old one") << "rename";
}

// The patient file and the clinical file are one change: when the clinical
// file fails, the patient file stays as it was, and so does memory, so a
// retry adds once.
void TestPatientStore::failingClinicalFileChangesNothing()
{
    QFETCH(QString, call);
    // A first successful add gives both files content to compare against.
    QVERIFY(store().AddPatient(
        person(u"Doe"_s, u"Jane"_s), u"Tuesday, March 04, 2014"_s, u"2:05:33 PM"_s, test::Presented()));
    const QByteArray entries = ReadAll(folder_->file(QLatin1String(kPatientFileName)));
    const QByteArray clinicals = ReadAll(folder_->file(QLatin1String(kClinicalFileName)));
    {
        // The scope limits the failure to this one add.
        ClinicalFileFails failing(call);
        QVERIFY(!store().AddPatient(
            person(u"Roe"_s, u"Rick"_s), u"Friday, March 07, 2014"_s, u"1:00:00 PM"_s, test::Presented()));
        QCOMPARE(ReadAll(folder_->file(QLatin1String(kPatientFileName))), entries);
        QCOMPARE(ReadAll(folder_->file(QLatin1String(kClinicalFileName))), clinicals);
        QCOMPARE(store().Patients().size(), 1);
        QCOMPARE(store().Clinicals().size(), 1);
        // Memory and Current() still describe the first patient.
        QCOMPARE(store().Current().identity.lastName, QStringLiteral("Doe"));
    }
    // Only the two record files remain, hidden files included, so the failed save left no side
    // files behind.
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    // Outside the scope the same add succeeds, and each file then holds exactly 2 records.
    QVERIFY(store().AddPatient(
        person(u"Roe"_s, u"Rick"_s), u"Friday, March 07, 2014"_s, u"1:00:00 PM"_s, test::Presented()));
    QCOMPARE(readFile(kPatientFileName, PatientRecord::FieldCount).size(), 2);
    QCOMPARE(readFile(kClinicalFileName, ClinicalRecord::FieldCount).size(), 2);
}

void TestPatientStore::killedAddLoadsAsOnePair_data()
{
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<int>("ordinal");
    // DyingCalls ends the process at the ordinal-th call of the named kind: link, rename or
    // unlink.
    QTest::newRow("before the second link") << QByteArray("link") << 2;
    QTest::newRow("before the first rename") << QByteArray("rename") << 1;
    QTest::newRow("before the second rename") << QByteArray("rename") << 2;
    QTest::newRow("before the journal is removed") << QByteArray("unlink") << 1;
}

// A patient added by a process killed in the middle of its save: after the
// next start the store reads chart entries and clinical records that
// belong together, the patient whole or not at all.
void TestPatientStore::killedAddLoadsAsOnePair()
{
    QFETCH(QByteArray, call);
    QFETCH(int, ordinal);
    QVERIFY(store().AddPatient(
        person(u"Doe"_s, u"Jane"_s), u"Tuesday, March 04, 2014"_s, u"2:05:33 PM"_s, test::Presented()));
    // The killed save runs in a forked child holding a copy of the store. The parent checks the
    // files afterwards.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The failure is armed only in the child.
        test::DyingCalls dying(call.constData(), ordinal);
        store().AddPatient(person(u"Roe"_s, u"Rick"_s), u"Friday, March 07, 2014"_s, u"1:00:00 PM"_s, nullptr);
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // The child must end with kDied. If the add finished, _exit(0) would give 0 and the test
    // fails.
    QCOMPARE(WEXITSTATUS(status), test::DyingCalls::kDied);

    // FinishInterruptedSaves reports nothing here, and RemoveLeftoverSaveFiles clears what is
    // left. Both run before the reload, as they would at startup.
    QCOMPARE(FinishInterruptedSaves(folder_->path()), QStringList());
    RemoveLeftoverSaveFiles(folder_->path());
    messages_->clear();
    store().ReloadPatientStore(test::Presented());
    // A reload after recovery shows no message.
    QVERIFY(messages_->messages.isEmpty());
    const int patients = int(store().Patients().size());
    QVERIFY(patients == 1 || patients == 2);
    // The clinical count always matches the entry count, and every entry finds its clinical
    // record.
    QCOMPARE(store().Clinicals().size(), patients);
    for (const PatientRecord &entry : store().Patients())
        QVERIFY(store().FindClinicalById(entry.id()) >= 0);
    // Once a file was replaced, the change is finished; before, dropped.
    QCOMPARE(patients, call == "link" || (call == "rename" && ordinal == 1) ? 1 : 2);
}

// The store tests need no widgets, so no GUI application is created.
QTEST_GUILESS_MAIN(TestPatientStore)
#include "test_patient_store.moc"
