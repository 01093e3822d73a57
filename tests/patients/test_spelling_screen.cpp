// The spelling check of the patient record screen on the real window, the
// real Hunspell dictionaries and the word lists of the data folder; a fake
// engine where a case needs one (more suggestions than the menu holds, an
// engine that fails).
#include "FakeSpellingLibrary.h"
#include "TestSupport.h"

#include "patients/COverView.h"
#include "patients/PatientScreenServices.h"
#include "patients/PatientStore.h"
#include "patients/SpellingScreen.h"
#include "platform/spelling/SpellingSession.h"
#include "richtext/CRichEditCtrl.h"
#include "richtext/CRulerRichEditCtrl.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {
// The main dictionary and the personal word list by file name; init copies both into a fresh
// temporary data folder before each test, and single tests then remove or rewrite them.
const QString kMain = u"EDXDIC.DIC"_s;
const QString kPersonal = u"EDXMYAUX1DIC.TXT"_s;

// The runs of the note marked as the check marks them (red, dotted), and
// the runs that are red or underlined in any way.
QStringList RunsWhere(const QTextDocument *doc, const std::function<bool(const QTextCharFormat &)> &test)
{
    // Each run is one string, and touching fragments that pass the test are joined, so a word
    // whose format Qt holds in two fragments (say "Te" at 0 and "h" at 2) still comes out as
    // "Teh".
    QStringList runs;
    // Starting at -1 keeps a first fragment at position 0 from being joined to anything.
    int lastEnd = -1;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!test(f.charFormat()))
                continue;
            // A fragment joins the last run only when it starts exactly where that run ended. A
            // failing fragment in between, or the one-position break between blocks, leaves a gap,
            // so runs on different lines stay apart.
            if (f.position() == lastEnd && !runs.isEmpty())
                runs.last() += f.text();
            else
                runs.append(f.text());
            lastEnd = f.position() + f.length();
        }
    }
    return runs;
}

QStringList MarkedWords(const QTextDocument *doc)
{
    // The check's mark is a dotted underline in pure red (255, 0, 0). The hand-given red of
    // clearingRemovesEveryMark (200, 0, 0) and single underlines do not match, so they are not
    // counted as marks.
    return RunsWhere(doc, [](const QTextCharFormat &f) {
        return f.underlineStyle() == QTextCharFormat::DotLine && f.foreground().color() == QColor(255, 0, 0);
    });
}

QStringList RedOrUnderlined(const QTextDocument *doc)
{
    return RunsWhere(doc, [](const QTextCharFormat &f) {
        // Any underline style counts, and so does an explicit foreground brush in any colour but
        // black. Text with no foreground property of its own counts as plain.
        return f.underlineStyle() != QTextCharFormat::NoUnderline
            || (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().color() != QColor(0, 0, 0));
    });
}

QStringList ActionTexts(const QMenu *menu)
{
    QStringList texts;
    // Separators are written as "---" so that an expected list can show where the separator sits
    // among the entries.
    for (QAction *a : menu->actions())
        texts.append(a->isSeparator() ? u"---"_s : a->text());
    return texts;
}

// Gives the first action whose text matches exactly, so a suggestion must be spelt and cased as
// the menu shows it. When none matches it gives nullptr.
QAction *ActionNamed(const QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// The screen's parts without the screen, for an engine of the test's own.
struct BareScreen {
    // Every part below is created with the window as parent, so destroying the window when the
    // struct goes out of scope deletes them all with it.
    QWidget window;
    QCheckBox *check = new QCheckBox(u"Check Spelling"_s, &window);
    QLabel *status = new QLabel(&window);
    CRichEditCtrl *editor = new CRichEditCtrl(&window);
    QCheckBox *show = new QCheckBox(u"Show Personal Dictionary"_s, &window);
    QGroupBox *area = new QGroupBox(u" Personal Dictionary "_s, &window);
    // Stays null until the constructor has laid out the parts; the screen is also parented to the
    // window.
    SpellingScreen *spelling = nullptr;

    explicit BareScreen(SpellingSession &session)
    {
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *w : std::initializer_list<QWidget *> { check, status, editor, show, area })
            layout->addWidget(w);
        // The area starts hidden, as on the real screen, so the first click of "show" grows the
        // window from the height set below.
        area->hide();
        spelling = new SpellingScreen({ &window, editor, check, status, show, area }, session, &window);
        // Prepared right away, before the window is shown, so a test on the bare screen need not
        // wait for preparation the way openScreen does.
        spelling->PrepareSpelling();
        // A fixed starting size gives the dictionary-area tests a known cut height to compare
        // against.
        window.resize(600, 400);
        window.show();
        // A window that never gets exposed only logs a warning; the test goes on and the checks
        // that follow show the failure.
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("window not exposed");
    }
};
} // namespace

// Qt Test runs init before each slot and cleanup after it, so every case starts with a new data
// folder, a new message presenter, a reset fake engine and an empty patient store.
class TestSpellingScreen : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openingPreparesTheCheck();
    void openingWithoutTheDictionaries();
    void checkMarksUnknownWords_data();
    void checkMarksUnknownWords();
    void emptyNoteAsksForText();
    void clearingRemovesEveryMark();
    void psychiatricTermsAreNotMarked();
    void suggestionsReplaceTheWord_data();
    void suggestionsReplaceTheWord();
    void rightClickOverASelectionShowsTheMenu();
    void correctWordHasNoMenu();
    void keyboardOpensTheSuggestions_data();
    void keyboardOpensTheSuggestions();
    void menuHoldsTwentySuggestions_data();
    void menuHoldsTwentySuggestions();
    void engineErrorWhenAdding();
    void addSelectionToDictionary();
    void personalDictionaryArea();
    void dictionaryAreaGrowsTheWindow();

private:
    COverView *openScreen();
    // The helpers find the parts by object name; status() reads the label's text directly from
    // what findChild returns.
    CRichEditCtrl &editor(COverView *screen) const { return screen->noteEditor()->GetRichEditCtrl(); }
    QCheckBox *checkBox(COverView *screen) const { return screen->findChild<QCheckBox *>(u"checkSpellingBox"_s); }
    QString status(COverView *screen) const { return screen->findChild<QLabel *>(u"spellingStatus"_s)->text(); }

    // Declared before screens_ and so constructed first, because screens_ is built on it.
    PatientStore patients_; // the store the test hands to its screens
    PatientScreens screens_ { patients_ };
    // Created in init and deleted in cleanup.
    test::TempDataFolder *data_ = nullptr;
    // Records the texts of the messages the code shows and gives scripted answers, such as the No
    // given through answerNext.
    ScriptedMessagePresenter *messages_ = nullptr;
    // The parent each COverView is opened under; it is shown before any screen is opened.
    QMainWindow *mainWindow_ = nullptr;
};

void TestSpellingScreen::init()
{
    data_ = new test::TempDataFolder;
    // A seed that fails in init fails the current test before its body runs.
    QVERIFY(data_->seedFromDefaults(kMain));
    QVERIFY(data_->seedFromDefaults(kPersonal));
    messages_ = new ScriptedMessagePresenter;
    // Puts back the fake engine's default state, so a suggestion count or error result set by one
    // case never reaches the next.
    test::FakeEngine() = test::FakeEngineState();
    patients_.Reset();
    // Reset on each run so that services a test changes do not carry over.
    screens_.services() = PatientScreenServices();
    mainWindow_ = new QMainWindow;
    mainWindow_->show();
}

void TestSpellingScreen::cleanup()
{
    // Repeats until no screen is current, which covers screens a test left open; each pass depends
    // on deleting a screen changing what current() gives.
    while (COverView *screen = screens_.current()) {
        // The open patient's changes are marked as saved just before the screen is deleted.
        patients_.Current().unsavedChanges = false;
        delete screen;
    }
    // Deleted after the screens, and the data folder is deleted last, once nothing reads its files
    // any more.
    delete mainWindow_;
    patients_.Reset();
    delete messages_;
    delete data_;
}

COverView *TestSpellingScreen::openScreen()
{
    // Opened under the main window with the shared screen services.
    COverView *screen = COverView::Open(screens_, mainWindow_);
    // Neither wait stops the test when it times out; both only warn, and the checks that follow
    // then fail on their own.
    if (!QTest::qWaitForWindowExposed(screen))
        qWarning("screen not exposed");
    // The check is prepared once the screen has been drawn.
    if (!QTest::qWaitFor([screen] { return screen->spelling()->prepared(); }))
        qWarning("spelling not prepared");
    return screen;
}

void TestSpellingScreen::openingPreparesTheCheck()
{
    // The first four lines are header and are skipped. The remaining words come as Okafor, beta,
    // Alpha and must be listed as Alpha, beta, Okafor; that is a case-insensitive order, since
    // sorting by case would put "beta" last.
    QVERIFY(test::WriteAll(data_->file(kPersonal), "header 1\nheader 2\nheader 3\nheader 4\nOkafor\nbeta\nAlpha\n"));
    COverView *screen = openScreen();
    QCOMPARE(messages_->messageTexts(), QStringList());
    QVERIFY(checkBox(screen)->isEnabled());
    QVERIFY(screen->findChild<QCheckBox *>(u"showDictionaryBox"_s)->isEnabled());
    QCOMPARE(status(screen), QString());
    // The header is not shown; the list is in alphabetical order.
    QListWidget *list = screen->spelling()->personalList();
    QStringList words;
    for (int i = 0; i < list->count(); ++i)
        words.append(list->item(i)->text());
    QCOMPARE(words, (QStringList { u"Alpha"_s, u"beta"_s, u"Okafor"_s }));
    // The personal dictionary area starts hidden even though its list is already filled.
    QVERIFY(!screen->findChild<QGroupBox *>(u"personalDictionaryArea"_s)->isVisible());
}

// Two stages: a missing personal list gives a message but leaves the check usable, while a missing
// main dictionary disables both check boxes.
void TestSpellingScreen::openingWithoutTheDictionaries()
{
    QFile::remove(data_->file(kPersonal));
    COverView *screen = openScreen();
    QCOMPARE(messages_->messageTexts(),
        QStringList { u"Error in opening your personal dictionary file '%1'."_s.arg(data_->file(kPersonal)) });
    QVERIFY(checkBox(screen)->isEnabled());
    // Deleted here so that the next openScreen opens a new screen that loads the dictionaries
    // again.
    delete screen;

    messages_->clear();
    QFile::remove(data_->file(kMain));
    screen = openScreen();
    QCOMPARE(messages_->messageTexts(), QStringList { u"There was a problem loading the dictionary"_s });
    QVERIFY(!checkBox(screen)->isEnabled());
    QVERIFY(!screen->findChild<QCheckBox *>(u"showDictionaryBox"_s)->isEnabled());
}

void TestSpellingScreen::checkMarksUnknownWords_data()
{
    // Each row gives a note and the runs the check must mark, in document order.
    QTest::addColumn<QString>("note");
    QTest::addColumn<QStringList>("marked");
    QTest::newRow("misspelt") << "Teh patient slept well." << QStringList { u"Teh"_s };
    // Words that hold digits, such as "2nd" and "3x", are left unmarked.
    QTest::newRow("digits") << "Seen on the 2nd day, 3x weekly." << QStringList();
    QTest::newRow("hyphen and apostrophe") << "A well-known plan; don't worry." << QStringList();
    // The mark leaves out the parenthesis; the next row shows that a known word after one is not
    // marked.
    QTest::newRow("parenthesis") << "She said (Hwllo there" << QStringList { u"Hwllo"_s };
    QTest::newRow("known after parenthesis") << "She said (Hello there" << QStringList();
    // The mark starts at the full stop, so "well" stays unmarked and ".next" is marked as one
    // word.
    QTest::newRow("full stop without blank") << "Slept well.next day" << QStringList { u".next"_s };
    QTest::newRow("last word") << "The last word is wrod" << QStringList { u"wrod"_s };
    QTest::newRow("several lines") << "Teh first line\nsecond line has mispeled words\n\nthird parragraph"
                                   << QStringList { u"Teh"_s, u"mispeled"_s, u"parragraph"_s };
}

void TestSpellingScreen::checkMarksUnknownWords()
{
    QFETCH(QString, note);
    QFETCH(QStringList, marked);
    COverView *screen = openScreen();
    CRichEditCtrl &edit = editor(screen);
    edit.SetRTF(note);
    // Setting the note may count as a change. Answering No clears it here, so the check below
    // shows that marks alone leave the screen with no unsaved changes.
    messages_->answerNext(Answer::No); // the note as typed needs no saving
    QVERIFY(screen->AskToSaveChanges());
    QVERIFY(!screen->hasUnsavedChanges());
    messages_->clear();
    checkBox(screen)->click();
    QVERIFY(checkBox(screen)->isChecked());
    QCOMPARE(MarkedWords(edit.document()), marked);
    QCOMPARE(messages_->messageTexts(), QStringList());
    if (marked.isEmpty()) {
        QCOMPARE(status(screen), u"Spelling check complete: no errors found."_s);
    } else {
        // When words are marked the status line holds a single blank rather than being empty.
        QCOMPARE(status(screen), u" "_s);
        QCOMPARE(edit.GetSelText(), marked.last()); // the last marked word stays selected
    }
    // Marks are formatting, not typing.
    QVERIFY(!screen->hasUnsavedChanges());
    // The check changes formatting only; the plain text is what was set.
    QCOMPARE(edit.document()->toPlainText(), note);
}

void TestSpellingScreen::emptyNoteAsksForText()
{
    COverView *screen = openScreen();
    editor(screen).SetRTF(QString());
    checkBox(screen)->click();
    // An empty note gives a message and nothing else; the status line is left at a single blank.
    QCOMPARE(messages_->messageTexts(), QStringList { u"First enter some text into the editor."_s });
    QCOMPARE(status(screen), u" "_s);
}

void TestSpellingScreen::clearingRemovesEveryMark()
{
    COverView *screen = openScreen();
    CRichEditCtrl &edit = editor(screen);
    // Offsets in this note: 13 to 22 is "red words" and 27 to 37 is "underlined".
    edit.SetRTF(u"Teh note has red words and underlined words."_s);
    // Red and underlined text given by hand.
    RichCharFormat red;
    red.mask = RichCharFormat::Colour;
    // A red that differs from the mark colour, so MarkedWords finds only "Teh" while
    // RedOrUnderlined would also find the hand-given runs.
    red.colour = QColor(200, 0, 0);
    edit.SetSel(13, 22);
    edit.SetSelectionCharFormat(red);
    RichCharFormat underline;
    underline.mask = RichCharFormat::Underline;
    underline.underline = QTextCharFormat::SingleUnderline;
    edit.SetSel(27, 37);
    edit.SetSelectionCharFormat(underline);
    checkBox(screen)->click();
    QCOMPARE(MarkedWords(edit.document()), QStringList { u"Teh"_s });
    // Selects "note" (4 to 8), to show that clearing keeps the user's selection.
    edit.SetSel(4, 8);

    checkBox(screen)->click();
    QVERIFY(!checkBox(screen)->isChecked());
    // Turning the check off removes the check's marks and also the hand-given red and underline,
    // while the plain text stays the same.
    QCOMPARE(RedOrUnderlined(edit.document()), QStringList());
    QCOMPARE(edit.GetSelText(), u"note"_s);
    QCOMPARE(status(screen), QString());
    QCOMPARE(edit.document()->toPlainText(), u"Teh note has red words and underlined words."_s);
}

void TestSpellingScreen::psychiatricTermsAreNotMarked()
{
    // Twenty terms a psychiatric note uses every day.
    const QStringList terms = {
        u"sertraline"_s,
        u"escitalopram"_s,
        u"bupropion"_s,
        u"trazodone"_s,
        u"vortioxetine"_s,
        u"aripiprazole"_s,
        u"quetiapine"_s,
        u"lurasidone"_s,
        u"brexpiprazole"_s,
        u"lamotrigine"_s,
        u"lorazepam"_s,
        u"lisdexamfetamine"_s,
        u"Suboxone"_s,
        u"Vraylar"_s,
        u"schizoaffective"_s,
        u"dysthymia"_s,
        u"anhedonia"_s,
        u"avolition"_s,
        u"PTSD"_s,
        u"ADHD"_s,
    };
    // The count is checked so that a change to the list shows up as a failure rather than going
    // unnoticed.
    QCOMPARE(terms.size(), 20);
    COverView *screen = openScreen();
    CRichEditCtrl &edit = editor(screen);
    // Around the terms are the usual short forms of a note, such as "mg/day", "q.h.s.", "PRN" and
    // "f/u", which must not be marked either.
    edit.SetRTF(u"Assessment: "_s + terms.join(u", "_s)
        + u". Continue sertraline 100 mg/day and "
          u"trazodone 50 mg q.h.s. PRN; f/u in 4 weeks."_s);
    checkBox(screen)->click();
    QCOMPARE(MarkedWords(edit.document()), QStringList());
    QCOMPARE(status(screen), u"Spelling check complete: no errors found."_s);
}

void TestSpellingScreen::suggestionsReplaceTheWord_data()
{
    // selectionEnd 3 covers "Teh"; 4 also takes the blank after it, and the blank must survive the
    // replacement.
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<QString>("suggestion");
    QTest::addColumn<QString>("result");
    // The suggestion is lower case, yet the result starts with a capital because the word it
    // replaces did.
    QTest::newRow("the") << 3 << "the"
                         << "The patient slept.";
    QTest::newRow("ten") << 3 << "ten"
                         << "Ten patient slept.";
    QTest::newRow("trailing blank") << 4 << "the"
                                    << "The patient slept.";
}

void TestSpellingScreen::suggestionsReplaceTheWord()
{
    QFETCH(int, selectionEnd);
    QFETCH(QString, suggestion);
    QFETCH(QString, result);
    COverView *screen = openScreen();
    CRichEditCtrl &edit = editor(screen);
    edit.SetRTF(u"Teh patient slept."_s);
    checkBox(screen)->click();
    edit.SetSel(0, selectionEnd);
    SpellingScreen *spelling = screen->spelling();
    spelling->ShowSpellingMenu(edit.mapToGlobal(QPoint(10, 10)));
    // The status names the word in lower case, whatever its case in the note.
    QCOMPARE(status(screen), u"'teh' was misspelled: see suggestion(s) on popup menu.'"_s);
    QMenu *menu = spelling->suggestionMenu();
    QTRY_VERIFY(menu->isVisible());
    const QStringList texts = ActionTexts(menu);
    QVERIFY2(texts.contains(u"the"_s) && texts.contains(u"ten"_s), qPrintable(texts.join(u'|')));
    // The menu always ends with a separator and "Add to Dictionary", after at most kMaxSuggestions
    // suggestions.
    QCOMPARE(texts.mid(texts.size() - 2), (QStringList { u"---"_s, u"Add to Dictionary"_s }));
    QVERIFY(texts.size() <= SpellingScreen::kMaxSuggestions + 2);

    ActionNamed(menu, suggestion)->trigger();
    menu->close();
    // With a selection end of 4, "Teh " becomes "The " and the blank stays.
    QCOMPARE(edit.document()->toPlainText(), result);
    // The replacement is neither marked nor underlined, and it is an edit.
    QCOMPARE(RedOrUnderlined(edit.document()), QStringList());
    // A replacement is an edit the user must save, unlike the marks.
    QVERIFY(screen->hasUnsavedChanges());
    // One undo brings the word back with its mark.
    edit.undo();
    QCOMPARE(edit.document()->toPlainText(), u"Teh patient slept."_s);
    QCOMPARE(MarkedWords(edit.document()), QStringList { u"Teh"_s });
}

void TestSpellingScreen::rightClickOverASelectionShowsTheMenu()
{
    COverView *screen = openScreen();
    CRichEditCtrl &edit = editor(screen);
    edit.SetRTF(u"Teh patient slept."_s);
    edit.SetSel(0, 3);
    // A mouse context-menu event is sent to the viewport at a point inside the selection; the
    // check has not been turned on in this case.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit.viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit.viewport(), &event);
    QMenu *menu = screen->spelling()->suggestionMenu();
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(ActionNamed(menu, u"Add to Dictionary"_s));
    menu->close();
    // The selection is kept while the menu is open.
    QCOMPARE(edit.GetSelText(), u"Teh"_s);
}

void TestSpellingScreen::keyboardOpensTheSuggestions_data()
{
    // Key and modifiers are held as plain ints and cast back when the key is sent.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

// The caret in a marked word, nothing selected: the key opens the word's
// suggestions; a correction clears the status line.
void TestSpellingScreen::keyboardOpensTheSuggestions()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    COverView *screen = openScreen();
    CRichEditCtrl &edit = editor(screen);
    edit.SetRTF(u"Teh patient slept."_s);
    checkBox(screen)->click();
    QTextCursor caret = edit.textCursor();
    // Position 1 lies inside "Teh"; the key must widen the empty selection to the whole word, as
    // GetSelText shows below.
    caret.setPosition(1);
    edit.setTextCursor(caret);
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QMenu *menu = screen->spelling()->suggestionMenu();
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(edit.GetSelText(), u"Teh"_s);
    QCOMPARE(status(screen), u"'teh' was misspelled: see suggestion(s) on popup menu.'"_s);
    ActionNamed(menu, u"the"_s)->trigger();
    menu->close();
    QCOMPARE(edit.document()->toPlainText(), u"The patient slept."_s);
    QCOMPARE(status(screen), QString());
}

void TestSpellingScreen::correctWordHasNoMenu()
{
    COverView *screen = openScreen();
    CRichEditCtrl &edit = editor(screen);
    edit.SetRTF(u"The Patient slept."_s);
    // 4 to 12 covers "Patient" together with the blank after it. The status gives the word in
    // lower case, and no menu is filled or shown for it.
    edit.SetSel(4, 12);
    screen->spelling()->ShowSpellingMenu(QPoint(0, 0));
    QCOMPARE(status(screen), u"'patient' is spelled correctly."_s);
    QVERIFY(screen->spelling()->suggestionMenu()->actions().isEmpty());
    QVERIFY(!screen->spelling()->suggestionMenu()->isVisible());
}

void TestSpellingScreen::menuHoldsTwentySuggestions_data()
{
    // available is how many suggestions the fake engine gives; shown is how many the menu lists,
    // capped at twenty.
    QTest::addColumn<int>("available");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("status");
    QTest::newRow("twenty-five") << 25 << 20 << "'wrod' was misspelled: see suggestion(s) on popup menu.'";
    QTest::newRow("twenty") << 20 << 20 << "'wrod' was misspelled: see suggestion(s) on popup menu.'";
    QTest::newRow("one") << 1 << 1 << "'wrod' was misspelled: see suggestion(s) on popup menu.'";
    // With no suggestions the status changes, but the separator and "Add to Dictionary" are still
    // listed.
    QTest::newRow("none") << 0 << 0 << "'wrod' was not found in dictionary'";
}

void TestSpellingScreen::menuHoldsTwentySuggestions()
{
    QFETCH(int, available);
    QFETCH(int, shown);
    QFETCH(QString, status);
    // The fake library and session take the place of Hunspell, so the engine's suggestion count
    // and error results can be set.
    test::FakeSpellingLibrary library;
    SpellingSession session(library);
    test::FakeEngine().suggestionCount = available;
    BareScreen bare(session);
    bare.editor->SetRTF(u"WROD"_s);
    bare.editor->SetSel(0, 4);
    bare.spelling->ShowSpellingMenu(QPoint(0, 0));
    // The word is typed as "WROD" but reaches the engine as "wrod".
    QCOMPARE(test::FakeEngine().lastWord, QByteArray("wrod"));
    QCOMPARE(bare.status->text(), status);
    QStringList expected;
    // The fake engine names its guesses guess1, guess2 and so on, in the order it gives them.
    for (int i = 1; i <= shown; ++i)
        expected.append(u"guess%1"_s.arg(i));
    expected << u"---"_s << u"Add to Dictionary"_s;
    QCOMPARE(ActionTexts(bare.spelling->suggestionMenu()), expected);
    // Every suggestion was read, also those the menu has no room for.
    QCOMPARE(test::FakeEngine().given, available);
    bare.spelling->suggestionMenu()->close();
}

void TestSpellingScreen::engineErrorWhenAdding()
{
    test::FakeSpellingLibrary library;
    SpellingSession session(library);
    // Every add through the fake engine now fails.
    test::FakeEngine().addResult = kEdxError;
    BareScreen bare(session);
    bare.spelling->wordField()->setText(u"Okafor"_s);
    messages_->clear();
    bare.spelling->addWordButton()->click();
    // The word is announced first and the error follows it, and the field keeps the word when the
    // add fails.
    QCOMPARE(messages_->messageTexts(),
        (QStringList { u"Word being added to personal dictionary = Okafor"_s, u"Error in dictionary."_s }));
    QCOMPARE(test::FakeEngine().lastAdded, QByteArray("Okafor"));
    QCOMPARE(bare.spelling->wordField()->text(), u"Okafor"_s);

    // A lookup that fails in the check is shown once and marks nothing.
    test::FakeEngine().lookupResult = kEdxError;
    messages_->clear();
    bare.editor->SetRTF(u"Teh wrod is here"_s);
    bare.check->click();
    QCOMPARE(messages_->messageTexts(), QStringList { u"EDX_ERROR"_s });
    QCOMPARE(MarkedWords(bare.editor->document()), QStringList());
}

void TestSpellingScreen::addSelectionToDictionary()
{
    COverView *screen = openScreen();
    CRichEditCtrl &edit = editor(screen);
    edit.SetRTF(u"Seen by Dr Okafor today."_s);
    checkBox(screen)->click();
    QCOMPARE(MarkedWords(edit.document()), QStringList { u"Okafor"_s });
    // 11 to 18 is "Okafor" with the blank after it, which is what a double click selects.
    edit.SetSel(11, 18); // double-clicked, with its trailing blank
    screen->spelling()->ShowSpellingMenu(QPoint(0, 0));
    QCOMPARE(status(screen), u"'okafor' was misspelled: see suggestion(s) on popup menu.'"_s);
    ActionNamed(screen->spelling()->suggestionMenu(), u"Add to Dictionary"_s)->trigger();
    screen->spelling()->suggestionMenu()->close();
    // The message still shows the trailing blank, but the file and the list get "Okafor" without
    // it, after the four empty header lines.
    QCOMPARE(messages_->messageTexts(), QStringList { u"Word being added to personal dictionary = Okafor "_s });
    QCOMPARE(test::ReadAll(data_->file(kPersonal)), QByteArray("\n\n\n\nOkafor\n"));
    QListWidget *list = screen->spelling()->personalList();
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), u"Okafor"_s);

    // Checked again, the word is known.
    checkBox(screen)->click();
    checkBox(screen)->click();
    QCOMPARE(MarkedWords(edit.document()), QStringList());
}

void TestSpellingScreen::personalDictionaryArea()
{
    COverView *screen = openScreen();
    SpellingScreen *spelling = screen->spelling();
    auto *area = screen->findChild<QGroupBox *>(u"personalDictionaryArea"_s);
    auto *show = screen->findChild<QCheckBox *>(u"showDictionaryBox"_s);
    // Height with the area hidden, which hiding must restore exactly.
    const int cutHeight = screen->height();
    show->click();
    QVERIFY(area->isVisible());
    // Only ">=" is checked, because the window can grow only as far as the screen allows.
    QVERIFY(screen->height() >= cutHeight); // as far as the screen allows
    QVERIFY(spelling->wordField()->isVisible());

    for (const QString &word : { u"zentrix"_s, u"Alquor"_s, u"borvane"_s }) {
        spelling->wordField()->setText(word);
        // Return in the word field adds the word, just as the add button does.
        QTest::keyClick(spelling->wordField(), Qt::Key_Return);
    }
    QCOMPARE(messages_->messageTexts(),
        (QStringList { u"Word being added to personal dictionary = zentrix"_s,
            u"Word being added to personal dictionary = Alquor"_s,
            u"Word being added to personal dictionary = borvane"_s }));
    QListWidget *list = spelling->personalList();
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0)->text(), u"Alquor"_s);
    QCOMPARE(list->item(1)->text(), u"borvane"_s);
    QCOMPARE(list->item(2)->text(), u"zentrix"_s);
    // The file keeps the words in the order they were added, while the list shows them
    // case-insensitively sorted.
    QCOMPARE(test::ReadAll(data_->file(kPersonal)), QByteArray("\n\n\n\nzentrix\nAlquor\nborvane\n"));

    // Choosing a word offers to delete it; the file is rewritten in the
    // list's order after its four empty header lines.
    list->setCurrentRow(1);
    QMenu *menu = spelling->deleteMenu();
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(ActionTexts(menu), QStringList { u"Delete 'borvane' from Personal Dictionary?"_s });
    menu->actions().first()->trigger();
    menu->close();
    // After the deletion the file holds the list's order, Alquor then zentrix, no longer the order
    // of adding.
    QCOMPARE(test::ReadAll(data_->file(kPersonal)), QByteArray("\n\n\n\nAlquor\nzentrix\n"));
    QCOMPARE(list->count(), 2);

    // The deleted word is unknown again.
    CRichEditCtrl &edit = editor(screen);
    edit.SetRTF(u"alquor borvane zentrix"_s);
    checkBox(screen)->click();
    // "alquor" is typed in lower case and stays unmarked although the list holds "Alquor"; only
    // the deleted "borvane" is marked.
    QCOMPARE(MarkedWords(edit.document()), QStringList { u"borvane"_s });

    show->click();
    QVERIFY(!area->isVisible());
    QCOMPARE(screen->height(), cutHeight);
}

void TestSpellingScreen::dictionaryAreaGrowsTheWindow()
{
    // Uses the real dictionaries through the screens' shared session; no message means they
    // loaded.
    BareScreen bare(screens_.spelling());
    QCOMPARE(messages_->messageTexts(), QStringList());
    const int cutHeight = bare.window.height();
    bare.show->click();
    QVERIFY(bare.area->isVisible());
    // The window must grow by at least the area's size hint, and the editor must keep some height
    // rather than being squeezed to nothing.
    QVERIFY(bare.window.height() >= cutHeight + bare.area->sizeHint().height());
    QVERIFY(bare.editor->height() > 0);
    bare.show->click();
    QVERIFY(!bare.area->isVisible());
    // Hiding the area gives back exactly the height the window had before.
    QCOMPARE(bare.window.height(), cutHeight);
}

// QTEST_MAIN provides main, and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestSpellingScreen)
#include "test_spelling_screen.moc"
