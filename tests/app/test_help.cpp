#include "TestSupport.h"

#include "app/CHelpWindow.h"

#include <QFile>
#include <QListWidget>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBrowser>
#include <QTextBlock>
#include <QtTest>

using namespace corvane;

class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    void everyTopicIsAPage();
    void linksBetweenPagesResolve();
    void openTopicShowsHelpWindow_data();
    void openTopicShowsHelpWindow();
    void helpWindowIsReusedAndSized();
};

void TestHelp::everyTopicIsAPage()
{
    QStringList files;
    for (const HelpTopic &t : HelpTopics()) {
        const QString resource = HelpTopicResource(QString::fromLatin1(t.file));
        QVERIFY2(!resource.isEmpty(), t.file);
        QFile f(resource);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        QVERIFY2(html.contains(QStringLiteral("<title>")), t.file);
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
    static const QRegularExpression href(QStringLiteral("href=\"([^\"#:]+)"));
    for (const HelpTopic &t : HelpTopics()) {
        QFile f(HelpTopicResource(QString::fromLatin1(t.file)));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        auto it = href.globalMatch(html);
        while (it.hasNext()) {
            const QString target = it.next().captured(1);
            QVERIFY2(!HelpTopicResource(target).isEmpty(), qPrintable(QString::fromLatin1(t.file) + " -> " + target));
        }
    }
}

void TestHelp::openTopicShowsHelpWindow_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("title");
    QTest::newRow("billing") << "BILLINGINVOICE.HTM" << "BILLINGINVOICE.HTM" << "Superbill and invoices";
    QTest::newRow("patients, any case") << "patientRecordTools.htm" << "PATIENTRECORDTOOLS.HTM" << "Patient records";
    QTest::newRow("anchor") << "HOMEPANEL.HTM#buttons" << "HOMEPANEL.HTM" << "The home panel";
    QTest::newRow("empty") << "" << "CORVANEHELP.HTM" << "Corvane Help";
    QTest::newRow("unknown") << "MISSING.HTM" << "CORVANEHELP.HTM" << "Corvane Help";
}

void TestHelp::openTopicShowsHelpWindow()
{
    QFETCH(QString, topic);
    QFETCH(QString, shown);
    QFETCH(QString, title);
    OpenHelpTopic(topic);
    CHelpWindow *window = CHelpWindow::instance();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Corvane Help System"));
    QVERIFY(window->isVisible());
    QCOMPARE(window->currentTopic(), shown);
    QCOMPARE(window->browser()->documentTitle(), title);
    // The pages share one style sheet: headings carry its colour.
    bool styledHeading = false;
    for (QTextBlock b = window->browser()->document()->begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().headingLevel() == 1) {
            QCOMPARE(b.begin().fragment().charFormat().foreground().color(), QColor(0x1a, 0x4f, 0x86));
            styledHeading = true;
        }
    }
    QVERIFY(styledHeading);
    // The contents list marks the page shown, and showing the window (which
    // focuses the list) does not move the reader elsewhere.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    QTest::qWait(10);
    QCOMPARE(window->currentTopic(), shown);
    auto *contents = window->findChild<QListWidget *>(QStringLiteral("helpContents"));
    QCOMPARE(contents->currentItem()->data(Qt::UserRole).toString(), shown);
}

void TestHelp::helpWindowIsReusedAndSized()
{
    OpenHelpTopic(QStringLiteral("BILLINGINVOICE.HTM"));
    CHelpWindow *first = CHelpWindow::instance();
    OpenHelpTopic(QStringLiteral("PATIENTRECORDTOOLS.HTM"));
    QCOMPARE(CHelpWindow::instance(), first);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(first->size(), QSize(area.width() * 7 / 10, area.height() * 6 / 7));
    // Choosing a topic in the contents list shows it.
    auto *contents = first->findChild<QListWidget *>(QStringLiteral("helpContents"));
    QListWidgetItem *item = contents->item(2);
    contents->itemClicked(item);
    QCOMPARE(first->currentTopic(), item->data(Qt::UserRole).toString());
    first->close(); // deletes itself
    QTRY_VERIFY(!CHelpWindow::instance());
    OpenHelpTopic(QString());
    QVERIFY(CHelpWindow::instance());
    CHelpWindow::instance()->close();
}

QTEST_MAIN(TestHelp)
#include "test_help.moc"
