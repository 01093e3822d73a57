/*
 * These tests cover the web helpers that need no window: turning typed addresses into URLs, the
 * policy for each URL scheme, building search and translation addresses, the service values read
 * from settings, and the saved-URL list file. The saved-URL functions read and write that file as
 * Windows-1252 bytes, end each appended address with "\n", and delete through a scratch file.
 * After a delete the scratch file is gone, and a failed delete leaves the list byte for byte as it
 * was. init clears settings so each test starts on default values.
 */
#include "TestSupport.h"

#include "platform/Settings.h"
#include "web/AddressRules.h"
#include "web/SavedUrls.h"
#include "web/ServiceAddresses.h"
#include "web/WebSettings.h"

#include <QFile>
#include <QtTest>

using namespace corvane;
using namespace Qt::StringLiterals;
using corvane::test::ReadAll;
using corvane::test::TempDataFolder;
using corvane::test::WriteAll;

class TestWebCore : public QObject {
    Q_OBJECT

private slots:
    void init() { OpenSettings()->clear(); }

    void addressToUrl_data();
    void addressToUrl();
    void navigationPolicy_data();
    void navigationPolicy();

    void searchAddress_data();
    void searchAddress();
    void pageTranslation_data();
    void pageTranslation();
    void serviceSettings();

    void readSavedUrls();
    void appendSavedUrl();
    void savedUrlsAreWindows1252();
    void deleteKeepsPrefixedAddresses();
    void deleteFailureLeavesFile();
};

void TestWebCore::addressToUrl_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("url");
    QTest::newRow("data document") << "/data/folder/Pain Medications.pdf"
                                   << "file:///data/folder/Pain Medications.pdf";
    QTest::newRow("web") << "https://example.org/a?b=1"
                         << "https://example.org/a?b=1";
    QTest::newRow("drive path") << "c:\\program files\\orvik\\x.htm"
                                << "file:///c:/program files/orvik/x.htm";
    QTest::newRow("bare host") << "example.org"
                               << "http://example.org";
    QTest::newRow("blank") << "  "
                           << "";
}

void TestWebCore::addressToUrl()
{
    QFETCH(QString, address);
    QFETCH(QString, url);
    QCOMPARE(AddressToUrl(address).toString(), url);
}

void TestWebCore::navigationPolicy_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("policy");
    // http and file URLs are shown in the view, mailto goes to the desktop, and javascript and
    // unknown schemes are refused.
    QTest::newRow("http") << "http://a.org/" << int(NavigationPolicy::ShowInView);
    QTest::newRow("file") << "file:///tmp/a.pdf" << int(NavigationPolicy::ShowInView);
    QTest::newRow("mail") << "mailto:doc@example.org" << int(NavigationPolicy::HandToDesktop);
    QTest::newRow("javascript") << "javascript:alert(1)" << int(NavigationPolicy::Refuse);
    QTest::newRow("unknown scheme") << "ms-its:help.chm::/a.htm" << int(NavigationPolicy::Refuse);
}

void TestWebCore::navigationPolicy()
{
    QFETCH(QString, url);
    QFETCH(int, policy);
    QCOMPARE(int(PolicyForUrl(QUrl(url))), policy);
}

void TestWebCore::searchAddress_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("address");
    // The term is wrapped in %22 after this query prefix.
    const QString page = QStringLiteral("https://s.example/search?hl=en&num=&start=0&safe=off&q=%22");
    QTest::newRow("two words") << "lithium toxicity" << page + u"lithium toxicity%22"_s;
    QTest::newRow("one word") << "bupropion" << page + u"bupropion%22"_s;
    // '&', '#', '+' and '%' become %26, %23, %2B and %25, while spaces and '=' stay. This keeps
    // "a&safe=on" inside q instead of adding a second safe parameter.
    QTest::newRow("query characters") << "a&safe=on #1 + 5%" << page + u"a%26safe=on %231 %2B 5%25%22"_s;
}

void TestWebCore::searchAddress()
{
    QFETCH(QString, term);
    QFETCH(QString, address);
    QCOMPARE(BuildSearchAddress(QStringLiteral("https://s.example/search"), term), address);
}

void TestWebCore::pageTranslation_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("result");
    // With one page shown the answer is NotYet whatever the address. From two pages on, http and
    // https addresses translate, and any file: URL is local.
    QTest::newRow("right after start") << 1 << "https://a.org/" << int(PageTranslation::NotYet);
    QTest::newRow("web page") << 2 << "https://a.org/" << int(PageTranslation::Translate);
    QTest::newRow("plain http") << 5 << "http://a.org/x" << int(PageTranslation::Translate);
    QTest::newRow("local page") << 2 << "file:///data/Test_Web_Page.htm" << int(PageTranslation::LocalPage);
    // A document whose name happens to contain "http" is still local.
    QTest::newRow("local named http") << 3 << "file:///data/http-guide.htm" << int(PageTranslation::LocalPage);
}

void TestWebCore::pageTranslation()
{
    QFETCH(int, pages);
    QFETCH(QString, current);
    QFETCH(int, result);
    QCOMPARE(int(PageTranslationFor(pages, current)), result);
}

void TestWebCore::serviceSettings()
{
    QCOMPARE(SearchServiceAddress(), QLatin1String(kDefaultSearchAddress));
    QCOMPARE(PageTimeoutMs(), kDefaultPageTimeoutMs);
    // The page address follows u=, with its '&' escaped as %26 so that "y=2" stays part of the
    // page address.
    QCOMPARE(BuildPageTranslationAddress(PageTranslationAddress(), QStringLiteral("http://a.org/p?x=1&y=2")),
        QStringLiteral("https://translate.google.com/translate_n?hl=en&ie=UTF8&sl=en&tl=es"
                       "&u=http://a.org/p?x=1%26y=2"));
    auto settings = OpenSettings();
    settings->setValue(QLatin1String(kSearchAddressKey), QStringLiteral("http://127.0.0.1:9/find"));
    settings->setValue(QLatin1String(kPageTimeoutKey), 250);
    settings->sync();
    QCOMPARE(SearchServiceAddress(), QStringLiteral("http://127.0.0.1:9/find"));
    QCOMPARE(PageTimeoutMs(), 250);
    // A value that is not a number falls back to the default timeout.
    settings->setValue(QLatin1String(kPageTimeoutKey), QStringLiteral("never"));
    settings->sync();
    QCOMPARE(PageTimeoutMs(), kDefaultPageTimeoutMs);
}

void TestWebCore::readSavedUrls()
{
    TempDataFolder folder;
    const QString path = folder.file(QLatin1String(kSavedUrlsFile));
    // A missing file reads as an empty list.
    QVERIFY(ReadSavedUrls(path).isEmpty());
    QVERIFY(WriteAll(path, "http://b.org/\r\n\nhttp://a.org/\nhttp://c.org/"));
    // Lines end at "\n" or "\r\n" and blank lines are skipped, while order is kept and a last line
    // with no line end is still read.
    QCOMPARE(ReadSavedUrls(path), (QStringList { u"http://b.org/"_s, u"http://a.org/"_s, u"http://c.org/"_s }));
}

void TestWebCore::savedUrlsAreWindows1252()
{
    TempDataFolder folder;
    const QString path = folder.file(QLatin1String(kSavedUrlsFile));
    const QString temp = folder.file(QLatin1String(kTempSavedUrlsFile));
    // A list written by the older program: e-acute, the euro sign (0x80)
    // and a curly quote (0x93) are single bytes.
    WriteAll(path, QByteArray("http://caf\xE9.org/\r\nhttp://x.org/\x80\x93\r\n"));
    const QStringList read = ReadSavedUrls(path);
    QCOMPARE(
        read, (QStringList { QStringLiteral("http://caf\u00E9.org/"), QStringLiteral("http://x.org/\u20AC\u201C") }));

    // The new address is encoded as single bytes of the code page and ends with "\n", while the
    // earlier "\r\n" lines are left as they were.
    QVERIFY(AppendSavedUrl(path, QStringLiteral("http://na\u00EFve.org/\u2014")));
    QCOMPARE(ReadAll(path), QByteArray("http://caf\xE9.org/\r\nhttp://x.org/\x80\x93\r\nhttp://na\xEFve.org/\x97\n"));

    // A character the code page lacks is refused and named; nothing is written.
    QString error;
    QVERIFY(!AppendSavedUrl(path, QStringLiteral("http://\u043C\u0438\u0440.org/"), &error));
    // The error contains the character that has no byte in the code page.
    QVERIFY2(error.contains(QStringLiteral("\u043C")), qPrintable(error));
    QCOMPARE(ReadSavedUrls(path).size(), 3);

    // Deleting matches the decoded line and keeps the others' bytes.
    QVERIFY(DeleteSavedUrl(path, temp, QStringLiteral("http://caf\u00E9.org/")));
    QCOMPARE(ReadAll(path), QByteArray("http://x.org/\x80\x93\r\nhttp://na\xEFve.org/\x97\n"));
}

void TestWebCore::appendSavedUrl()
{
    TempDataFolder folder;
    const QString path = folder.file(QLatin1String(kSavedUrlsFile));
    // An empty address is refused before any file is created.
    QVERIFY(!AppendSavedUrl(path, QString()));
    QVERIFY(!QFile::exists(path));
    QVERIFY(AppendSavedUrl(path, QStringLiteral("http://a.org/")));
    // Appending the same address twice keeps both copies.
    QVERIFY(AppendSavedUrl(path, QStringLiteral("http://a.org/")));
    QCOMPARE(ReadAll(path), QByteArray("http://a.org/\nhttp://a.org/\n"));
    // The file is created readable neither by the group nor by others.
    QCOMPARE(QFile::permissions(path) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    // A last line without its line end is not joined to the new address.
    QVERIFY(WriteAll(path, "http://x.org/"));
    QVERIFY(AppendSavedUrl(path, QStringLiteral("http://y.org/")));
    QCOMPARE(ReadSavedUrls(path), (QStringList { u"http://x.org/"_s, u"http://y.org/"_s }));
}

void TestWebCore::deleteKeepsPrefixedAddresses()
{
    TempDataFolder folder;
    const QString path = folder.file(QLatin1String(kSavedUrlsFile));
    const QString temp = folder.file(QLatin1String(kTempSavedUrlsFile));
    QVERIFY(WriteAll(path, "http://a.org\r\nhttp://a.org/long\nhttp://a.org\nxhttp://a.org\nhttp://b.org"));
    QVERIFY(DeleteSavedUrl(path, temp, QStringLiteral("http://a.org")));
    QCOMPARE(ReadSavedUrls(path), (QStringList { u"http://a.org/long"_s, u"xhttp://a.org"_s, u"http://b.org"_s }));
    // The scratch file is removed after a successful delete.
    QVERIFY(!QFile::exists(temp));
    // Deleting an address that is not there keeps everything.
    QVERIFY(DeleteSavedUrl(path, temp, QStringLiteral("http://zzz.org")));
    QCOMPARE(ReadSavedUrls(path).size(), 3);
}

void TestWebCore::deleteFailureLeavesFile()
{
    TempDataFolder folder;
    const QString path = folder.file(QLatin1String(kSavedUrlsFile));
    QVERIFY(WriteAll(path, "http://a.org/\nhttp://b.org/\n"));
    // The scratch file cannot be created in a folder that does not exist.
    const QString temp = folder.file(QStringLiteral("missing/TempSavedURLs.txt"));
    QString error;
    // The call returns false, fills error and leaves the list file's bytes unchanged.
    QVERIFY(!DeleteSavedUrl(path, temp, QStringLiteral("http://a.org/"), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(ReadAll(path), QByteArray("http://a.org/\nhttp://b.org/\n"));
    // A list file that does not exist also gives false.
    QVERIFY(!DeleteSavedUrl(folder.file(QStringLiteral("none.txt")), temp, QStringLiteral("x")));
}

// A QCoreApplication is enough here, since no widget is created.
QTEST_GUILESS_MAIN(TestWebCore)
#include "test_web_core.moc"
