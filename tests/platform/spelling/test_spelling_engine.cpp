// The spelling engine and the text rules of the note check, against the
// real Hunspell dictionaries and the word lists of the data folder.
#include "FakeSpellingLibrary.h"
#include "TestSupport.h"

#include "platform/spelling/HunspellEngine.h"
#include "platform/spelling/PersonalDictionaryFile.h"
#include "platform/spelling/SpellingSession.h"
#include "platform/spelling/SpellingText.h"

#include <QtTest>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {
// File names of the main dictionary and the personal word list; prepareReal seeds both into the
// temporary data folder and hands their paths to Prepare.
const QString kMain = QStringLiteral("EDXDIC.DIC");
const QString kPersonal = QStringLiteral("EDXMYAUX1DIC.TXT");

// WordsOfLine gives spans with an exclusive end, so each word is the substring of length end -
// start at start; for "a well-known fact" the span of "-known" begins on the hyphen.
QStringList Words(const QString &line)
{
    QStringList words;
    for (const LineWord &w : WordsOfLine(line))
        words.append(line.mid(w.start, w.end - w.start));
    return words;
}
} // namespace

// The pure text rules are tested first with no session, then a session over the real dictionaries,
// then preparation failures against the fake library. Qt calls init and cleanup around every test
// function and every data row, so each gets a fresh data folder.
class TestSpellingEngine : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void wordsOfALine_data();
    void wordsOfALine();
    void lowerCasing();
    void suggestionForSelection_data();
    void suggestionForSelection();
    void rankSuggestions_data();
    void rankSuggestions();
    void personalFilePieces();

    void lookUpWord_data();
    void lookUpWord();
    void suggestionsForAMisspeltWord();
    void clinicalTermsAreKnown();
    void personalWordsAreAddedAndForgotten();
    void missingMainDictionaryFailsTheLoad();

    void preparationMessages_data();
    void preparationMessages();
    void extendedAnsiNote();

private:
    void prepareReal();

    // Made in init and deleted in cleanup; session_ is only built by the tests that need a real or
    // failing session, and stays null otherwise.
    test::TempDataFolder *data_ = nullptr;
    SpellingSession *session_ = nullptr;
};

void TestSpellingEngine::init()
{
    data_ = new test::TempDataFolder;
    // Resets the shared fake engine so a note set by one test, as extendedAnsiNote does, cannot
    // reach the next.
    test::FakeEngine() = test::FakeEngineState();
}

void TestSpellingEngine::cleanup()
{
    // The session goes before the folder it was prepared against is removed.
    delete session_;
    // Back to null so a following test that never builds a session deletes a null pointer, which
    // does nothing.
    session_ = nullptr;
    delete data_;
}

void TestSpellingEngine::prepareReal()
{
    // A failing QVERIFY here returns only from this helper, not from the calling test, which then
    // goes on and reports its own failures too.
    QVERIFY(data_->seedFromDefaults(kMain));
    QVERIFY(data_->seedFromDefaults(kPersonal));
    session_ = new SpellingSession(BuiltInSpellingLibrary());
    // A clean preparation has to come back ready with no messages at all.
    const SpellingSession::Preparation p = session_->Prepare(data_->file(kMain), data_->file(kPersonal));
    QCOMPARE(p.messages, QStringList());
    QVERIFY(p.ready);
}

void TestSpellingEngine::wordsOfALine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("words");
    // A word ends at a blank, and a hyphen, apostrophe or full stop starts a new word that keeps
    // the mark at its front; an opening parenthesis stays on its word and digits stay inside one.
    QTest::newRow("blanks") << "Teh patient slept" << QStringList { u"Teh"_s, u"patient"_s, u"slept"_s };
    QTest::newRow("hyphen") << "a well-known fact" << QStringList { u"a"_s, u"well"_s, u"-known"_s, u"fact"_s };
    QTest::newRow("apostrophe") << "don't" << QStringList { u"don"_s, u"'t"_s };
    QTest::newRow("parenthesis") << "said (Hello" << QStringList { u"said"_s, u"(Hello"_s };
    QTest::newRow("full stop") << "Hello.next" << QStringList { u"Hello"_s, u".next"_s };
    QTest::newRow("digits") << "the 2nd visit" << QStringList { u"the"_s, u"2nd"_s, u"visit"_s };
    // The carriage return at the line end is not part of the last word.
    QTest::newRow("line end") << "last word\r" << QStringList { u"last"_s, u"word"_s };
    // A non-ASCII letter ends the word and is not kept, so "café" yields "caf".
    QTest::newRow("not ascii") << QString::fromUtf8("café au lait") << QStringList { u"caf"_s, u"au"_s, u"lait"_s };
    // A full stop at the very start of a line stays on the first word.
    QTest::newRow("line start") << ".start" << QStringList { u".start"_s };
}

void TestSpellingEngine::wordsOfALine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, words);
    QCOMPARE(Words(line), words);
}

void TestSpellingEngine::lowerCasing()
{
    QCOMPARE(LowerCaseAnsi(QStringLiteral("TeH")), QStringLiteral("teh"));
    // Latin-1 capitals move by 32, the multiplication sign and others stay.
    QCOMPARE(LowerCaseAnsi(QString::fromUtf8("ÀÉÞ×ßŒ")), QString::fromUtf8("àéþ×ßŒ"));
}

void TestSpellingEngine::suggestionForSelection_data()
{
    QTest::addColumn<QString>("suggestion");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("result");
    // The suggestion takes a capital only when the selection starts with a capital and both begin
    // with the same letter; with another initial ("eh" for "Teh") or a lower-case selection it is
    // returned as it is.
    QTest::newRow("the") << "the"
                         << "Teh"
                         << "The";
    QTest::newRow("ten") << "ten"
                         << "Teh"
                         << "Ten";
    QTest::newRow("other initial") << "eh"
                                   << "Teh"
                                   << "eh";
    QTest::newRow("lower case") << "the"
                                << "teh"
                                << "the";
    // A trailing blank of the selection is put back after the suggestion; a leading blank is not.
    QTest::newRow("trailing blank") << "the"
                                    << "Teh "
                                    << "The ";
    QTest::newRow("leading blank only") << "the"
                                        << " teh"
                                        << "the";
}

void TestSpellingEngine::suggestionForSelection()
{
    QFETCH(QString, suggestion);
    QFETCH(QString, selected);
    QFETCH(QString, result);
    QCOMPARE(SuggestionForSelection(suggestion, selected), result);
    // These checks do not use the row's data, so they run once per row. Only one trailing blank
    // comes off for the lookup: "Teh  " keeps one blank.
    QCOMPARE(SelectionWordForLookup(QStringLiteral("Teh ")), QStringLiteral("Teh"));
    QCOMPARE(SelectionWordForLookup(QStringLiteral("Teh  ")), QStringLiteral("Teh "));
}

void TestSpellingEngine::rankSuggestions_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("engine");
    QTest::addColumn<QStringList>("ranked");
    // Each row gives the engine's list in the order it returned it and the order RankSuggestions
    // must return.
    QTest::newRow("swap of the word's letters, initial kept")
        << u"teh"_s << QStringList { u"eth"_s, u"Th"_s, u"ten"_s, u"the"_s }
        << QStringList { u"the"_s, u"eth"_s, u"ten"_s, u"Th"_s };
    QTest::newRow("fewest edits first") << u"adress"_s << QStringList { u"adders"_s, u"dress"_s, u"address"_s }
                                        << QStringList { u"address"_s, u"dress"_s, u"adders"_s };
    QTest::newRow("letter case is no edit")
        << u"monday"_s << QStringList { u"mondays"_s, u"Monday"_s } << QStringList { u"Monday"_s, u"mondays"_s };
    QTest::newRow("the word's letter case kept")
        << u"teh"_s << QStringList { u"Ted"_s, u"ted"_s } << QStringList { u"ted"_s, u"Ted"_s };
    // Equal candidates keep the engine's order.
    QTest::newRow("ties keep the engine's order")
        << u"teh"_s << QStringList { u"ten"_s, u"tea"_s } << QStringList { u"ten"_s, u"tea"_s };
    QTest::newRow("none") << u"teh"_s << QStringList() << QStringList();
}

void TestSpellingEngine::rankSuggestions()
{
    QFETCH(QString, word);
    QFETCH(QStringList, engine);
    QFETCH(QStringList, ranked);
    QCOMPARE(RankSuggestions(word, engine), ranked);
    // A swap of two neighbouring letters counts as one edit, so "teh" to "the" is 1; from an empty
    // string every letter is one insertion, so "abc" costs 3.
    QCOMPARE(SpellingEditDistance(u"teh"_s, u"the"_s), 1);
    QCOMPARE(SpellingEditDistance(u"adress"_s, u"adders"_s), 2);
    QCOMPARE(SpellingEditDistance(QString(), u"abc"_s), 3);
}

void TestSpellingEngine::personalFilePieces()
{
    // A line of 100 characters comes back as pieces of 79 and 21.
    const QByteArray longLine(100, 'x');
    // The first four lines, whatever they hold, are the header and are skipped; blank lines after
    // it are dropped and the carriage return of "zebra\r\n" is removed.
    const QByteArray bytes = "header\n\n\nlast header\nzebra\r\nalpha\n\n" + longLine + "\nomega";
    const QStringList words = ParsePersonalDictionary(bytes);
    QCOMPARE(words, (QStringList { u"zebra"_s, u"alpha"_s, QString(79, u'x'), QString(21, u'x'), u"omega"_s }));
    // Writing puts four empty header lines before the words, one word per line, each ending in a
    // newline, so reading the bytes back returns the same words.
    QCOMPARE(PersonalDictionaryBytes({ u"alpha"_s, u"zebra"_s }), QByteArray("\n\n\n\nalpha\nzebra\n"));
    QCOMPARE(ParsePersonalDictionary(PersonalDictionaryBytes({ u"alpha"_s, u"zebra"_s })),
        (QStringList { u"alpha"_s, u"zebra"_s }));
}

void TestSpellingEngine::lookUpWord_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("dropped");
    // found is the dictionary's answer; dropped tells whether a leading mark was taken off the
    // word before it was looked up.
    QTest::newRow("misspelt") << "Teh" << false << false;
    QTest::newRow("known") << "The" << true << false;
    QTest::newRow("digit") << "2nd" << true << false;
    QTest::newRow("hyphen") << "-known" << true << false;
    QTest::newRow("apostrophe") << "'t" << true << false;
    // An opening parenthesis or quotation mark is dropped and reported, whether or not the rest is
    // known.
    QTest::newRow("parenthesis known") << "(Hello" << true << true;
    QTest::newRow("parenthesis unknown") << "(Helo" << false << true;
    QTest::newRow("quotation mark") << "\"Helo" << false << true;
    // A word begun by a full stop is not stripped, yet a dotted abbreviation such as ".m" and a
    // word after a slash are found.
    QTest::newRow("full stop") << ".next" << false << false;
    QTest::newRow("proper name") << "Monday" << true << false;
    QTest::newRow("dotted abbreviation") << ".m" << true << false;
    QTest::newRow("after a slash") << "/day" << true << false;
}

void TestSpellingEngine::lookUpWord()
{
    QFETCH(QString, word);
    QFETCH(bool, found);
    QFETCH(bool, dropped);
    prepareReal();
    // Every data row prepares its own real session, since cleanup deletes the session after each
    // row.
    const SpellingSession::WordCheck check = session_->LookUpWord(word);
    QCOMPARE(check.found, found);
    QCOMPARE(check.droppedLeading, dropped);
    QVERIFY(!check.engineError);
}

void TestSpellingEngine::suggestionsForAMisspeltWord()
{
    prepareReal();
    // A miss leaves guesses that NextGuess hands out one at a time until it returns false; the
    // loop collects them all.
    QCOMPARE(session_->LookUpInEngine(QStringLiteral("teh")), SpellingSession::Lookup::NotFound);
    QStringList guesses;
    QString s;
    while (session_->NextGuess(&s))
        guesses.append(s);
    // The swapped letters come first: "Teh" becomes "The".
    QVERIFY2(guesses.value(0) == QStringLiteral("the"), qPrintable(guesses.join(u',')));
    QVERIFY2(guesses.contains(QStringLiteral("ten")), qPrintable(guesses.join(u',')));
    // After a word that was found there is nothing to suggest.
    QCOMPARE(session_->LookUpInEngine(QStringLiteral("the")), SpellingSession::Lookup::Found);
    // The found word clears the guesses left by the earlier miss.
    QVERIFY(!session_->NextGuess(&s));
}

void TestSpellingEngine::clinicalTermsAreKnown()
{
    prepareReal();
    const QString note = QStringLiteral(
        "Sertraline fluoxetine escitalopram bupropion mirtazapine trazodone vortioxetine lithium "
        "lamotrigine divalproex quetiapine aripiprazole lurasidone brexpiprazole cariprazine clozapine "
        "lorazepam clonazepam lisdexamfetamine methylphenidate guanfacine buprenorphine naltrexone "
        "Zoloft Lexapro Wellbutrin Seroquel Abilify Vraylar Rexulti Adderall Vyvanse Suboxone "
        "schizophrenia schizoaffective bipolar dysthymia cyclothymia anhedonia avolition akathisia "
        "euthymic dysphoric hypomanic PTSD ADHD OCD GAD MDD SSRI SNRIs MAOI ECT TMS PHQ CBT DBT "
        "EMDR PRN BID TID QHS MSE MoCA suicidality homicidality tangential circumstantial "
        "psychoeducation 50mg/day b.i.d. p.o. 10 a.m. f/u");
    QStringList unknown;
    // Each word of the note is cut out the same way as in Words, so the comparison lists every
    // word the dictionaries reject rather than stopping at the first.
    for (const LineWord &w : WordsOfLine(note)) {
        const QString word = note.mid(w.start, w.end - w.start);
        if (!session_->LookUpWord(word).found)
            unknown.append(word);
    }
    QCOMPARE(unknown, QStringList());
}

void TestSpellingEngine::personalWordsAreAddedAndForgotten()
{
    prepareReal();
    // With the personal file gone, AddToEngine has to make it again.
    QFile::remove(data_->file(kPersonal));
    QCOMPARE(session_->LookUpWord(QStringLiteral("Okafor")).found, false);
    // The trailing blank of the selected text is not stored.
    QVERIFY(session_->AddToEngine(QStringLiteral("Okafor ")));
    // The file is made with its four header lines; the blank is dropped.
    QCOMPARE(test::ReadAll(data_->file(kPersonal)), QByteArray("\n\n\n\nOkafor\n"));
    QVERIFY(session_->LookUpWord(QStringLiteral("Okafor")).found);
    QVERIFY(session_->AddToEngine(QStringLiteral("Zentrix")));
    QCOMPARE(test::ReadAll(data_->file(kPersonal)), QByteArray("\n\n\n\nOkafor\nZentrix\n"));

    // The screen rewrites the file without a word: the engine forgets it.
    QString error;
    QVERIFY(RewritePersonalDictionary(data_->file(kPersonal), { QStringLiteral("Zentrix") }, &error));
    QVERIFY(session_->LookUpWord(u"Okafor"_s).found); // until the file is read again
    // The test relies on this empty lookup, which is itself not found, to make the session read
    // the personal file again; afterwards the word removed from the file is unknown.
    QCOMPARE(session_->LookUpInEngine(QString()), SpellingSession::Lookup::NotFound);
    QVERIFY(!session_->LookUpWord(QStringLiteral("Okafor")).found);
    // The kept personal word is found in lower case as well.
    QVERIFY(session_->LookUpWord(QStringLiteral("zentrix")).found);
    // Words of the main dictionary are untouched by rereading the personal file.
    QVERIFY(session_->LookUpWord(QStringLiteral("the")).found);
    // A word made by another hand into the file is taken up as well.
    QVERIFY(test::WriteAll(data_->file(kPersonal), "\n\n\n\nZentrix\nQuorvane\n"));
    // The same empty lookup takes up a file changed outside the session.
    QCOMPARE(session_->LookUpInEngine(QString()), SpellingSession::Lookup::NotFound);
    QVERIFY(session_->LookUpWord(QStringLiteral("quorvane")).found);
}

void TestSpellingEngine::missingMainDictionaryFailsTheLoad()
{
    // The fresh folder was never seeded, so the main dictionary file does not exist.
    session_ = new SpellingSession(BuiltInSpellingLibrary());
    const SpellingSession::Preparation p = session_->Prepare(data_->file(kMain), data_->file(kPersonal));
    QCOMPARE(p.messages, QStringList { u"There was a problem loading the dictionary"_s });
    // The entry points were all found, so this is a dictionary failure, told apart from the
    // library failures of preparationMessages; resultText names the missing main file.
    QVERIFY(p.entryPointsFound);
    QVERIFY(!p.ready);
    QVERIFY(session_->resultText().contains(kMain));
    // Lookups go on failing as engine errors; the word counts as found.
    const SpellingSession::WordCheck check = session_->LookUpWord(QStringLiteral("Teh"));
    // With a failing engine the word is reported as found, and engineError marks that the answer
    // is not from the dictionary.
    QVERIFY(check.found);
    QVERIFY(check.engineError);
}

void TestSpellingEngine::preparationMessages_data()
{
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QByteArray>("missing");
    QTest::addColumn<QString>("message");
    // %1 takes the name of the entry point that could not be found.
    const QString proc
        = QStringLiteral("Call to 'GetProcAddress' failed trying to get function address for '%1' in 'edxspell.dll'");
    // When the library does not load, the missing entry points are never looked for, so only the
    // load failure is reported.
    QTest::newRow("library") << false << QByteArray() << "Call to 'LoadLibrary' failed trying to load 'edxspell.dll'";
    // One row per entry point; since the add entry point is always missing too, the expected
    // messages show the lookup order as version, lookup, guess, add, and for the add row both
    // names are the same.
    for (const char *name : { kEdxVersionName, kEdxLookupName, kEdxGuessName, kEdxAddName })
        QTest::newRow(name) << true << QByteArray(name) << proc.arg(QLatin1String(name));
}

void TestSpellingEngine::preparationMessages()
{
    QFETCH(bool, loads);
    QFETCH(QByteArray, missing);
    QFETCH(QString, message);
    test::FakeSpellingLibrary library;
    library.loads = loads;
    // With two missing, the first in the order of lookup is named.
    library.missing = { missing, QByteArray(kEdxAddName) };
    // A session on the stack that lives only in this test; session_ stays null for cleanup.
    SpellingSession session(library);
    const SpellingSession::Preparation p = session.Prepare(data_->file(kMain), data_->file(kPersonal));
    QCOMPARE(p.messages, QStringList { message });
    QVERIFY(!p.ready);
    QVERIFY(!p.entryPointsFound);
}

void TestSpellingEngine::extendedAnsiNote()
{
    test::FakeSpellingLibrary library;
    // init resets this note for the next test.
    test::FakeEngine().note = "Extended ANSI Guessing is: ON";
    SpellingSession session(library);
    const SpellingSession::Preparation p = session.Prepare(data_->file(kMain), data_->file(kPersonal));
    // The engine's note reaches the caller as a reworded message, and the preparation is still
    // ready.
    QCOMPARE(p.messages, QStringList { u"Extended ANSI guessing is ON"_s });
    QVERIFY(p.ready);
}

QTEST_GUILESS_MAIN(TestSpellingEngine)
#include "test_spelling_engine.moc"
