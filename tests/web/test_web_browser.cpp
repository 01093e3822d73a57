/*
 * These tests drive the embedded browser through WebFixture, whose navigator, status pane, form
 * and data folder they inspect after each command. ShowLocalPage and ShowInBrowser return only
 * once a load has ended, failed or timed out, so checks right after them see the final status,
 * while a zero-delay timer sees the state during the wait. LocalHttpServer listens on a loopback
 * port, answering, staying silent or sending part of a page by mode, and records each request
 * line. Settings are cleared before every test, so timeout and service addresses start at their
 * defaults unless a test writes them.
 */
#include "LocalHttpServer.h"
#include "ScriptedMessagePresenter.h"
#include "WebFixture.h"

#include "platform/Settings.h"
#include "web/CWebPage.h"
#include "web/ServiceAddresses.h"
#include "web/Translation.h"
#include "web/WebSettings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTcpServer>
#include <QWebEngineProfile>
#include <QtTest>

using namespace corvane;
using namespace corvane::test;

class TestWebBrowser : public QObject {
    Q_OBJECT

private slots:
    void init();
    void localDocuments_data();
    void localDocuments();
    void timeOut_data();
    void timeOut();
    void failedPage_data();
    void failedPage();
    void navigationDuringWait();
    void previousAndNext();
    void translateCurrentPage();
    void translateDocument();
    void navigationPolicy();
    void copyAndPaste();

private:
    static QVariant runScript(CWebBrowser2 *browser, const QString &script);
};

// runJavaScript is asynchronous, so its callback stores the value and sets done while qWaitFor
// spins events for up to 10 s. On timeout the result is an invalid QVariant, which reads as false
// or an empty string, so a QTRY around it simply tries again.
QVariant TestWebBrowser::runScript(CWebBrowser2 *browser, const QString &script)
{
    QVariant result;
    bool done = false;
    browser->page()->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        return QVariant();
    return result;
}

void TestWebBrowser::init()
{
    // This undoes the timeout and service addresses that other tests write.
    OpenSettings()->clear();
}

void TestWebBrowser::localDocuments_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("pdf");
    QTest::newRow("html page") << "Page1.htm" << false;
    QTest::newRow("pdf document") << "Pain Medications.pdf" << true;
}

void TestWebBrowser::localDocuments()
{
    QFETCH(QString, name);
    QFETCH(bool, pdf);
    WebFixture f;
    QSignalSpy downloads(f.browser()->page()->profile(), &QWebEngineProfile::downloadRequested);
    QSignalSpy shown(f.navigator, &WebNavigator::pageShown);
    const QString path = f.data.file(name);

    QString textDuringWait;
    bool progressDuringWait = false;
    // The timer fires inside ShowLocalPage's wait and records the pane text and the progress bar
    // as they are then.
    QTimer::singleShot(0, f.navigator, [&] {
        textDuringWait = f.pane->text();
        progressDuringWait = f.navigator->progressBar()->isVisible();
    });
    f.navigator->ShowLocalPage(name);

    // The pane shows the plain local path, while GetCurrentAddress gives the file URL.
    QCOMPARE(textDuringWait, QStringLiteral("  Loading URL %1:     ").arg(path));
    QVERIFY(progressDuringWait);
    QCOMPARE(f.pane->text(), QStringLiteral("  Web Page Loaded:    %1").arg(path));
    QVERIFY(!f.navigator->progressBar()->isVisible());
    QCOMPARE(f.navigator->pagesShown(), 1);
    QCOMPARE(f.navigator->currentAddress(), path);
    QCOMPARE(f.navigator->GetCurrentAddress(), f.fileUrl(name));
    QCOMPARE(shown.count(), 1);
    // The second argument of pageShown is false after a good load, and the time-out and failure
    // tests expect true.
    QCOMPARE(shown.at(0).at(1).toBool(), false);
    QVERIFY(f.browser()->IsSilent());
    if (pdf) {
        // Shown by the built-in viewer, not handed off as a download.
        QCOMPARE(downloads.count(), 0);
        // The viewer builds its page asynchronously, so the check is repeated until the embed
        // element appears.
        QTRY_VERIFY(runScript(f.browser(), QStringLiteral("document.querySelector('embed') !== null")).toBool());
    } else {
        QCOMPARE(runScript(f.browser(), QStringLiteral("document.getElementById('text').textContent")).toString(),
            QStringLiteral("First body"));
    }
}

void TestWebBrowser::timeOut_data()
{
    QTest::addColumn<int>("mode");
    // pagesBefore is how many local pages are shown first, and homeCalls is how often the home
    // handler is expected to run: once with no earlier page, never after two.
    QTest::addColumn<int>("pagesBefore");
    QTest::addColumn<int>("homeCalls");
    QTest::addColumn<QString>("shownAfter");
    // Early on the start page replaces a page that never comes.
    QTest::newRow("first page never answers") << int(LocalHttpServer::Mode::Silent) << 0 << 1 << "Test_Web_Page.htm";
    // Later the previous page stays: it was never replaced.
    QTest::newRow("never answers after two pages") << int(LocalHttpServer::Mode::Silent) << 2 << 0 << "Page2.htm";
    // A page that began to show and never finished is left for the previous one.
    QTest::newRow("never finishes after two pages") << int(LocalHttpServer::Mode::Partial) << 2 << 0 << "Page2.htm";
}

void TestWebBrowser::timeOut()
{
    QFETCH(int, mode);
    QFETCH(int, pagesBefore);
    QFETCH(int, homeCalls);
    QFETCH(QString, shownAfter);
    WebFixture f;
    int homes = 0;
    // The handler counts its calls and loads the start page, which itself counts as a page shown.
    f.navigator->setHomeHandler([&] {
        ++homes;
        f.navigator->ShowLocalPage(QStringLiteral("Test_Web_Page.htm"));
    });
    if (pagesBefore >= 2) {
        f.navigator->ShowLocalPage(QStringLiteral("Page1.htm"));
        f.navigator->ShowLocalPage(QStringLiteral("Page2.htm"));
    }
    LocalHttpServer server(static_cast<LocalHttpServer::Mode>(mode));
    QVERIFY(server.isListening());
    auto settings = OpenSettings();
    // A 1.5 s timeout keeps the wait short, and sync writes it before the navigator reads it.
    settings->setValue(QLatin1String(kPageTimeoutKey), 1500);
    settings->sync();

    const QString address = server.url(QStringLiteral("/slow")).toString();
    QSignalSpy shown(f.navigator, &WebNavigator::pageShown);
    f.navigator->ShowInBrowser(address);

    QCOMPARE(f.pane->text(), QStringLiteral("  Web Page timed out:    %1").arg(address));
    QCOMPARE(homes, homeCalls);
    QCOMPARE(shown.last().at(1).toBool(), true);
    QCOMPARE(f.navigator->currentAddress(), address);
    // After two earlier pages with no home call this is 2 + 0 + 1 = 3. With none before it is 0 +
    // 1 + 1 = 2, counting the timed-out address and the start page.
    QCOMPARE(f.navigator->pagesShown(), pagesBefore + homeCalls + 1);
    QTRY_COMPARE(f.committedUrl(), f.fileUrl(shownAfter));
    // The server did receive the request, so the time-out came from its silent or partial answer
    // and not from a refused connection.
    QVERIFY(!server.requestLines.isEmpty());
}

void TestWebBrowser::failedPage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("pagesBefore");
    // A failed page is never taken for a time-out: the view says it failed
    // and nothing is sent Home, early on or later.
    QTest::newRow("first page missing") << "missing" << 0;
    QTest::newRow("missing after two pages") << "missing" << 2;
    QTest::newRow("first page, connection refused") << "refused" << 0;
    QTest::newRow("refused after two pages") << "refused" << 2;
}

void TestWebBrowser::failedPage()
{
    QFETCH(QString, kind);
    QFETCH(int, pagesBefore);
    WebFixture f;
    int homes = 0;
    f.navigator->setHomeHandler([&] { ++homes; });
    if (pagesBefore >= 2) {
        f.navigator->ShowLocalPage(QStringLiteral("Page1.htm"));
        f.navigator->ShowLocalPage(QStringLiteral("Page2.htm"));
    }
    // This names a document that does not exist in the data folder.
    QString address = f.data.file(QStringLiteral("No Such Document.htm"));
    if (kind == QLatin1String("refused")) {
        // A port that was just free: nothing answers there.
        QTcpServer probe;
        // Listening on port 0 of localhost takes a free port, and closing it right away leaves
        // nothing listening there, so the connection is refused.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        address = QStringLiteral("http://127.0.0.1:%1/code/296.20").arg(probe.serverPort());
        probe.close();
    }
    QSignalSpy shown(f.navigator, &WebNavigator::pageShown);
    f.navigator->ShowInBrowser(address);

    QCOMPARE(f.pane->text(), QStringLiteral("  Web Page failed:    %1").arg(address));
    QCOMPARE(homes, 0);
    QCOMPARE(shown.last().at(1).toBool(), true);
    QCOMPARE(f.navigator->currentAddress(), address);
    // The failed load counts as one page, and no start page is added.
    QCOMPARE(f.navigator->pagesShown(), pagesBefore + 1);
    // The failure page is built after the call returns, so its text is polled until the 'failed'
    // element exists.
    QTRY_COMPARE(runScript(f.browser(),
                     QStringLiteral("document.getElementById('failed') ? "
                                    "document.getElementById('failed').textContent : ''"))
                     .toString(),
        QStringLiteral("This page could not be loaded."));
    QCOMPARE(
        runScript(f.browser(), QStringLiteral("document.getElementById('address').textContent")).toString(), address);
}

void TestWebBrowser::navigationDuringWait()
{
    WebFixture f;
    // The silent server keeps ShowInBrowser waiting, and at 200 ms, still inside that wait, the
    // timer loads a local page.
    LocalHttpServer server(LocalHttpServer::Mode::Silent);
    // A command that arrives during the wait runs, with its own wait.
    bool ran = false;
    QTimer::singleShot(200, f.navigator, [&] {
        ran = true;
        f.navigator->ShowLocalPage(QStringLiteral("Page1.htm"));
    });
    f.navigator->ShowInBrowser(server.url().toString());
    QVERIFY(ran);
    // Both loads count, and once the call returns no wait is left open, while the view ends on
    // Page1.
    QCOMPARE(f.navigator->pagesShown(), 2);
    QVERIFY(!f.navigator->isWaiting());
    QTRY_COMPARE(f.committedUrl(), f.fileUrl(QStringLiteral("Page1.htm")));
}

void TestWebBrowser::previousAndNext()
{
    WebFixture f;
    // A blank address loads nothing and adds nothing to the count.
    f.navigator->ShowInBrowser(QStringLiteral("  ")); // nothing to show, nothing counted
    QCOMPARE(f.navigator->pagesShown(), 0);
    f.navigator->ShowLocalPage(QStringLiteral("Page1.htm"));
    // With only one page there is nowhere to move, so both moves return false.
    QVERIFY(!f.navigator->GoToPreviousPage());
    QVERIFY(!f.navigator->GoToNextPage());
    f.navigator->ShowLocalPage(QStringLiteral("Page2.htm"));
    QCOMPARE(f.pane->text(), QStringLiteral("  Web Page Loaded:    %1").arg(f.data.file(QStringLiteral("Page2.htm"))));
    // The move returns true when history allows it, but the commit comes later, so the URL is
    // polled.
    QVERIFY(f.navigator->GoToPreviousPage());
    QTRY_COMPARE(f.committedUrl(), f.fileUrl(QStringLiteral("Page1.htm")));
    // The status follows the move instead of naming the page left behind.
    QTRY_COMPARE(
        f.pane->text(), QStringLiteral("  Web Page Loaded:    %1").arg(f.data.file(QStringLiteral("Page1.htm"))));
    QVERIFY(f.navigator->GoToNextPage());
    QTRY_COMPARE(f.committedUrl(), f.fileUrl(QStringLiteral("Page2.htm")));
    QTRY_COMPARE(
        f.pane->text(), QStringLiteral("  Web Page Loaded:    %1").arg(f.data.file(QStringLiteral("Page2.htm"))));
}

void TestWebBrowser::translateCurrentPage()
{
    ScriptedMessagePresenter seam;
    WebFixture f;
    LocalHttpServer server;
    auto settings = OpenSettings();
    // The page translation address points at the local server, so the request it causes can be
    // seen.
    settings->setValue(
        QLatin1String(kPageTranslationAddressKey), server.url(QStringLiteral("/translate_n")).toString());
    settings->sync();

    // Right after start nothing happens.
    f.navigator->ShowLocalPage(QStringLiteral("Page1.htm"));
    TranslateCurrentWebPage(f.navigator);
    QCOMPARE(f.navigator->pagesShown(), 1);
    QVERIFY(seam.messages.isEmpty());

    // A local page is refused with the explanation.
    f.navigator->ShowLocalPage(QStringLiteral("Page2.htm"));
    // A local page is refused, and LocalPageTranslationMessage supplies the text that is shown.
    TranslateCurrentWebPage(f.navigator);
    QCOMPARE(seam.messageTexts(), QStringList { LocalPageTranslationMessage() });
    QCOMPARE(f.navigator->pagesShown(), 2);

    // An outside page goes through the translation service.
    const QString page = server.url(QStringLiteral("/article")).toString();
    f.navigator->ShowInBrowser(page);
    TranslateCurrentWebPage(f.navigator);
    // Four pages: two local ones, the article and the translation page.
    QCOMPARE(f.navigator->pagesShown(), 4);
    // The article address goes after u= as given, since it holds no characters that need escaping.
    QVERIFY(server.requestLines.contains(
        QByteArray("GET /translate_n?hl=en&ie=UTF8&sl=en&tl=es&u=") + page.toUtf8() + " HTTP/1.1"));
    // The only message is the one for the local page.
    QCOMPARE(seam.messages.size(), 1);
}

void TestWebBrowser::translateDocument()
{
    WebFixture f;
    LocalHttpServer server;
    auto settings = OpenSettings();
    settings->setValue(QLatin1String(kTranslationAddressKey), server.url(QStringLiteral("/paste")).toString());
    settings->sync();
    // The document translation address is opened as it is, with no query added.
    TranslateDocument(f.navigator);
    QCOMPARE(f.navigator->currentAddress(), server.url(QStringLiteral("/paste")).toString());
    QCOMPARE(server.requestLines.first(), QByteArray("GET /paste HTTP/1.1"));
}

void TestWebBrowser::navigationPolicy()
{
    WebFixture f;
    WriteAll(f.data.file(QStringLiteral("Links.htm")),
        "<html><body><a id='blank' target='_blank' href='Page2.htm'>new window</a>"
        "<a id='odd' href='ms-its:help.chm::/a.htm'>help</a></body></html>");
    f.navigator->ShowLocalPage(QStringLiteral("Links.htm"));

    // An address of an unknown kind is never followed.
    runScript(f.browser(), QStringLiteral("document.getElementById('odd').click()"));
    QCOMPARE(f.committedUrl(), f.fileUrl(QStringLiteral("Links.htm")));

    // A link that asks for a new window opens in the same view.
    runScript(f.browser(), QStringLiteral("document.getElementById('blank').click()"));
    QTRY_COMPARE(f.committedUrl(), f.fileUrl(QStringLiteral("Page2.htm")));
}

void TestWebBrowser::copyAndPaste()
{
    WebFixture f;
    WriteAll(f.data.file(QStringLiteral("Form.htm")),
        "<html><body><p id='text'>Lithium levels</p><input id='field'></body></html>");
    f.navigator->ShowLocalPage(QStringLiteral("Form.htm"));
    // The window is activated and the view focused so that the copy and paste commands act on the
    // page.
    f.window.activateWindow();
    f.browser()->setFocus();

    // The clipboard is emptied first, so the check cannot pass on text left from before.
    QGuiApplication::clipboard()->clear();
    runScript(f.browser(), QStringLiteral("getSelection().selectAllChildren(document.getElementById('text'))"));
    // Copy takes the text selected in the page.
    f.form->Copy();
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Lithium levels"));

    QGuiApplication::clipboard()->setText(QStringLiteral("pasted text"));
    runScript(f.browser(), QStringLiteral("document.getElementById('field').focus()"));
    // Paste puts the clipboard text into the page's focused field, and the value appears
    // asynchronously.
    f.form->Paste();
    QTRY_COMPARE(runScript(f.browser(), QStringLiteral("document.getElementById('field').value")).toString(),
        QStringLiteral("pasted text"));
}

// A full application object is needed for the web view and the clipboard.
QTEST_MAIN(TestWebBrowser)
#include "test_web_browser.moc"
