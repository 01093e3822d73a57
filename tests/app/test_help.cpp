/*
 * Checks the program's help pages and the window that shows them. Every topic in HelpTopics must
 * resolve to a resource page whose title matches the contents list, and every local link must
 * point to another topic. ProgramHelp::Open is then tested for which topic it shows, the page's
 * style, the contents selection, the accessible names, reusing one window and its size.
 * MarkUnavailableCommands is tried first on small strings and then on the real pages, with a
 * CommandDispatcher whose handlers decide what is available. All slots share one ProgramHelp
 * member, so a window one slot leaves open is still there for the next.
 */
#include "TestSupport.h"

#include "app/CHelpWindow.h"
#include "app/CommandDispatcher.h"
#include "app/CommandTable.h"

#include <QAccessible>
#include <QFile>
#include <QGuiApplication>
#include <QListWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {
// What the help window asks about a dispatcher's commands.
std::function<bool(int)> available(const CommandDispatcher &dispatcher)
{
    // The lambda holds a reference to the dispatcher, so it must not be called once that
    // dispatcher is gone; below, each dispatcher lives in a block that also holds the Open calls
    // that use it.
    return [&dispatcher](int command) { return dispatcher.isAvailable(command); };
}
} // namespace

class TestHelp : public QObject {
    Q_OBJECT

private slots:
    void everyTopicIsAPage();
    void linksBetweenPagesResolve();
    void openTopicShowsHelpWindow_data();
    void openTopicShowsHelpWindow();
    void helpWindowIsReusedAndSized();
    void unavailableCommandsAreMarked_data();
    void unavailableCommandsAreMarked();
    void helpPagesFollowTheCommands();

private:
    // One ProgramHelp serves every slot, so its window carries over from slot to slot until a slot
    // closes it.
    ProgramHelp help_;
};

void TestHelp::everyTopicIsAPage()
{
    // Collects each topic's file name, so the named topics checked after the loop are looked up
    // among the real ones.
    QStringList files;
    for (const HelpTopic &t : HelpTopics()) {
        // An empty resource means the name is not a topic, as the NOSUCHTOPIC check at the end
        // shows.
        const QString resource = HelpTopicResource(QString::fromLatin1(t.file));
        QVERIFY2(!resource.isEmpty(), t.file);
        QFile f(resource);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        // The page's title is the name the contents list shows for it.
        static const QRegularExpression title(QStringLiteral("<title>([^<]*)</title>"));
        // Whitespace around the title inside the tag is ignored by the trim.
        QCOMPARE(title.match(html).captured(1).trimmed(), QString::fromLatin1(t.title));
        QVERIFY2(html.size() > 600, t.file); // a real page, not a stub
        files << QString::fromLatin1(t.file);
    }
    // The topics other screens open by name.
    QVERIFY(files.contains(QStringLiteral("PATIENTRECORDTOOLS.HTM")));
    QVERIFY(files.contains(QStringLiteral("BILLINGINVOICE.HTM")));
    QVERIFY(HelpTopicResource(QStringLiteral("NOSUCHTOPIC.HTM")).isEmpty());
}

void TestHelp::linksBetweenPagesResolve()
{
    // The capture stops at '#', so "PAGE.HTM#part" is checked as "PAGE.HTM"; a link that starts
    // with '#' needs at least one character before it and so gives no match.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"#:]+)"));
    for (const HelpTopic &t : HelpTopics()) {
        QFile f(HelpTopicResource(QString::fromLatin1(t.file)));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        auto it = href.globalMatch(html);
        while (it.hasNext()) {
            const QString target = it.next().captured(1);
            // Every target must be a known topic; the message names the page and the link it
            // holds.
            QVERIFY2(
                !HelpTopicResource(target).isEmpty(), qPrintable(QString::fromLatin1(t.file) + u" -> "_s + target));
        }
    }
}

void TestHelp::openTopicShowsHelpWindow_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("title");
    // Each row gives the name asked for, the topic the window must then show and that page's
    // title: the name is matched regardless of case, an anchor is dropped, and an empty or unknown
    // name falls back to CORVANEHELP.HTM.
    QTest::newRow("billing") << "BILLINGINVOICE.HTM"
                             << "BILLINGINVOICE.HTM"
                             << "Superbill and invoices";
    QTest::newRow("patients, any case") << "patientRecordTools.htm"
                                        << "PATIENTRECORDTOOLS.HTM"
                                        << "Patient records";
    QTest::newRow("anchor") << "HOMEPANEL.HTM#buttons"
                            << "HOMEPANEL.HTM"
                            << "The home panel";
    QTest::newRow("empty") << ""
                           << "CORVANEHELP.HTM"
                           << "Contents";
    QTest::newRow("unknown") << "MISSING.HTM"
                             << "CORVANEHELP.HTM"
                             << "Contents";
}

void TestHelp::openTopicShowsHelpWindow()
{
    QFETCH(QString, topic);
    QFETCH(QString, shown);
    QFETCH(QString, title);
    // Opens in the shared help_, so later rows reuse the window the first row made.
    help_.Open(topic);
    CHelpWindow *window = help_.window();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Corvane Help System"));
    QVERIFY(window->isVisible());
    QCOMPARE(window->currentTopic(), shown);
    QCOMPARE(window->browser()->documentTitle(), title);
    // The pages share one style sheet: headings carry its colour.
    bool styledHeading = false;
    for (QTextBlock b = window->browser()->document()->begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().headingLevel() == 1) {
            // Only the first fragment of each top-level heading is compared.
            QCOMPARE(b.begin().fragment().charFormat().foreground().color(), QColor(0x1a, 0x4f, 0x86));
            styledHeading = true;
        }
    }
    QVERIFY(styledHeading);
    // The contents list marks the page shown, and showing the window (which
    // focuses the list) does not move the reader elsewhere.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    // The short wait lets the focus change reach the list before the topic is read again.
    QTest::qWait(10);
    QCOMPARE(window->currentTopic(), shown);
    auto *contents = window->findChild<QListWidget *>(QStringLiteral("helpContents"));
    // Each contents item keeps its topic's file name under Qt::UserRole, which is how the selected
    // item is matched to the page.
    QCOMPARE(contents->currentItem()->data(Qt::UserRole).toString(), shown);

    // Assistive technology meets a window with its title, not a filler, and
    // both of its parts named.
    QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(window);
    QVERIFY(a11y);
    QCOMPARE(a11y->role(), QAccessible::Window);
    QCOMPARE(a11y->text(QAccessible::Name), QStringLiteral("Corvane Help System"));
    QCOMPARE(QAccessible::queryAccessibleInterface(contents)->text(QAccessible::Name), QStringLiteral("Help topics"));
    QCOMPARE(
        QAccessible::queryAccessibleInterface(window->browser())->text(QAccessible::Name), QStringLiteral("Help page"));
}

void TestHelp::helpWindowIsReusedAndSized()
{
    help_.Open(QStringLiteral("BILLINGINVOICE.HTM"));
    CHelpWindow *first = help_.window();
    help_.Open(QStringLiteral("PATIENTRECORDTOOLS.HTM"));
    // A second Open must reuse the first window, not make another.
    QCOMPARE(help_.window(), first);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Seven tenths of the available width by six sevenths of the height, in integer steps: a 1280
    // by 1024 area gives 896 by 877.
    QCOMPARE(first->size(), QSize(area.width() * 7 / 10, area.height() * 6 / 7));
    // Choosing a topic in the contents list shows it.
    auto *contents = first->findChild<QListWidget *>(QStringLiteral("helpContents"));
    // Needs at least three topics in the list.
    QListWidgetItem *item = contents->item(2);
    // Emits the signal directly, as a click on the item would.
    contents->itemClicked(item);
    QCOMPARE(first->currentTopic(), item->data(Qt::UserRole).toString());
    first->close(); // deletes itself
    // The check retries, since the window may be gone only a few event-loop turns after close.
    QTRY_VERIFY(!help_.window());
    // Once the old window is gone, Open with an empty topic makes a new one.
    help_.Open(QString());
    QVERIFY(help_.window());
    help_.window()->close();
}

void TestHelp::unavailableCommandsAreMarked_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("available");
    QTest::addColumn<QString>("shown");
    const QString note = QStringLiteral(" <i>(not available in this version yet)</i>");
    // Each row gives the input, the answer every command gets and the output; the marks always go,
    // and for an unavailable command a link inside is reduced to its text and the note follows the
    // marked part.
    QTest::newRow("unmarked") << "<p>Plain <a href=\"X.HTM\">text</a>.</p>" << false
                              << "<p>Plain <a href=\"X.HTM\">text</a>.</p>";
    QTest::newRow("available") << "<p><!--needs 1-->Opens <a href=\"X.HTM\">it</a>.<!--/needs--> More.</p>" << true
                               << "<p>Opens <a href=\"X.HTM\">it</a>. More.</p>";
    QTest::newRow("not available") << "<p><!--needs 1-->Opens <a href=\"X.HTM\">it</a>.<!--/needs--> More.</p>" << false
                                   << u"<p>Opens it."_s + note + u" More.</p>"_s;
    // A marked part may span lines, and each of two marks gets its own note.
    QTest::newRow("two, over lines") << "<!--needs 1-->a\nb<!--/needs--> c <!--needs 2-->d<!--/needs-->" << false
                                     << u"a\nb"_s + note + u" c d"_s + note;
}

void TestHelp::unavailableCommandsAreMarked()
{
    QFETCH(QString, html);
    QFETCH(bool, available);
    QFETCH(QString, shown);
    // The lambda ignores the command number, so every mark in a row gets the same answer.
    QCOMPARE(MarkUnavailableCommands(html, [available](int) { return available; }), shown);
}

void TestHelp::helpPagesFollowTheCommands()
{
    // Every mark names a command of the main window.
    static const QRegularExpression mark(QStringLiteral("<!--needs (\\d+)-->"));
    int marks = 0;
    for (const HelpTopic &t : HelpTopics()) {
        QFile f(HelpTopicResource(QString::fromLatin1(t.file)));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        // Equal counts of opening and closing marks are checked per page, a first sign that no
        // mark is left open.
        QCOMPARE(html.count(QStringLiteral("<!--needs ")), html.count(QStringLiteral("<!--/needs-->")));
        auto it = mark.globalMatch(html);
        while (it.hasNext()) {
            // The number in the mark is a command id that FindCommand must know.
            const int command = it.next().captured(1).toInt();
            QVERIFY2(FindCommand(command), qPrintable(QString::number(command)));
            ++marks;
        }
    }
    // At least four marks, so the check cannot pass with a pattern that matches nothing.
    QVERIFY(marks >= 4);

    // While the prescription composer is not there, the home panel's page
    // says so instead of sending the reader to a greyed-out button ...
    {
        CommandDispatcher dispatcher;
        // A fresh dispatcher has no handler for WritePrescription, so the command counts as
        // unavailable.
        QVERIFY(!dispatcher.isAvailable(cmd::WritePrescription));
        help_.Open(QStringLiteral("HOMEPANEL.HTM"), available(dispatcher));
        const QString text = help_.window()->browser()->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("Opens the prescription composer. (not available in this version yet)")),
            qPrintable(text));
    }
    // ... and once it is, the page reads as written.
    {
        CommandDispatcher dispatcher;
        // An empty handler is enough to make the command available.
        dispatcher.setHandler(cmd::WritePrescription, [] {});
        QVERIFY(dispatcher.isAvailable(cmd::WritePrescription));
        // The previous block left HOMEPANEL.HTM shown with the other dispatcher; a different page
        // is opened in between so the home panel is shown again under the new answer.
        help_.Open(QStringLiteral("PRESCRIPTIONS.HTM"), available(dispatcher));
        help_.Open(QStringLiteral("HOMEPANEL.HTM"), available(dispatcher));
        const QString text = help_.window()->browser()->toPlainText();
        QVERIFY(text.contains(QStringLiteral("Opens the prescription composer.")));
        QVERIFY(!text.contains(QStringLiteral("not available")));
    }
    // Closes the window the last Open left.
    help_.window()->close();
}

QTEST_MAIN(TestHelp)
#include "test_help.moc"
