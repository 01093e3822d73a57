/*
 * Qt Test suite that drives the favourites dialog (CManageURLs), the search dialog (CSearch) and
 * the popup browser through their public methods and named buttons. It then checks what they leave
 * behind: list contents, the saved-URL file, the navigator's page count and address, captured
 * messages and window geometry. Most tests build a WebFixture for a temporary data folder and
 * navigator, while init clears the settings before every slot so a key one test writes, such as
 * the search address, cannot reach the next.
 */
#include "LocalHttpServer.h"
#include "ScriptedMessagePresenter.h"
#include "WebFixture.h"

#include "platform/Settings.h"
#include "web/CManageURLs.h"
#include "web/CSearch.h"
#include "web/CTestBrowser.h"
#include "web/SavedUrls.h"
#include "web/WebSettings.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace corvane;
using namespace Qt::StringLiterals;
using namespace corvane::test;

class TestWebDialogs : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init before each test slot, so every test starts with empty settings.
    void init() { OpenSettings()->clear(); }
    void favouritesOpenWithCurrentAddress();
    void favouritesSaveAndDelete();
    void favouritesGoToUrl();
    void searchEmptyTerm();
    void searchTwoWords();
    void popupBrowser();

private:
    static QStringList listTexts(QListWidget *list);
};

// Returns the item texts in row order, or an empty list when the widget has no rows.
QStringList TestWebDialogs::listTexts(QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

void TestWebDialogs::favouritesOpenWithCurrentAddress()
{
    WebFixture f;
    // The file is written out of order (c, a, b) while the check below expects a, b, c, so the
    // dialog shows the saved addresses sorted.
    WriteAll(f.data.file(QLatin1String(kSavedUrlsFile)), "http://c.org/\nhttp://a.org/\nhttp://b.org/\n");
    f.navigator->ShowLocalPage(QStringLiteral("Page1.htm"));
    CManageURLs dialog(f.navigator);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add / Delete / Go to URL"));
    QCOMPARE(dialog.urlEdit()->text(), f.fileUrl(QStringLiteral("Page1.htm")));
    QCOMPARE(listTexts(dialog.urlList()), (QStringList { u"http://a.org/"_s, u"http://b.org/"_s, u"http://c.org/"_s }));
    // Row 1 of the sorted list is b, and choosing it copies that address into the edit.
    dialog.urlList()->setCurrentRow(1);
    QCOMPARE(dialog.urlEdit()->text(), QStringLiteral("http://b.org/"));
}

void TestWebDialogs::favouritesSaveAndDelete()
{
    WebFixture f;
    const QString file = f.data.file(QLatin1String(kSavedUrlsFile));
    CManageURLs dialog(f.navigator);
    QVERIFY(listTexts(dialog.urlList()).isEmpty()); // missing file: empty list, no message

    // An empty edit saves nothing.
    dialog.urlEdit()->clear();
    // Clicking by object name tests the button's wiring, and with an empty edit no file is
    // created.
    dialog.findChild<QPushButton *>(QStringLiteral("saveUrlButton"))->click();
    QVERIFY(!QFile::exists(file));

    // The same address twice is listed twice.
    for (const char *address : { "http://a.org", "http://a.org", "http://a.org/more" }) {
        dialog.urlEdit()->setText(QString::fromLatin1(address));
        // Each SaveUrl appends the edit's text without checking for a copy already in the list.
        dialog.SaveUrl();
    }
    QCOMPARE(
        listTexts(dialog.urlList()), (QStringList { u"http://a.org"_s, u"http://a.org"_s, u"http://a.org/more"_s }));

    // Delete without a chosen entry removes nothing.
    dialog.DeleteUrl();
    // With no current row nothing is chosen, so all three saved lines stay in the file.
    QCOMPARE(ReadSavedUrls(file).size(), 3);

    // Deleting the prefix removes both copies and keeps the longer address.
    dialog.urlList()->setCurrentRow(0);
    // Text typed over the edit does not choose what is deleted: the selected row does, and the
    // edit then shows the deleted address.
    dialog.urlEdit()->setText(QStringLiteral("typed over"));
    dialog.findChild<QPushButton *>(QStringLiteral("deleteUrlButton"))->click();
    QCOMPARE(dialog.urlEdit()->text(), QStringLiteral("http://a.org"));
    QCOMPARE(listTexts(dialog.urlList()), QStringList { u"http://a.org/more"_s });
    QCOMPARE(ReadAll(file), QByteArray("http://a.org/more\n"));
    // After the rewrite the temporary saved-URL file must not be left behind.
    QVERIFY(!QFile::exists(f.data.file(QLatin1String(kTempSavedUrlsFile))));
}

void TestWebDialogs::favouritesGoToUrl()
{
    WebFixture f;
    CManageURLs dialog(f.navigator);
    dialog.urlEdit()->clear();
    // An empty edit must not navigate, so the page count stays 0.
    dialog.GoToUrl();
    QCOMPARE(f.navigator->pagesShown(), 0);
    // A plain file path is accepted and becomes a file URL once committed.
    dialog.urlEdit()->setText(f.data.file(QStringLiteral("Page2.htm")));
    dialog.findChild<QPushButton *>(QStringLiteral("goToUrlButton"))->click();
    QCOMPARE(f.navigator->pagesShown(), 1);
    QCOMPARE(f.committedUrl(), f.fileUrl(QStringLiteral("Page2.htm")));
}

void TestWebDialogs::searchEmptyTerm()
{
    // Messages are captured here instead of shown, so their text and caption can be compared.
    ScriptedMessagePresenter seam;
    WebFixture f;
    CSearch dialog(f.navigator);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Search The Web"));
    QVERIFY(dialog.termEdit()->text().isEmpty());
    dialog.findChild<QPushButton *>(QStringLiteral("searchButton"))->click();
    QCOMPARE(seam.messageTexts(), QStringList { u"Please enter an item to search the Web for."_s });
    QCOMPARE(seam.messages.first().caption, QStringLiteral("Important Message"));
    QCOMPARE(f.navigator->pagesShown(), 0);
}

void TestWebDialogs::searchTwoWords()
{
    WebFixture f;
    LocalHttpServer server;
    auto settings = OpenSettings();
    // The search address points at the local server so no outside network is used, and sync writes
    // it before CSearch reads it.
    settings->setValue(QLatin1String(kSearchAddressKey), server.url(QStringLiteral("/search")).toString());
    settings->sync();
    CSearch dialog(f.navigator);
    dialog.termEdit()->setText(QStringLiteral("lithium toxicity"));
    dialog.Search();
    QCOMPARE(f.navigator->currentAddress(),
        server.url(QStringLiteral("/search")).toString()
            + QStringLiteral("?hl=en&num=&start=0&safe=off&q=%22lithium toxicity%22"));
    // On the wire the browser escapes the blank.
    QCOMPARE(server.requestLines.first(),
        QByteArray("GET /search?hl=en&num=&start=0&safe=off&q=%22lithium%20toxicity%22 HTTP/1.1"));
    // The URL box is still empty straight after Search and is filled later, so the check waits up
    // to 6000 ms.
    QVERIFY(dialog.urlBox()->toPlainText().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(dialog.urlBox()->toPlainText(), f.navigator->GetCurrentAddress(), 6000);
    QVERIFY(dialog.urlBox()->toPlainText().contains(QStringLiteral("/search?hl=en")));
}

void TestWebDialogs::popupBrowser()
{
    TempDataFolder data;
    WriteAll(data.file(QStringLiteral("A.htm")), PageHtml(QStringLiteral("A")));
    WriteAll(data.file(QStringLiteral("B.htm")), PageHtml(QStringLiteral("B")));
    PopupBrowser popup;
    QVERIFY(!popup.current());

    popup.Show(data.file(QStringLiteral("A.htm")));
    // A QPointer becomes null once the window is destroyed, which is what the close check relies
    // on.
    QPointer<CTestBrowser> first = popup.current();
    QVERIFY(first);
    QCOMPARE(first->windowTitle(), QStringLiteral(" Corvane Web Browser"));
    QVERIFY(first->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(first->isVisible());
    // Assistive technology meets a window with its title, not a filler.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(first);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), first->windowTitle());
    const QRect screen = first->screen()->geometry();
    const QRect frame = first->frameGeometry();
    // For a 1920×1080 screen at 0,0, the frame's left edge is at 20 and its top plus height is
    // 1040.
    QCOMPARE(frame.left(), screen.left() + 20);
    QCOMPARE(frame.top() + frame.height(), screen.top() + screen.height() - 40);
    QTRY_COMPARE(first->browser()->title(), QStringLiteral("A"));

    // One at a time: the second address goes to the same window.
    popup.Show(data.file(QStringLiteral("B.htm")));
    QCOMPARE(popup.current(), first.data());
    QTRY_COMPARE(first->browser()->title(), QStringLiteral("B"));

    // Closing destroys it; the next call makes a new one.
    first->close();
    QTRY_VERIFY(!first);
    QVERIFY(!popup.current());
    popup.Show(data.file(QStringLiteral("A.htm")));
    QPointer<CTestBrowser> second = popup.current();
    QVERIFY(second && second != first);
    // Deleting the window directly also clears current, just as closing does.
    delete second.data();
    QVERIFY(!popup.current());
}

// QTEST_MAIN supplies main and runs each slot, and the moc include is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(TestWebDialogs)
#include "test_web_dialogs.moc"
