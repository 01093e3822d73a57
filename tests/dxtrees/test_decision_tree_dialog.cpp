#include "ScriptedMessagePresenter.h"
#include "dxtrees/CNewDecisionTreeDlg.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QtTest>

using namespace corvane;

namespace {

template <typename T> T *Find(QWidget *dialog, const QString &text)
{
    for (T *w : dialog->findChildren<T *>())
        if (w->text() == text)
            return w;
    return nullptr;
}

QPushButton *Button(QWidget *dialog, const char *text)
{
    return Find<QPushButton>(dialog, QString::fromLatin1(text));
}

QTextEdit *Box(QWidget *dialog, const char *name)
{
    for (QTextEdit *w : dialog->findChildren<QTextEdit *>())
        if (w->accessibleName() == QString::fromLatin1(name))
            return w;
    return nullptr;
}

} // namespace

class TestDecisionTreeDialog : public QObject {
    Q_OBJECT

private slots:
    void opensOnFirstTree();
    void walksToResultAndLooksUp();
    void missingCodeIsReported();
    void nextDisorderWraps();
};

void TestDecisionTreeDialog::opensOnFirstTree()
{
    CNewDecisionTreeDlg dialog({});
    QCOMPARE(dialog.windowTitle(), QStringLiteral(" Decision Trees for DSM-IV Disorders"));
    QVERIFY(Find<QRadioButton>(&dialog, QStringLiteral("Anxiety Disorder"))->isChecked());
    QVERIFY(Button(&dialog, "Yes")->isEnabled());
    QVERIFY(!Button(&dialog, "Look Up Disorder")->isEnabled());
    QVERIFY(Button(&dialog, "Go To Next  Disorder"));
    QCOMPARE(Box(&dialog, "Question")->toPlainText(),
        QStringLiteral("Symptoms of anxiety, fear, avoidance, or increased arousal?"));
    QCOMPARE(Box(&dialog, "Question")->textColor(), QColor(0, 0, 255));
    QVERIFY(Find<QLabel>(&dialog, QStringLiteral("1 / 13")));
    // Without a drawing window the box cannot be ticked.
    QVERIFY(!Find<QCheckBox>(&dialog, QStringLiteral("Show associated Decision Tree"))->isEnabled());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.width() <= 1280 && dialog.height() <= 720);
}

void TestDecisionTreeDialog::walksToResultAndLooksUp()
{
    QStringList shown;
    DecisionTreeServices services;
    services.showInBrowser = [&shown](const QString &address) { shown.append(address); };
    CNewDecisionTreeDlg dialog(services);
    QTest::mouseClick(Find<QRadioButton>(&dialog, QStringLiteral("Mood Disorder")), Qt::LeftButton);
    QCOMPARE(dialog.walk().tree(), 2);
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(Button(&dialog, i == 0 ? "Yes" : "No"), Qt::LeftButton);
    QTest::mouseClick(Button(&dialog, "Yes"), Qt::LeftButton);
    QCOMPARE(Box(&dialog, "Probable Disorder")->toPlainText(), QStringLiteral("DX: MANIC EPISODE"));
    QVERIFY(!Button(&dialog, "Yes")->isEnabled());
    QVERIFY(Button(&dialog, "Look Up Disorder")->isEnabled());
    QTest::mouseClick(Button(&dialog, "Look Up Disorder"), Qt::LeftButton);
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().endsWith(QStringLiteral("q=%22MANIC EPISODE%22")));

    QTest::mouseClick(Button(&dialog, "Start / Start Over"), Qt::LeftButton);
    QVERIFY(Box(&dialog, "Probable Disorder")->toPlainText().isEmpty());
    QVERIFY(Button(&dialog, "No")->isEnabled());
}

void TestDecisionTreeDialog::missingCodeIsReported()
{
    ScriptedMessagePresenter presenter;
    int navigations = 0;
    DecisionTreeServices services;
    services.showInBrowser = [&navigations](const QString &) { ++navigations; };
    CNewDecisionTreeDlg dialog(services);
    dialog.OnYes();
    dialog.OnNo();
    dialog.OnYes();
    QCOMPARE(Box(&dialog, "Probable Disorder")->toPlainText(),
        QStringLiteral("DX: 292.89a SUBSTANCE-INDUCED ANXIETY DISORDER"));
    QTest::mouseClick(Button(&dialog, "Look Up Disorder"), Qt::LeftButton);
    QCOMPARE(presenter.messageTexts(), QStringList { QStringLiteral("Search term '292.89a' not found.") });
    QCOMPARE(presenter.beeps, 1);
    QCOMPARE(navigations, 0);
}

void TestDecisionTreeDialog::nextDisorderWraps()
{
    CNewDecisionTreeDlg dialog({});
    QTest::mouseClick(Find<QRadioButton>(&dialog, QStringLiteral("Substance-Abuse Disorder")), Qt::LeftButton);
    QTest::mouseClick(Button(&dialog, "Go To Next  Disorder"), Qt::LeftButton);
    QCOMPARE(dialog.walk().tree(), 0);
    QVERIFY(Find<QRadioButton>(&dialog, QStringLiteral("Anxiety Disorder"))->isChecked());
    QVERIFY(!Find<QRadioButton>(&dialog, QStringLiteral("Substance-Abuse Disorder"))->isChecked());
    QVERIFY(Find<QLabel>(&dialog, QStringLiteral("1 / 13")));
}

QTEST_MAIN(TestDecisionTreeDialog)
#include "test_decision_tree_dialog.moc"
