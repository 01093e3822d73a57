/*
 * Tests the command layer. BuildMainMenu must produce a fixed list of titles and command numbers.
 * Every number sent from the menu, toolbar, accelerators and home panel must be in the command
 * table, and each dispatched command must log its service event and then a "cmd:N" entry, as
 * captured by CommandRecorder. Screen commands stay unavailable, with disabled menu items, until a
 * handler is set, and menu items follow availability through notifyAvailabilityChanged. Outside
 * programs and web addresses come from the OutsidePrograms/ and WebAddresses/ settings, with
 * built-in fallbacks, and the last test drives a whole CMainFrame through its toggles, actions and
 * shortcuts.
 */
#include "CommandRecorder.h"
#include "TestSupport.h"

#include "app/AppServices.h"
#include "app/CMainFrame.h"
#include "app/CommandDispatcher.h"
#include "app/CommandTable.h"
#include "app/MainMenu.h"
#include "app/OutsidePrograms.h"
#include "platform/DataFolder.h"
#include "platform/Settings.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

using namespace corvane;
using namespace Qt::StringLiterals;
using corvane::test::CommandRecorder;

namespace {
// The menu bar as lines: "Menu > Sub-menu > Item = number", separators "---".
void flatten(const QList<QAction *> &actions, const QString &path, QStringList &out)
{
    // Walks depth-first in menu order, so the lines come out in the order the user sees them. A
    // sub-menu's own action adds no line; its leaves carry the full path, e.g. Notes Editor under
    // &Records gives "&Records > Notes Editor > MS Word = 32806".
    for (QAction *a : actions) {
        // The prefix is empty at the top level, which is why bar-level separators appear in the
        // expected list as a bare "---".
        const QString prefix = path.isEmpty() ? QString() : path + QStringLiteral(" > ");
        // Tested before menu(): a separator would otherwise fall to the last branch and be printed
        // with its data read as 0.
        if (a->isSeparator())
            out << prefix + QStringLiteral("---");
        else if (a->menu())
            flatten(a->menu()->actions(), prefix + a->text(), out);
        else
            out << prefix + a->text() + QStringLiteral(" = ") + QString::number(a->data().toInt());
    }
}

// findChildren searches recursively, so actions of nested menus are found as long as they descend
// from the bar. Several numbers appear on more than one item (32806, 32800, 32831), and this
// returns whichever such action comes first in child order.
QAction *findItem(QMenuBar &bar, int number)
{
    for (QAction *a : bar.findChildren<QAction *>()) {
        // Sub-menu title actions are skipped, so only items that send a command can match.
        if (!a->menu() && a->data().toInt() == number)
            return a;
    }
    // Callers read null as "not in the menu"; screenCommandsAreAbsentUntilConnected accepts either
    // that or a disabled item.
    return nullptr;
}

// The exact menu in order, with & before each mnemonic letter. The same command can sit under
// several items: 32806, 32805 and 32808 appear under both Notes Editor and Text Editors, 32800
// under Records and Tools, and 32831 as both Home entries.
const QStringList kExpectedMenu = {
    u"&View > &Toolbar = 59392"_s,
    u"&View > &Status Bar = 59393"_s,
    u"&Home = 32831"_s,
    u"&Appointments = 4423"_s,
    u"&Records > &PATIENT RECORDS = 32799"_s,
    u"&Records > &EMail Document = 32800"_s,
    u"&Records > Notes Editor > MS Word = 32806"_s,
    u"&Records > Notes Editor > MS WordPad = 32805"_s,
    u"&Records > Notes Editor > MS NotePad = 32808"_s,
    u"&Billing > Superbill = 380"_s,
    u"&Billing > CPS Form 1500 = 7036"_s,
    u"&Billing > Billing Info = 32792"_s,
    u"&DSM-IV Criteria = 32789"_s,
    u"D&x Trees > Process Decision Trees = 6002"_s,
    u"D&x Trees > ---"_s,
    u"D&x Trees > Anxiety Disorder Decision Tree = 6004"_s,
    u"D&x Trees > General Medical Disorder Decision Tree = 6005"_s,
    u"D&x Trees > Mood Disorder Decision Tree = 6006"_s,
    u"D&x Trees > Psychotic Disorder Decision Tree = 6007"_s,
    u"D&x Trees > Somatoform Disorder Decision Tree = 6008"_s,
    u"D&x Trees > Substance-Abuse Disorder Decision Tree = 6009"_s,
    u"Assessme&nt > Mental State Exam = 321"_s,
    u"Assessme&nt > Mental Status Exam = 322"_s,
    u"Assessme&nt > Psychological History = 320"_s,
    u"Assessme&nt > Physical Symptoms = 324"_s,
    u"Assessme&nt > Psychiatric Report = 325"_s,
    u"Assessme&nt > Substance Abuse = 326"_s,
    u"Assessme&nt > Suicide / Homicide = 327"_s,
    u"Assessme&nt > Mental Status Exam - Form = 32813"_s,
    u"Assessme&nt > Intake Interview - General = 32812"_s,
    u"Assessme&nt > Intake Interview - Form = 32811"_s,
    u"Meas&urement = 32796"_s,
    u"---"_s,
    u"&Medications > Common Medications = 32793"_s,
    u"&Medications > All Medications = 32773"_s,
    u"&Medications > Pain Medications = 6001"_s,
    u"&Medications > Conditions / Disorders = 32884"_s,
    u"&Medications > Write Electronic Prescription = 32774"_s,
    u"&Psychotherapy > List of Psychotherapies = 32885"_s,
    u"&Psychotherapy > ---"_s,
    u"&Psychotherapy > Adlerian Therapy = 32815"_s,
    u"&Psychotherapy > Behavioral Therapy = 32816"_s,
    u"&Psychotherapy > Cognitive behavior Therapy (CBT) = 32817"_s,
    u"&Psychotherapy > Cognitive Therapy = 32818"_s,
    u"&Psychotherapy > Existential Therapy = 32819"_s,
    u"&Psychotherapy > Feminist Therapy = 32820"_s,
    u"&Psychotherapy > Gestalt Therapy = 32821"_s,
    u"&Psychotherapy > Multicultural Therapy = 32822"_s,
    u"&Psychotherapy > Multigenerational Family Therapy = 32830"_s,
    u"&Psychotherapy > Narrative Therapy = 32823"_s,
    u"&Psychotherapy > Person-centered Therapy = 32824"_s,
    u"&Psychotherapy > Psychoanalytic Therapy = 32825"_s,
    u"&Psychotherapy > Rational emotive behavior Therapy (REBT) = 32826"_s,
    u"&Psychotherapy > Reality Therapy = 32827"_s,
    u"&Psychotherapy > Relational Therapy = 32828"_s,
    u"&Psychotherapy > Solution-focused brief Therapy = 32829"_s,
    u"---"_s,
    u"&Search = 32791"_s,
    u"&Favorites = 32881"_s,
    u"&Links = 32795"_s,
    u"&Translate > Translate Current Web Page = 32887"_s,
    u"&Translate > ---"_s,
    u"&Translate > Translate Document = 32886"_s,
    u"Sess&ion Timer = 4422"_s,
    u"T&ools > Backup / Restore Files = 32906"_s,
    u"T&ools > Create Header for Custom Note = 32804"_s,
    u"T&ools > Text Editors > MS Word = 32806"_s,
    u"T&ools > Text Editors > MS WordPad = 32805"_s,
    u"T&ools > Text Editors > MS NotePad = 32808"_s,
    u"T&ools > Glossary = 1027"_s,
    u"T&ools > Feedback = 32800"_s,
    u"T&ools > Calendar = 32908"_s,
    u"Hom&e = 32831"_s,
    u"&Help > &Help = 32777"_s,
    u"&Help > &About Corvane... = 208"_s,
};

// Commands whose screens are built elsewhere: not carried out until a
// screen is connected.
const QList<int> kScreenCommands = { 4423, 32799, 380, 6002, 6004, 6005, 6006, 6007, 6008, 6009, 32796, 32774, 32791,
    32881, 32795, 32887, 32886, 4422, 32906, 32804 };
} // namespace

// Qt Test runs each private slot as a test function, calling init before every one; a slot named
// X_data supplies the rows that X is run once for.
class TestCommands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void menuMatchesTable();
    void everyCommandHasAnAction();
    void commandActions_data();
    void commandActions();
    void screenCommandsAreAbsentUntilConnected_data();
    void screenCommandsAreAbsentUntilConnected();
    void homeShowsChoiceBeforeStartPage();
    void menuItemsFollowAvailability();
    void webAddressesComeFromSettings();
    void missingOutsideProgramIsNamed();
    void configuredOutsideProgramIsUsed();
    void documentViewerIsNamedOrUsed();
    void mainFrameToolbarAcceleratorsAndToggles();
};

void TestCommands::init()
{
    // The settings object is shared across tests, so clearing it keeps addresses and program paths
    // set by one test from changing the next.
    OpenSettings()->clear();
}

void TestCommands::menuMatchesTable()
{
    CommandDispatcher dispatcher;
    CommandRecorder recorder(dispatcher);
    QMenuBar bar;
    // BuildMainMenu both fills the bar and binds its items to the dispatcher, which is what lets
    // later tests see availability reflected on them.
    BuildMainMenu(&bar, &dispatcher);
    QStringList lines;
    flatten(bar.actions(), QString(), lines);
    // Comparing whole string lists makes a moved, renamed or renumbered item fail as a single
    // mismatch in the list.
    QCOMPARE(lines, kExpectedMenu);
    // Every title of the bar can be reached with Alt and its letter.
    for (QAction *title : bar.actions()) {
        // Separators have no text and are skipped. Any other title without an & letter yields an
        // empty mnemonic and fails with its own text as the message.
        if (!title->isSeparator())
            QVERIFY2(QKeySequence::mnemonic(title->text()) != QKeySequence(), qPrintable(title->text()));
    }
}

void TestCommands::everyCommandHasAnAction()
{
    // Every number sent by the menu, the toolbar, the accelerators and the
    // home panel's pop-ups is known to the command table.
    QList<int> numbers;
    // Rows whose command is zero send nothing and are left out, as are zero entries in the home
    // buttons' lists below.
    for (const MenuRow &row : MainMenuRows())
        if (row.command)
            numbers << row.command;
    for (const ToolBarButton &b : ToolBarButtons())
        numbers << b.command;
    for (const Accelerator &a : Accelerators())
        numbers << a.command;
    for (const char *name : { "Medications", "Assessment", "Psychotherapies", "CPT" })
        for (const PopupItem &item : HomePopupMenu(QString::fromLatin1(name)))
            numbers << item.command;
    for (const HomeButton &b : HomeButtons())
        for (int n : b.commands)
            if (n)
                numbers << n;
    // Checks both directions. Each collected number must be known to FindCommand, and each table
    // entry must appear among the collected numbers unless it is ShowChoice or ReloadPatientStore.
    // Those two are exempt because they are sent by other windows rather than through these lists.
    for (int n : numbers)
        QVERIFY2(FindCommand(n), qPrintable(QString::number(n)));
    // ... and every command of the table is reachable or sent by other windows.
    for (const CommandRow &entry : CommandRows())
        QVERIFY2(numbers.contains(entry.number) || entry.number == cmd::ShowChoice
                || entry.number == cmd::ReloadPatientStore,
            qPrintable(QString::number(entry.number)));
}

// Each row pairs a command number with the first event the recorder should log. The text before
// the colon names the service that received the request, and the rest is its argument.
void TestCommands::commandActions_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("event");
    // The row name is the number itself, so a failing row reports which command broke.
    const auto row = [](int n, const char *event) { QTest::addRow("%d", n) << n << event; };
    row(32792, "group:Billing");
    row(32789, "group:DSM");
    row(32793, "group:CommonMeds");
    row(32773, "group:AllMeds");
    row(32884, "group:Conditions");
    row(32794, "group:Choice");
    row(32800, "page:EMailTest.htm");
    row(1027, "page:test_glossary.html");
    row(6001, "page:Pain Medications.pdf");
    row(321, "page:Mental State Exam.pdf");
    row(322, "page:Mental Status Exam.pdf");
    row(320, "page:Psychological History.pdf");
    row(324, "page:Physical Symptoms.pdf");
    row(325, "page:Psychiatric Report.pdf");
    row(326, "page:Substance Abuse.pdf");
    row(327, "page:Suicide Homicide.pdf");
    row(32813, "page:Mental Status Examination Outline.pdf");
    row(32812, "page:The Initial Psychiatric Interview.pdf");
    row(32811, "page:Initial Psychiatric Assessment Form.pdf");
    row(32815, "page:ADLERIAN THEORY.pdf");
    row(32816, "page:BEHAVIORAL THERAPY.pdf");
    row(32817, "page:COGNITIVE BEHAVIOR THERAPY (CBT).pdf");
    row(32818, "page:COGNITIVE THERAPY.pdf");
    row(32819, "page:EXISTENTIAL THERAPY.pdf");
    row(32820, "page:FEMINIST THERAPY.pdf");
    row(32821, "page:GESTALT THERAPY.pdf");
    row(32822, "page:MULTICULTURAL THERAPY.pdf");
    row(32830, "page:MULTIGENERATIONAL FAMILY THERAPY.pdf");
    row(32823, "page:NARRATIVE THERAPY.pdf");
    row(32824, "page:PERSON-CENTERED THERAPY.pdf");
    row(32825, "page:PSYCHOANALYTIC THERAPY.pdf");
    row(32826, "page:RATIONAL EMOTIVE BEHAVIOR THERAPY (REBT).pdf");
    row(32827, "page:REALITY THERAPY.pdf");
    row(32828, "page:RELATIONAL THERAPY.pdf");
    row(32829, "page:SOLUTION-FOCUSED BRIEF THERAPY.pdf");
    row(8040, "page:ChangestotheCodes.pdf");
    row(8041, "page:CPT Coding Changes for 2013.pdf");
    row(8042, "page:Crosswalk of 2012 CPT Codes to 2013 CPT Codes.pdf");
    row(8043, "page:CPT Code Changes for 2013 (Behavioral Health).pdf");
    row(32885, "browser:https://en.wikipedia.org/wiki/List_of_psychotherapies");
    // "<data>" stands for the per-row temporary data folder; commandActions replaces it with that
    // folder's path before comparing.
    row(7036, "document:<data>/Health-Insurance-Claim-Form-{OWCP-1500}.PDF");
    row(32777, "help:");
    row(208, "about");
    row(59392, "toggleToolBar");
    row(59393, "toggleStatusBar");
    row(57634, "webCopy");
    row(57637, "webPaste");
    row(2773, "webBack");
    row(2774, "webForward");
    row(8044, "reloadPatientStore");
}

void TestCommands::commandActions()
{
    QFETCH(int, number);
    QFETCH(QString, event);
    // Created before dispatching, so the document row's expected path can be built from this
    // folder's path.
    test::TempDataFolder folder;
    CommandDispatcher dispatcher;
    CommandRecorder recorder(dispatcher);
    // These commands must be available with no handlers set, unlike those in kScreenCommands.
    QVERIFY(dispatcher.isAvailable(number));
    QVERIFY(dispatcher.dispatch(number));
    event.replace(QStringLiteral("<data>"), folder.path());
    // Exactly two entries: the service event, then "cmd:N". For 32885 that is "browser:" plus the
    // address, then "cmd:32885", so neither a message nor a second action may slip in.
    QCOMPARE(recorder.events, (QStringList { event, QStringLiteral("cmd:%1").arg(number) }));
}

void TestCommands::screenCommandsAreAbsentUntilConnected_data()
{
    QTest::addColumn<int>("number");
    for (int n : kScreenCommands)
        QTest::addRow("%d", n) << n;
}

void TestCommands::screenCommandsAreAbsentUntilConnected()
{
    QFETCH(int, number);
    CommandDispatcher dispatcher;
    CommandRecorder recorder(dispatcher);
    QMenuBar bar;
    BuildMainMenu(&bar, &dispatcher);
    // Without a handler the command is unavailable and dispatch returns false. The recorder then
    // logs "cmd:N (not handled)" instead of "cmd:N".
    QVERIFY(!dispatcher.isAvailable(number));
    QVERIFY(!dispatcher.dispatch(number));
    QCOMPARE(recorder.events, QStringList { QStringLiteral("cmd:%1 (not handled)").arg(number) });
    QVERIFY(!findItem(bar, number) || !findItem(bar, number)->isEnabled());

    int opened = 0;
    // Connecting the screen makes the next dispatch call it exactly once and return true. Its menu
    // item is then enabled without an explicit notifyAvailabilityChanged call here.
    dispatcher.setHandler(number, [&opened] { ++opened; });
    QVERIFY(dispatcher.dispatch(number));
    QCOMPARE(opened, 1);
    if (QAction *item = findItem(bar, number))
        QVERIFY(item->isEnabled());
}

void TestCommands::homeShowsChoiceBeforeStartPage()
{
    CommandDispatcher dispatcher;
    CommandRecorder recorder(dispatcher);
    // Home logs two events before its own cmd entry: the Choice group first, then the start page.
    QVERIFY(dispatcher.dispatch(cmd::Home));
    // The second dispatch repeats the whole triple, so the expected log is once + once, six
    // entries.
    QVERIFY(dispatcher.dispatch(cmd::Home)); // again, even though the page is already shown
    const QStringList once = { u"group:Choice"_s, u"page:Test_Web_Page.htm"_s, u"cmd:32831"_s };
    QCOMPARE(recorder.events, once + once);
}

void TestCommands::menuItemsFollowAvailability()
{
    CommandDispatcher dispatcher;
    // Group commands depend on showTabGroup being set in the dispatcher's context. With it null,
    // both the Billing Info item and the DSM-IV Criteria bar entry start disabled, and dispatch
    // refuses.
    dispatcher.context().showTabGroup = nullptr; // the layout has not connected yet
    QMenuBar bar;
    BuildMainMenu(&bar, &dispatcher);
    QAction *billingInfo = findItem(bar, cmd::BillingInfo);
    QAction *dsm = findItem(bar, cmd::DsmCriteria); // a menu-bar entry of its own
    QVERIFY(billingInfo && dsm);
    QVERIFY(!billingInfo->isEnabled());
    QVERIFY(!dsm->isEnabled());
    QVERIFY(!dispatcher.dispatch(cmd::BillingInfo));

    QStringList groups;
    dispatcher.context().showTabGroup = [&groups](const QString &g) { groups << g; };
    // Called after installing the callback so the bound menu items re-read availability and become
    // enabled.
    dispatcher.notifyAvailabilityChanged();
    QVERIFY(billingInfo->isEnabled());
    QVERIFY(dsm->isEnabled());
    // Triggering the menu action reaches the same callback that dispatch uses, passing the group
    // name "DSM".
    dsm->trigger();
    QCOMPARE(groups, QStringList { u"DSM"_s });
}

void TestCommands::webAddressesComeFromSettings()
{
    CommandDispatcher dispatcher;
    CommandRecorder recorder(dispatcher);
    // The stored address has surrounding spaces; the recorded one is the address with them
    // trimmed.
    OpenSettings()->setValue(
        QStringLiteral("WebAddresses/ListOfPsychotherapies"), QStringLiteral(" https://example.org/therapies "));
    QVERIFY(dispatcher.dispatch(cmd::ListOfPsychotherapies));
    // A value of only spaces counts as unset, so the command falls back to DefaultWebAddress for
    // the same key.
    OpenSettings()->setValue(QStringLiteral("WebAddresses/ListOfPsychotherapies"), QStringLiteral("  "));
    QVERIFY(dispatcher.dispatch(cmd::ListOfPsychotherapies));
    QCOMPARE(recorder.events,
        (QStringList { u"browser:https://example.org/therapies"_s, u"cmd:32885"_s,
            u"browser:"_s + DefaultWebAddress(u"ListOfPsychotherapies"_s), u"cmd:32885"_s }));
    // The other built-in defaults are checked only by their http prefix.
    for (const char *key : { "MedScape", "MedLine", "MedicineNet", "ICD9Codes", "ICD10Codes", "Epocrates", "MPR" })
        QVERIFY2(DefaultWebAddress(QString::fromLatin1(key)).startsWith(QLatin1String("http")), key);
}

void TestCommands::missingOutsideProgramIsNamed()
{
    ScriptedMessagePresenter seam;
    const QByteArray path = qgetenv("PATH");
    // PATH points at a folder that does not exist, so none of the built-in choices can be found.
    // It is restored right after the two dispatches.
    qputenv("PATH", "/nonexistent-folder");
    // The configured command line has arguments, but only its first word, the program name,
    // appears in the "Looked for" list.
    OpenSettings()->setValue(QStringLiteral("OutsidePrograms/Calendar"), QStringLiteral("no-such-calendar --now"));
    CommandDispatcher dispatcher;
    CommandRecorder recorder(dispatcher);
    // Empty when neither the configured program nor any default is found.
    QVERIFY(ResolveOutsideProgram(QStringLiteral("Calendar")).isEmpty());
    // dispatch still returns true: a missing program is reported as a message, and the command
    // counts as handled.
    QVERIFY(dispatcher.dispatch(cmd::Calendar));
    QVERIFY(dispatcher.dispatch(cmd::MSWord));
    qputenv("PATH", path);
    // Four events: message and cmd for Calendar, then the same for MSWord. MSWord has no setting,
    // so its list holds only the defaults, and it names the Word setting.
    QCOMPARE(recorder.events.size(), 4);
    // The configured program comes first, then the built-in choices, then
    // the setting that chooses one.
    const QString calendar = recorder.events.at(0);
    QVERIFY2(calendar.startsWith(QLatin1String("message:No program for Calendar was found.")), qPrintable(calendar));
    QVERIFY2(calendar.contains(QLatin1String("Looked for: no-such-calendar, gnome-calendar, korganizer")),
        qPrintable(calendar));
    QVERIFY2(calendar.contains(QLatin1String("\"OutsidePrograms/Calendar\"")), qPrintable(calendar));
    QCOMPARE(recorder.events.at(1), QStringLiteral("cmd:32908"));
    const QString word = recorder.events.at(2);
    QVERIFY2(word.contains(QLatin1String("Looked for: libreoffice, lowriter, abiword")), qPrintable(word));
    QVERIFY2(word.contains(QLatin1String("\"OutsidePrograms/Word\"")), qPrintable(word));
    QCOMPARE(recorder.events.at(3), QStringLiteral("cmd:32806"));
    // Through the default services the text reaches the user.
    CommandContext context;
    // InstallDefaultServices connects showMessage to the message presenter, and the
    // ScriptedMessagePresenter made at the start captures the text.
    InstallDefaultServices(context);
    context.showMessage(MissingProgramMessage(QStringLiteral("NotePad")));
    QCOMPARE(seam.messages.size(), 1);
    QVERIFY(seam.messageTexts().first().contains(QLatin1String("OutsidePrograms/NotePad")));
}

void TestCommands::configuredOutsideProgramIsUsed()
{
    // The system sh is used so the configured program surely exists; the test stops if it cannot
    // be found.
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sh"));
    QVERIFY(!shell.isEmpty());
    OpenSettings()->setValue(
        QStringLiteral("OutsidePrograms/NotePad"), QString(shell + QStringLiteral(" -c \"exit 0\"")));
    CommandDispatcher dispatcher;
    CommandRecorder recorder(dispatcher);
    QVERIFY(dispatcher.dispatch(cmd::MSNotePad));
    // The quotes are consumed when the setting is split into arguments, so "exit 0" is recorded as
    // one argument without them.
    QCOMPARE(recorder.events, (QStringList { u"program:"_s + shell + u" -c exit 0"_s, u"cmd:32808"_s }));
    // A missing configured program falls back to the installed defaults.
    OpenSettings()->setValue(QStringLiteral("OutsidePrograms/NotePad"), QStringLiteral("/no/such/editor"));
    // A configured absolute path that does not exist is passed over for the defaults. Only
    // inequality is checked, since which default exists depends on the machine.
    const ProgramCommand fallback = ResolveOutsideProgram(QStringLiteral("NotePad"));
    QVERIFY(fallback.program != QLatin1String("/no/such/editor"));
}

void TestCommands::documentViewerIsNamedOrUsed()
{
    test::TempDataFolder data;
    const QString claimForm = GetDataFilePath(QStringLiteral("Health-Insurance-Claim-Form-{OWCP-1500}.PDF"));
    CommandContext defaults;
    // defaults holds the real services. Each dispatcher below takes only its openDocument, so
    // documents reach the real viewer lookup while everything else still goes to the recorder.
    InstallDefaultServices(defaults);
    // Without this key, the first block can only try the built-in viewers.
    OpenSettings()->remove(QStringLiteral("OutsidePrograms/DocumentViewer"));
    {
        // No viewer at all: the user is told which programs were looked for
        // and which setting chooses one.
        CommandDispatcher dispatcher;
        CommandRecorder recorder(dispatcher);
        dispatcher.context().openDocument = defaults.openDocument;
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", "/nonexistent-folder");
        // With no viewer on PATH, the claim form still counts as dispatched, and the missing
        // viewer is reported as a message before cmd:7036.
        QVERIFY(dispatcher.dispatch(cmd::ClaimForm));
        qputenv("PATH", path);
        QCOMPARE(recorder.events.size(), 2);
        const QString message = recorder.events.at(0);
        QVERIFY2(
            message.startsWith(QLatin1String("message:No program for DocumentViewer was found.")), qPrintable(message));
        QVERIFY2(message.contains(QLatin1String("Looked for: xdg-open, evince, okular")), qPrintable(message));
        QVERIFY2(message.contains(QLatin1String("\"OutsidePrograms/DocumentViewer\"")), qPrintable(message));
        QCOMPARE(recorder.events.at(1), QStringLiteral("cmd:7036"));
    }
    {
        // A configured viewer gets the document's path.
        const QString shell = QStandardPaths::findExecutable(QStringLiteral("sh"));
        QVERIFY(!shell.isEmpty());
        const QString out = data.file(QStringLiteral("viewer.out"));
        // The viewer is sh running a script that writes its first argument into viewer.out. The
        // word "viewer" fills $0, so the document path lands in $1.
        OpenSettings()->setValue(QStringLiteral("OutsidePrograms/DocumentViewer"),
            QString(shell + QStringLiteral(" -c \"printf %s $1 > '%1'\" viewer").arg(out)));
        CommandDispatcher dispatcher;
        CommandRecorder recorder(dispatcher);
        dispatcher.context().openDocument = defaults.openDocument;
        QVERIFY(dispatcher.dispatch(cmd::ClaimForm));
        // Because openDocument is the real service here, no "document:" event is recorded, and no
        // message either.
        QCOMPARE(recorder.events, QStringList { u"cmd:7036"_s });
        // The viewer runs as a separate process, so the comparison polls until the file holds the
        // claim form's path.
        QTRY_COMPARE(test::ReadAll(out), claimForm.toUtf8());
    }
    OpenSettings()->remove(QStringLiteral("OutsidePrograms/DocumentViewer"));
}

void TestCommands::mainFrameToolbarAcceleratorsAndToggles()
{
    AppServices services;
    CMainFrame frame(services);
    // The frame owns its dispatcher as a child named commandDispatcher, and commands() must return
    // that same object.
    auto *dispatcher = frame.findChild<CommandDispatcher *>(QStringLiteral("commandDispatcher"));
    QVERIFY(dispatcher);
    QCOMPARE(frame.commands(), dispatcher);
    QVERIFY(!frame.menuBar()->actions().isEmpty());

    // The toolbar and status bar items act on the frame itself.
    frame.show();
    // Waiting for the window to be exposed matters because the toolbar only reports isVisible once
    // the window itself is shown.
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QToolBar *toolBar = frame.findChild<QToolBar *>();
    QAction *toolBarItem = findItem(*frame.menuBar(), cmd::ViewToolBar);
    QAction *statusBarItem = findItem(*frame.menuBar(), cmd::ViewStatusBar);
    QVERIFY(toolBar->isVisible());
    QVERIFY(toolBarItem->isChecked() && statusBarItem->isChecked());
    // The menu item and a dispatch of ViewToolBar both toggle the bar. The item's check state
    // follows each toggle: unchecked after hiding, checked again after showing.
    toolBarItem->trigger();
    QVERIFY(!toolBar->isVisible());
    QVERIFY(!toolBarItem->isChecked());
    QVERIFY(dispatcher->dispatch(cmd::ViewToolBar));
    QVERIFY(toolBar->isVisible());
    QVERIFY(toolBarItem->isChecked());
    statusBarItem->trigger();
    QVERIFY(!frame.statusBar()->isVisible());
    QVERIFY(!statusBarItem->isChecked());

    QSignalSpy reloads(&frame, &CMainFrame::patientStoreReloaded);
    // Each dispatch of ReloadPatientStore makes the frame emit patientStoreReloaded once.
    QVERIFY(dispatcher->dispatch(cmd::ReloadPatientStore));
    QCOMPARE(reloads.count(), 1);

    // Attached only now, so the earlier toggles are not among its events.
    CommandRecorder recorder(*dispatcher);
    frame.helpAction()->trigger();
    frame.copyAction()->trigger();
    frame.previousPageAction()->trigger();
    frame.nextPageAction()->trigger();
    // Each frame action goes through the dispatcher, logging its service event and then its cmd
    // entry.
    QCOMPARE(recorder.events,
        (QStringList { u"help:"_s, u"cmd:32777"_s, u"webCopy"_s, u"cmd:57634"_s, u"webBack"_s, u"cmd:2773"_s,
            u"webForward"_s, u"cmd:2774"_s }));
    QCOMPARE(frame.previousPageAction()->statusTip(), QStringLiteral("Go to previous Link"));
    QCOMPARE(frame.nextPageAction()->statusTip(), QStringLiteral("Go to next Link"));

    QMap<QString, int> keys;
    // Maps shortcut text to command number from the frame's own actions; if two actions shared a
    // shortcut, the later one would win.
    for (QAction *a : frame.actions())
        if (!a->shortcut().isEmpty())
            keys.insert(a->shortcut().toString(), a->data().toInt());
    QCOMPARE(keys.value(QStringLiteral("Ctrl+C")), int(cmd::Copy));
    QCOMPARE(keys.value(QStringLiteral("Ctrl+Ins")), int(cmd::Copy));
    QCOMPARE(keys.value(QStringLiteral("Ctrl+V")), int(cmd::Paste));
    QCOMPARE(keys.value(QStringLiteral("Shift+Ins")), int(cmd::Paste));
    // Cleared so only the key press is compared. The Ctrl+V click sent to the frame must reach the
    // Paste command through its shortcut.
    recorder.events.clear();
    QTest::keyClick(&frame, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(recorder.events, (QStringList { u"webPaste"_s, u"cmd:57637"_s }));
}

// QTEST_MAIN creates the application object and runs every slot. The moc file is included because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestCommands)
#include "test_commands.moc"
