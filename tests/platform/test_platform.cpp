#include "TestSupport.h"

#include "platform/Brushes.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/Fonts.h"
#include "platform/InstanceLock.h"
#include "platform/Messages.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QtTest>

#include <sys/stat.h>

using namespace corvane;

class TestPlatform : public QObject {
    Q_OBJECT

private slots:
    void windowsDataPath_data();
    void windowsDataPath();
    void linuxDataPathKeepsCase();
    void overrideAndPrivateFolder();
    void fontHeight_data();
    void fontHeight();
    void fontFaces();
    void messageSeam();
    void brushes();
    void instanceLockRefusesSecondOwner();
    void instanceLockTakesOverDeadOwner();
};

void TestPlatform::windowsDataPath_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("program files") << "C:\\Program Files\\Orvik\\Orvik.exe"
                                   << "SavedPatientRecords.db"
                                   << "c:\\program files\\orvik\\SavedPatientRecords.db";
    QTest::newRow("exe inside a folder name") << "D:\\a.exe files\\Orvik.exe"
                                              << "Links.txt"
                                              << "d:\\Links.txt";
    QTest::newRow("upper-case EXE") << "E:\\Tools\\ORVIK.EXE"
                                    << "SavedURLs.txt"
                                    << "e:\\tools\\SavedURLs.txt";
    QTest::newRow("name keeps its case") << "C:\\X\\Orvik.exe"
                                         << "EDXMYAUX1DIC.TXT"
                                         << "c:\\x\\EDXMYAUX1DIC.TXT";
}

void TestPlatform::windowsDataPath()
{
    QFETCH(QString, program);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(DataFilePathFor(program, name), expected);
}

void TestPlatform::linuxDataPathKeepsCase()
{
    QCOMPARE(DataFilePathFor(QStringLiteral("/opt/Corvane/Orvik"), QStringLiteral("Links.txt")),
        QStringLiteral("/opt/Corvane/Links.txt"));
    // A folder whose name holds ".exe" is an ordinary folder here.
    QCOMPARE(DataFilePathFor(QStringLiteral("/home/Dr/a.exe files/Orvik"), QStringLiteral("A.txt")),
        QStringLiteral("/home/Dr/a.exe files/A.txt"));
}

void TestPlatform::overrideAndPrivateFolder()
{
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("Practice Data"));
    SetDataFolderOverride(folder);
    QCOMPARE(GetDataFilePath(QStringLiteral("SavedURLs.txt")), folder + QStringLiteral("/SavedURLs.txt"));
    QVERIFY(EnsureDataFolder());
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0700);
    SetDataFolderOverride(QString());
    QCOMPARE(DataFolder(), QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());
}

void TestPlatform::fontHeight_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("9 pt") << 90 << 96 << 1920 << -12;
    QTest::newRow("12 pt") << 120 << 96 << 1920 << -16;
    QTest::newRow("10 pt") << 100 << 96 << 1000 << -13;
    QTest::newRow("44 pt") << 440 << 96 << 1280 << -59;
    QTest::newRow("9 pt at 120 dpi") << 90 << 120 << 1920 << -15;
    // Narrow screen at 96 DPI: scaled by (10/11) squared. 90*96/72 = 120,
    // times 100/121 = 99.17 -> y 99 -> -10.
    QTest::newRow("9 pt narrow") << 90 << 96 << 800 << -10;
    QTest::newRow("12 pt narrow") << 120 << 96 << 999 << -13;
}

void TestPlatform::fontHeight()
{
    QFETCH(int, size);
    QFETCH(int, dpi);
    QFETCH(int, width);
    QFETCH(int, height);
    QCOMPARE(ClearTypeFontHeight(size, dpi, width), height);
}

void TestPlatform::fontFaces()
{
    QCOMPARE(MulDiv(78, 96, 720), 10);
    QCOMPARE(MulDiv(80, 96, 720), 11);
    QCOMPARE(ClearTypeScale(96, 800), 10.0 / 11.0);
    QCOMPARE(ClearTypeFace(QStringLiteral("CALIBRI"), true), QStringLiteral("CALIBRI"));
    QCOMPARE(ClearTypeFace(QStringLiteral("Courier New"), false), QStringLiteral("Arial"));
    QCOMPARE(FreeFamilyFor(QStringLiteral("CALIBRI")), QStringLiteral("Carlito"));
    QCOMPARE(FreeFamilyFor(QStringLiteral("Courier New")), QStringLiteral("Liberation Mono"));
    QCOMPARE(FreeFamilyFor(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));

    ScriptedMessagePresenter seam;
    const QFont font = CreateClearTypeFont(90, QStringLiteral("CALIBRI"));
    QCOMPARE(font.family(), QStringLiteral("Carlito"));
    QVERIFY2(QFontInfo(font).family() == QStringLiteral("Carlito"), "the Carlito font must be installed");
    QVERIFY(seam.messages.isEmpty());
}

void TestPlatform::messageSeam()
{
    ScriptedMessagePresenter seam;
    ShowImportantMessage(QStringLiteral("Saved."));
    seam.answerNext(Answer::Yes);
    QCOMPARE(AskImportantQuestion(QStringLiteral("Go on?")), Answer::Yes);
    QCOMPARE(AskImportantQuestion(QStringLiteral("Again?")), Answer::No);
    Beep();
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].caption, QStringLiteral("Important Message"));
    QCOMPARE(seam.questions[0].caption, QStringLiteral("Important Question"));
    QCOMPARE(seam.questionTexts(), QStringList({ QStringLiteral("Go on?"), QStringLiteral("Again?") }));
    QCOMPARE(seam.unanswered, QStringList({ QStringLiteral("Again?") }));
    QCOMPARE(seam.beeps, 1);
    {
        ScriptedMessagePresenter inner;
        ShowImportantMessage(QStringLiteral("inner"));
        QCOMPARE(inner.messages.size(), 1);
    }
    ShowImportantMessage(QStringLiteral("outer again"));
    QCOMPARE(seam.messages.size(), 2);
}

void TestPlatform::brushes()
{
    QCOMPARE(BrushSteel().color(), QColor(121, 170, 221));
    QCOMPARE(BrushPaleBlue().color(), QColor(221, 241, 251));
    QCOMPARE(ColorToStored(QColor(1, 2, 3)), quint32(3 * 65536 + 2 * 256 + 1));
    QCOMPARE(StoredToColor(ColorToStored(QColor(10, 200, 30))), QColor(10, 200, 30));
}

void TestPlatform::instanceLockRefusesSecondOwner()
{
    QTemporaryDir folder;
    InstanceLock first(folder.path());
    QVERIFY(first.acquire());
    InstanceLock second(folder.path());
    QVERIFY(!second.acquire());
    QVERIFY(second.refusalText().contains(folder.path()));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(folder.filePath(InstanceLock::lockFileName())).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0600);
}

void TestPlatform::instanceLockTakesOverDeadOwner()
{
    // A lock file left behind by a process that has ended.
    QProcess dead;
    dead.start(QStringLiteral("/bin/sleep"), { QStringLiteral("0") });
    QVERIFY(dead.waitForStarted());
    const qint64 deadPid = dead.processId();
    QVERIFY(dead.waitForFinished());
    QTemporaryDir folder;
    const QByteArray content = QByteArray::number(deadPid) + "\n" + QCoreApplication::applicationName().toUtf8() + "\n"
        + QSysInfo::machineHostName().toUtf8() + "\n";
    QVERIFY(test::WriteAll(folder.filePath(InstanceLock::lockFileName()), content));
    InstanceLock lock(folder.path());
    QVERIFY(lock.acquire());
}

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
