// The mental status exam window on the real patient record screen: its
// lists, the report it writes into the note editor and the chart's mental
// status exam note, and its life with the screen.
#include "TestSupport.h"

#include "patients/CMentalStatusExam.h"
#include "patients/COverView.h"
#include "patients/MentalStatusReport.h"
#include "patients/PatientScreenServices.h"
#include "patients/PatientStore.h"
#include "platform/Clock.h"
#include "richtext/CRichEditCtrl.h"
#include "richtext/CRulerRichEditCtrl.h"
#include "storage/NumberSource.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

using namespace corvane;

namespace {
// Builds the editor text expected when every list and comment is empty: the title, then for each
// section its heading, its unremarkable sentence and a blank line. The last section also ends in
// "\n\n", so callers compare trimmed text.
QString unremarkableReport()
{
    QString text = MentalStatusTitle();
    for (const MentalStatusSection &s : MentalStatusSections())
        text += QString::fromLatin1(s.heading) + QString::fromLatin1(s.unremarkable) + QStringLiteral("\n\n");
    return text;
}

// Whether the text at the first place it occurs is bold.
int boldAt(const QTextDocument &doc, const QString &text)
{
    // Returns -1 when the text is not in the document, so a missing heading fails differently from
    // one that is present but not bold.
    const QTextCursor found = doc.find(text);
    if (found.isNull())
        return -1;
    // QTextCursor needs a non-const document; this cursor only reads formats and never edits.
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    // The cursor's charFormat is the format of the character just before its position, so the
    // position goes one past the match start to read the match's own first character.
    c.setPosition(found.selectionStart() + 1);
    // Any weight at or above bold counts as bold.
    return c.charFormat().fontWeight() >= QFont::Bold ? 1 : 0;
}
} // namespace

// Each test gets a fresh data folder, patient, main window and record screen from init, and
// cleanup tears them down again.
class TestMentalStatusExam : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void sectionsAndChoices();
    void paragraphs_data();
    void paragraphs();
    void createMseOpensTheWindow();
    void allEmptyGivesUnremarkableReport();
    void choiceAndCommentInTheReport();
    void thoughtContentKeepsTwoBlanks();
    void reportReplacesThePreviousOne();
    void becomesTheExamNoteWhateverTypeIsChecked();
    void closesWithTheScreen();
    void fitsTheScreen();

private:
    CMentalStatusExam *openExam();
    QString editorText() const;

    PatientStore patients_; // the store the test hands to its screens
    // patients_ is declared before screens_, so the store is built before the screens object that
    // is constructed from it.
    PatientScreens screens_ { patients_ };
    // The pointers below are created in init and deleted in cleanup.
    test::TempDataFolder *data_ = nullptr;
    ScriptedMessagePresenter *messages_ = nullptr;
    ManualClock *clock_ = nullptr;
    QMainWindow *mainWindow_ = nullptr;
    COverView *screen_ = nullptr;
};

// Seeds the note templates and dictionary files into a temporary data folder, wires the screen
// services, opens the record screen in a shown main window, then adds a patient and shows that
// patient's chart entry.
void TestMentalStatusExam::init()
{
    data_ = new test::TempDataFolder;
    for (const char *name :
        { "DefaultSoapNote.txt", "DefaultMentalStatusExamNote.txt", "EDXDIC.DIC", "EDXMYAUX1DIC.TXT" })
        QVERIFY(data_->seedFromDefaults(QString::fromLatin1(name)));
    messages_ = new ScriptedMessagePresenter;
    clock_ = new ManualClock;
    NumberSource::ForgetIssued();
    patients_.Reset();
    PatientScreenServices &s = screens_.services();
    // Resets the services to defaults so no hook set by an earlier test survives, then installs
    // the two hooks these tests need.
    s = PatientScreenServices();
    // The create button on the screen reaches the exam window through this hook, which opens the
    // exam on the screen it is given.
    s.openMentalStatusExam = [](QWidget *screen) { CMentalStatusExam::Open(qobject_cast<COverView *>(screen)); };
    // Timed info messages are dropped so no popup appears during a test.
    s.showTimedInfo = [](const QString &) {};
    // Tells the screens the services changed, before any screen is opened.
    screens_.notifyChanged();
    mainWindow_ = new QMainWindow;
    mainWindow_->show();
    screen_ = COverView::Open(screens_, mainWindow_);
    QVERIFY(QTest::qWaitForWindowExposed(screen_));
    PatientIdentity who;
    who.firstName = QStringLiteral("Ada");
    who.lastName = QStringLiteral("Moss");
    // Adds the patient with fixed date and time strings; ShowChartEntry below uses the id, date
    // and time the store reports as current.
    QVERIFY(patients_.AddPatient(
        who, QStringLiteral("Tuesday, March 04, 2014"), QStringLiteral("2:05:33 PM"), test::Presented()));
    const CurrentPatient &cur = patients_.Current();
    QVERIFY(screen_->ShowChartEntry(cur.id, cur.date, cur.time));
}

// Undoes init in the reverse order of creation.
void TestMentalStatusExam::cleanup()
{
    // Clears the unsaved flag first, so deleting the screen does not ask the save question, which
    // no scripted answer would meet.
    patients_.Current().unsavedChanges = false;
    // closesWithTheScreen sets screen_ to null after the screen closes; deleting null does
    // nothing.
    delete screen_;
    delete mainWindow_;
    screens_.services() = PatientScreenServices();
    patients_.Reset();
    delete clock_;
    delete messages_;
    delete data_;
}

// Checks the third note type, which enables the create button, and clicks it. Returns null if the
// button stays disabled, so callers fail on QVERIFY instead of clicking a dead button. Each click
// makes another window, so it returns the last exam child found.
CMentalStatusExam *TestMentalStatusExam::openExam()
{
    screen_->findChild<QRadioButton *>(QStringLiteral("noteType3"))->click();
    auto *create = screen_->findChild<QToolButton *>(QStringLiteral("createMseButton"));
    if (!create->isEnabled())
        return nullptr;
    create->click();
    const QList<CMentalStatusExam *> exams = screen_->findChildren<CMentalStatusExam *>();
    return exams.isEmpty() ? nullptr : exams.last();
}

QString TestMentalStatusExam::editorText() const
{
    // Reports land in the rich edit control inside the screen's note editor; this reads it as
    // plain text.
    return screen_->noteEditor()->GetRichEditCtrl().toPlainText();
}

void TestMentalStatusExam::sectionsAndChoices()
{
    const std::vector<MentalStatusSection> &sections = MentalStatusSections();
    // Section 7's sentence start ends in two spaces, which the report keeps before the chosen
    // word.
    QCOMPARE(int(sections.size()), 12);
    QCOMPARE(QString::fromLatin1(sections.at(7).sentenceStart), QStringLiteral("The patient's thought content is  "));
    CMentalStatusExam *exam = openExam();
    QVERIFY(exam);
    QCOMPARE(exam->windowTitle(), QStringLiteral(" Mental Status Exam"));
    // Every list starts empty; the second says "negative" and lists
    // "sarcastic" once.
    for (int i = 0; i < 12; ++i) {
        // Index 0 is an empty item, so a new window has nothing chosen, and lists that cannot be
        // edited only take their listed values.
        QCOMPARE(exam->ChoiceList(i)->currentIndex(), 0);
        QCOMPARE(exam->ChoiceList(i)->itemText(0), QString());
        QVERIFY(!exam->ChoiceList(i)->isEditable());
    }
    QStringList attitude;
    // Starts at 1 to skip the empty first item.
    for (int i = 1; i < exam->ChoiceList(1)->count(); ++i)
        attitude << exam->ChoiceList(1)->itemText(i);
    QCOMPARE(attitude,
        (QStringList { QStringLiteral("cooperative"), QStringLiteral("sociable"), QStringLiteral("reserved"),
            QStringLiteral("belligerent"), QStringLiteral("negative"), QStringLiteral("sarcastic"),
            QStringLiteral("confident"), QStringLiteral("suspicious") }));
    // The empty item plus three choices.
    QCOMPARE(exam->ChoiceList(10)->count(), 4);
    // The captions name their lists for assistive technology.
    for (QLabel *label : exam->findChildren<QLabel *>())
        QVERIFY2(label->buddy(), qPrintable(label->text()));
}

// Rows pick a section by index. An empty choice gives "unremarkable", a comment follows
// "Additionally, " even with no choice, section 7 keeps its double space and section 8 uses "is
// characterized by" in place of "is".
void TestMentalStatusExam::paragraphs_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("paragraph");
    QTest::newRow("empty") << 0 << QString() << QString()
                           << QStringLiteral("The patient's appearance is unremarkable.\n\n");
    QTest::newRow("tidy with comment") << 0 << QStringLiteral("tidy") << QStringLiteral("wears glasses")
                                       << QStringLiteral(
                                              "The patient's appearance is tidy. Additionally, wears glasses.\n\n");
    QTest::newRow("comment only") << 4 << QString() << QStringLiteral("tearful at times")
                                  << QStringLiteral(
                                         "The patient's mood is unremarkable. Additionally, tearful at times.\n\n");
    QTest::newRow("anxious") << 7 << QStringLiteral("anxious") << QString()
                             << QStringLiteral("The patient's thought content is  anxious.\n\n");
    QTest::newRow("sensorium") << 8 << QStringLiteral("impaired orientation") << QString()
                               << QStringLiteral(
                                      "The patient's sensorium is characterized by impaired orientation.\n\n");
    QTest::newRow("judgment empty") << 11 << QString() << QString()
                                    << QStringLiteral("The patient's judgment is unremarkable.\n\n");
}

void TestMentalStatusExam::paragraphs()
{
    QFETCH(int, section);
    QFETCH(QString, choice);
    QFETCH(QString, comment);
    QFETCH(QString, paragraph);
    // The cast is needed because the sections are a std::vector indexed by size_t.
    QCOMPARE(MentalStatusParagraph(MentalStatusSections().at(size_t(section)), choice, comment), paragraph);
}

void TestMentalStatusExam::createMseOpensTheWindow()
{
    auto *create = screen_->findChild<QToolButton *>(QStringLiteral("createMseButton"));
    // With the first note type checked, the button is disabled.
    QVERIFY(!create->isEnabled()); // SOAP note checked
    CMentalStatusExam *first = openExam();
    QVERIFY(first);
    QTRY_VERIFY(first->isVisible());
    // A second click opens a second window instead of raising the first.
    create->click(); // another window each time
    QCOMPARE(screen_->findChildren<CMentalStatusExam *>().size(), 2);
}

void TestMentalStatusExam::allEmptyGivesUnremarkableReport()
{
    CMentalStatusExam *exam = openExam();
    QVERIFY(exam);
    exam->findChild<QPushButton *>(QStringLiteral("generateReportButton"))->click();
    // The untrimmed startsWith shows nothing is written before the report; the trimmed comparison
    // then shows nothing extra follows it.
    QVERIFY(editorText().startsWith(unremarkableReport().trimmed()));
    QCOMPARE(editorText().trimmed(), unremarkableReport().trimmed());
    const QTextDocument &doc = *screen_->noteEditor()->GetRichEditCtrl().document();
    // The title and section headings are bold and the sentences are not.
    QCOMPARE(boldAt(doc, QStringLiteral("PATIENT'S MENTAL STATUS EXAM")), 1);
    QCOMPARE(boldAt(doc, QStringLiteral("THOUGHT PROCESSES: CONTENT")), 1);
    QCOMPARE(boldAt(doc, QStringLiteral("The patient's insight is unremarkable.")), 0);
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    // One past the match start, for the same reason as in boldAt.
    c.setPosition(doc.find(QStringLiteral("JUDGMENT")).selectionStart() + 1);
    // Headings carry a set font family and a 10 point size.
    QCOMPARE(c.charFormat().font().family(), QStringLiteral("Trebuchet MS"));
    QCOMPARE(c.charFormat().font().pointSizeF(), 10.0);
}

void TestMentalStatusExam::choiceAndCommentInTheReport()
{
    CMentalStatusExam *exam = openExam();
    QVERIFY(exam);
    // On a combo box that cannot be edited, setCurrentText selects the item with that text.
    exam->ChoiceList(0)->setCurrentText(QStringLiteral("tidy"));
    exam->CommentField(0)->setText(QStringLiteral("wears glasses"));
    // Calls the report method directly; the button in allEmptyGivesUnremarkableReport reaches the
    // same report.
    exam->GenerateMentalStatusReport();
    // Each heading sits on its own line, followed by its paragraph and a blank line before the
    // next heading.
    QVERIFY(editorText().contains(
        QStringLiteral("APPEARANCE\nThe patient's appearance is tidy. Additionally, wears glasses.\n\nATTITUDE\n")));
    QVERIFY(editorText().contains(QStringLiteral("The patient's attitude is unremarkable.")));
}

void TestMentalStatusExam::thoughtContentKeepsTwoBlanks()
{
    CMentalStatusExam *exam = openExam();
    QVERIFY(exam);
    // Item 5 of list 7 is "anxious"; the comparison below pins that position.
    exam->ChoiceList(7)->setCurrentIndex(5);
    QCOMPARE(exam->ChoiceList(7)->currentText(), QStringLiteral("anxious"));
    exam->GenerateMentalStatusReport();
    QVERIFY(editorText().contains(QStringLiteral("The patient's thought content is  anxious.")));
    // The same report is also stored as the current patient's mental status exam note.
    QVERIFY(patients_.Current()
                .note(NoteType::MentalStatusExam)
                .contains(QStringLiteral("The patient's thought content is  anxious.")));
}

void TestMentalStatusExam::reportReplacesThePreviousOne()
{
    CMentalStatusExam *exam = openExam();
    QVERIFY(exam);
    // Text typed into the editor before any report is made.
    QTest::keyClicks(&screen_->noteEditor()->GetRichEditCtrl(), QStringLiteral("typed before"));
    exam->ChoiceList(10)->setCurrentText(QStringLiteral("poor"));
    exam->GenerateMentalStatusReport();
    QVERIFY(editorText().contains(QStringLiteral("The patient's insight is poor.")));
    // The choices keep their values; a second report replaces the first.
    QCOMPARE(exam->ChoiceList(10)->currentText(), QStringLiteral("poor"));
    exam->ChoiceList(10)->setCurrentText(QStringLiteral("good"));
    exam->GenerateMentalStatusReport();
    // The second report replaces the whole editor content, so both the typed text and the first
    // report are gone and the title appears once.
    QVERIFY(!editorText().contains(QStringLiteral("typed before")));
    QVERIFY(!editorText().contains(QStringLiteral("poor")));
    QCOMPARE(editorText().count(QStringLiteral("PATIENT'S MENTAL STATUS EXAM")), 1);
    QVERIFY(editorText().contains(QStringLiteral("The patient's insight is good.")));
    // Generating a report leaves the exam window open.
    QVERIFY(exam->isVisible());
}

void TestMentalStatusExam::becomesTheExamNoteWhateverTypeIsChecked()
{
    CMentalStatusExam *exam = openExam();
    QVERIFY(exam);
    // Back to the SOAP note: the window stays, and its report still becomes
    // the mental status exam note.
    screen_->findChild<QRadioButton *>(QStringLiteral("noteType1"))->click();
    // Switching note types with nothing changed asks no question.
    QVERIFY(messages_->questionTexts().isEmpty());
    // Snapshot of the clinical file, to show that generating a report does not write it.
    const QByteArray filesBefore = test::ReadAll(data_->file(QString::fromLatin1(kClinicalFileName)));
    exam->ChoiceList(4)->setCurrentText(QStringLiteral("calm"));
    exam->GenerateMentalStatusReport();
    const QString note = patients_.Current().note(NoteType::MentalStatusExam);
    // The note is stored as RTF text ending in "} \n".
    QVERIFY(note.startsWith(QStringLiteral("{\\rtf")));
    QVERIFY(note.endsWith(QStringLiteral("} \n")));
    QVERIFY(note.contains(QStringLiteral("The patient's mood is calm.")));
    QVERIFY(screen_->hasUnsavedChanges());
    QVERIFY(patients_.Current().unsavedChanges);
    // Nothing is saved until an update.
    QCOMPARE(test::ReadAll(data_->file(QString::fromLatin1(kClinicalFileName))), filesBefore);
    // The next switch asks about it.
    messages_->answerNext(Answer::No);
    screen_->findChild<QRadioButton *>(QStringLiteral("noteType2"))->click();
    QCOMPARE(messages_->questionTexts(), QStringList { QStringLiteral("Save any changes made to your records?") });
}

// Two open exam windows both go away when their screen closes.
void TestMentalStatusExam::closesWithTheScreen()
{
    QPointer<CMentalStatusExam> exam = openExam();
    QVERIFY(exam);
    QPointer<CMentalStatusExam> second = openExam();
    // The report makes unsaved changes, so closing the screen asks the save question, answered No.
    exam->GenerateMentalStatusReport();
    messages_->answerNext(Answer::No);
    QVERIFY(screen_->close());
    // QTRY polls the event loop, so a deletion posted there has time to run.
    QTRY_VERIFY(exam.isNull());
    QVERIFY(second.isNull());
    // The closed screen must not be deleted again in cleanup.
    screen_ = nullptr;
}

// After adjustSize the window must fit 1280 by 690. Long text is then put into section 9 so an
// optional screenshot shows a full window.
void TestMentalStatusExam::fitsTheScreen()
{
    CMentalStatusExam *exam = openExam();
    QVERIFY(exam);
    QVERIFY(QTest::qWaitForWindowExposed(exam));
    exam->adjustSize();
    QVERIFY2(exam->height() <= 690, qPrintable(QString::number(exam->height())));
    QVERIFY2(exam->width() <= 1280, qPrintable(QString::number(exam->width())));
    exam->ChoiceList(9)->setCurrentText(QStringLiteral("impaired grasp of general information"));
    exam->CommentField(9)->setText(QStringLiteral("could not name the current president"));
    // Without this environment variable no image is written.
    const QString shot = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
    if (!shot.isEmpty())
        exam->grab().save(shot + QStringLiteral("/mental_status_exam.png"));
}

QTEST_MAIN(TestMentalStatusExam)
#include "test_mental_status_exam.moc"
