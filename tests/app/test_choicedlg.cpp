/*
 * Tests the CChoiceDlg choice panel: its buttons and look, the services and commands each button
 * triggers, how buttons and pop-up items follow the dispatcher's availability, and keyboard focus
 * inside the main frame. Most tests pair a CommandDispatcher with a CommandRecorder and compare
 * the recorded events with an expected list. A click opens a pop-up menu, so PopupDriver is armed
 * first. It polls through timers for the active pop-up, records its items, then picks or dismisses
 * one. init clears the settings before each test.
 */
#include "CommandRecorder.h"
#include "TestSupport.h"

#include "app/AppServices.h"
#include "app/CChoiceDlg.h"
#include "app/CMainFrame.h"
#include "app/CTabWindow.h"
#include "app/CommandDispatcher.h"
#include "app/CommandTable.h"
#include "app/MainLayout.h"
#include "platform/Brushes.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;
using corvane::test::CommandRecorder;

namespace {
// Waits for the pop-up menu a button opens, records its items, then picks
// the item with the given text (or dismisses the menu when it is empty).
struct PopupDriver {
    // The texts of the menu's actions, in order, taken when the menu is found.
    QStringList items;
    // Set once the menu has been handled; tests wait on it with QTRY_VERIFY.
    bool done = false;

    void arm(const QString &choose)
    {
        done = false;
        // Deferred through the event loop, so the polling is already queued whichever way the
        // following click opens the menu.
        QTimer::singleShot(0, [this, choose] { poll(choose, 0); });
    }

    void poll(const QString &choose, int attempt)
    {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            // Up to 200 retries 10 ms apart, about 2 seconds. After that the driver stops with
            // done still false, so the waiting QTRY_VERIFY fails.
            if (attempt < 200)
                QTimer::singleShot(10, [this, choose, attempt] { poll(choose, attempt + 1); });
            return;
        }
        items.clear();
        for (QAction *a : menu->actions())
            items << a->text();
        QAction *target = nullptr;
        // When several actions share the text, the last one wins.
        for (QAction *a : menu->actions())
            if (a->text() == choose)
                target = a;
        if (target) {
            menu->setActiveAction(target);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            // Without a matching item the menu is closed with Escape, so no action is triggered.
            QTest::keyClick(menu, Qt::Key_Escape);
        }
        done = true;
    }
};

// Turns the expected pop-up entries into their texts, for comparison with the items the driver
// saw.
QStringList texts(const std::vector<PopupItem> &items)
{
    QStringList out;
    for (const PopupItem &i : items)
        out << QString::fromLatin1(i.text);
    return out;
}
} // namespace

class TestChoiceDlg : public QObject {
    Q_OBJECT

private slots:
    void init();
    void buttonsAndLook();
    void buttonActions_data();
    void buttonActions();
    void buttonsFollowAvailability();
    void popupItemsFollowAvailability();
    void popupMenus_data();
    void popupMenus();
    void dismissedPopupSendsNothing();
    void keyboardReachesPanelAndShowsFocus();
};

// Runs before every test function, so settings left by one test cannot affect the next.
void TestChoiceDlg::init()
{
    OpenSettings()->clear();
}

void TestChoiceDlg::buttonsAndLook()
{
    // With a null dispatcher the panel still builds all its buttons; only their order, texts and
    // look are checked here.
    CChoiceDlg panel(nullptr);
    const QStringList expected = { u"Appointments"_s, u"Patient Records"_s, u"Medications"_s, u"Prescription"_s,
        u"Billing"_s, u"DSM Codes"_s, u"Decision Trees"_s, u"Assessment"_s, u"Measurements"_s, u"Psychotherapies"_s,
        u"Links"_s, u"Calendar"_s, u"Translate"_s, u"Session Timer"_s, u"Dictate"_s, u"Email"_s, u"Home"_s,
        u"MedScape"_s, u"MedLine"_s, u"MedicineNet"_s, u"IDC-9 Codes"_s, u"IDC-10 Codes"_s, u"Epocrates"_s, u"MPR"_s,
        u"2013 CPT Codes"_s, u"Glossary"_s, u"Psychiatric Emergencies"_s };
    QStringList actual;
    for (QPushButton *b : panel.buttons())
        actual << b->text();
    QCOMPARE(actual, expected);
    // This count equals the length of the expected list, so the panel holds no push buttons beyond
    // those that buttons() returns.
    QCOMPARE(panel.findChildren<QPushButton *>().size(), 27);

    QCOMPARE(panel.palette().brush(QPalette::Window).color(), BrushSteel().color());
    QVERIFY(panel.autoFillBackground());
    QVERIFY(panel.pictureArea());
    QVERIFY(panel.findChild<QLabel *>(QStringLiteral("iconLabel")));

    // Only this button is checked for its own tooltip, bold 18-pixel font and red style sheet.
    QPushButton *emergencies = panel.button(QStringLiteral("Psychiatric Emergencies"));
    QCOMPARE(emergencies->toolTip(), QStringLiteral("Psychiatric Emergencies"));
    QCOMPARE(emergencies->font().pixelSize(), 18);
    QCOMPARE(emergencies->font().weight(), QFont::Bold);
    QVERIFY(emergencies->styleSheet().contains(QStringLiteral("rgb(255, 0, 0)")));

    // The picture area is measured only after the panel is shown at 430 by 620, since layouts give
    // widgets their sizes once they are visible.
    panel.resize(430, 620);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QVERIFY(panel.pictureArea()->width() > 60);
    QVERIFY(panel.pictureArea()->height() > 100);
}

// Each row names a button and the exact events a click on it should record, the cmd: entries from
// the dispatcher included.
void TestChoiceDlg::buttonActions_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("events");
    // A button whose screen does not exist yet is disabled and sends
    // nothing (empty events). The Billing button shows the billing lists before it asks for the
    // superbill screen.
    QTest::newRow("Billing") << "Billing"
                             << QStringList { u"group:Billing"_s, u"cmd:32792"_s, u"cmd:380 (not handled)"_s };
    // In rows like this, a click on the disabled button must record nothing at all, not even a
    // cmd: entry.
    QTest::newRow("Appointments") << "Appointments" << QStringList {};
    QTest::newRow("Patient Records") << "Patient Records" << QStringList {};
    QTest::newRow("Prescription") << "Prescription" << QStringList {};
    QTest::newRow("DSM Codes") << "DSM Codes" << QStringList { u"group:DSM"_s, u"cmd:32789"_s };
    QTest::newRow("Decision Trees") << "Decision Trees" << QStringList {};
    QTest::newRow("Measurements") << "Measurements" << QStringList {};
    QTest::newRow("Links") << "Links" << QStringList {};
    QTest::newRow("Translate") << "Translate" << QStringList {};
    QTest::newRow("Session Timer") << "Session Timer" << QStringList {};
    // Home records the Choice group and its start page before its own command number.
    QTest::newRow("Home") << "Home" << QStringList { u"group:Choice"_s, u"page:Test_Web_Page.htm"_s, u"cmd:32831"_s };
    QTest::newRow("Dictate") << "Dictate" << QStringList { u"page:Dictation.htm"_s };
    QTest::newRow("Email") << "Email" << QStringList { u"page:EMailTest.htm"_s };
    QTest::newRow("Glossary") << "Glossary" << QStringList { u"page:test_glossary.html"_s };
    QTest::newRow("Emergencies") << "Psychiatric Emergencies"
                                 << QStringList { u"page:A Review of Psychiatric Emergencies.htm"_s };
    // The expected address comes from DefaultWebAddress, so these rows follow that table instead
    // of repeating the addresses.
    QTest::newRow("MedScape") << "MedScape" << QStringList { u"browser:"_s + DefaultWebAddress(u"MedScape"_s) };
    QTest::newRow("MedLine") << "MedLine" << QStringList { u"browser:"_s + DefaultWebAddress(u"MedLine"_s) };
    QTest::newRow("MedicineNet") << "MedicineNet"
                                 << QStringList { u"browser:"_s + DefaultWebAddress(u"MedicineNet"_s) };
    QTest::newRow("ICD-9") << "IDC-9 Codes" << QStringList { u"browser:"_s + DefaultWebAddress(u"ICD9Codes"_s) };
    QTest::newRow("ICD-10") << "IDC-10 Codes" << QStringList { u"browser:"_s + DefaultWebAddress(u"ICD10Codes"_s) };
    QTest::newRow("Epocrates") << "Epocrates" << QStringList { u"browser:"_s + DefaultWebAddress(u"Epocrates"_s) };
    QTest::newRow("MPR") << "MPR" << QStringList { u"browser:"_s + DefaultWebAddress(u"MPR"_s) };
}

void TestChoiceDlg::buttonActions()
{
    QFETCH(QString, button);
    QFETCH(QStringList, events);
    CommandDispatcher dispatcher;
    CommandRecorder recorder(dispatcher);
    CChoiceDlg panel(&dispatcher);
    QPushButton *b = panel.button(button);
    QVERIFY(b);
    // The button is enabled exactly when the row expects events, which ties availability to
    // whether a click does anything.
    QCOMPARE(b->isEnabled(), !events.isEmpty());
    // QTest::mouseClick on a disabled button triggers no click, which is why those rows expect an
    // empty list.
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(recorder.events, events);
}

void TestChoiceDlg::buttonsFollowAvailability()
{
    // No dispatcher yet: nothing would happen, so nothing is enabled.
    {
        CChoiceDlg lonely(nullptr);
        for (QPushButton *b : lonely.buttons())
            QVERIFY2(!b->isEnabled(), qPrintable(b->text()));
    }
    CommandDispatcher dispatcher;
    CommandRecorder recorder(dispatcher);
    CChoiceDlg panel(&dispatcher);
    QPushButton *appointments = panel.button(QStringLiteral("Appointments"));
    QVERIFY(!appointments->isEnabled());
    // The screen lands: the button comes alive at once, and goes when the
    // screen goes.
    int opened = 0;
    // Setting the handler alone must refresh the panel: the button is checked right after, with no
    // event loop run in between.
    dispatcher.setHandler(cmd::Appointments, [&] { ++opened; });
    QVERIFY(appointments->isEnabled());
    QTest::mouseClick(appointments, Qt::LeftButton);
    QCOMPARE(opened, 1);
    // An empty std::function removes the handler, which makes the command unavailable again.
    dispatcher.setHandler(cmd::Appointments, {});
    QVERIFY(!appointments->isEnabled());
    // A service filled in later counts once the dispatcher says so.
    dispatcher.context().showLocalPage = nullptr;
    dispatcher.notifyAvailabilityChanged();
    QVERIFY(!panel.button(QStringLiteral("Glossary"))->isEnabled());
    QVERIFY(panel.button(QStringLiteral("MedScape"))->isEnabled());
}

void TestChoiceDlg::popupItemsFollowAvailability()
{
    CommandDispatcher dispatcher;
    CommandRecorder recorder(dispatcher);
    // The menu is held in a unique_ptr; reset later deletes the first menu once the rebuilt one is
    // in hand.
    std::unique_ptr<QMenu> menu(CChoiceDlg::BuildPopupMenu(QStringLiteral("Medications"), &dispatcher));
    QStringList disabled;
    for (QAction *a : menu->actions()) {
        // Each action carries its command number in data(), and its enabled state must match the
        // dispatcher's answer for that number.
        QCOMPARE(a->isEnabled(), dispatcher.isAvailable(a->data().toInt()));
        if (!a->isEnabled())
            disabled << a->text();
    }
    // The prescription screen does not exist yet; the lists do.
    QVERIFY(disabled.contains(QStringLiteral("Write Electronic Prescription")));
    QVERIFY(!disabled.contains(QStringLiteral("All Medications")));
    dispatcher.setHandler(cmd::WritePrescription, [] {});
    // The menu is rebuilt after the handler is set, and then every item, the prescription one
    // included, must be enabled.
    menu.reset(CChoiceDlg::BuildPopupMenu(QStringLiteral("Medications"), &dispatcher));
    for (QAction *a : menu->actions())
        QVERIFY2(a->isEnabled(), qPrintable(a->text()));
}

// Each row gives the button to click, the menu name that HomePopupMenu takes for the expected
// items, the item to pick, and the events that pick must record.
void TestChoiceDlg::popupMenus_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("choose");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("CPT") << "2013 CPT Codes"
                         << "CPT"
                         << "Coding Changes for 2013"
                         << QStringList { u"page:CPT Coding Changes for 2013.pdf"_s, u"cmd:8041"_s };
    QTest::newRow("Medications") << "Medications"
                                 << "Medications"
                                 << "All Medications" << QStringList { u"group:AllMeds"_s, u"cmd:32773"_s };
    QTest::newRow("Assessment") << "Assessment"
                                << "Assessment"
                                << "Suicide / Homicide" << QStringList { u"page:Suicide Homicide.pdf"_s, u"cmd:327"_s };
    QTest::newRow("Psychotherapies") << "Psychotherapies"
                                     << "Psychotherapies"
                                     << "Multigenerational Family Therapy"
                                     << QStringList { u"page:MULTIGENERATIONAL FAMILY THERAPY.pdf"_s, u"cmd:32830"_s };
}

void TestChoiceDlg::popupMenus()
{
    QFETCH(QString, button);
    QFETCH(QString, menu);
    QFETCH(QString, choose);
    QFETCH(QStringList, events);
    CommandDispatcher dispatcher;
    CommandRecorder recorder(dispatcher);
    CChoiceDlg panel(&dispatcher);
    // The panel must be shown and exposed so that the click opens a real pop-up that
    // activePopupWidget can find.
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    PopupDriver driver;
    driver.arm(choose);
    QTest::mouseClick(panel.button(button), Qt::LeftButton);
    QTRY_VERIFY(driver.done);
    // The items read from the real menu must equal the texts of HomePopupMenu(menu), in the same
    // order.
    QCOMPARE(driver.items, texts(HomePopupMenu(menu)));
    // QTRY_COMPARE allows the chosen item's events to arrive after the menu has closed.
    QTRY_COMPARE(recorder.events, events);
}

void TestChoiceDlg::dismissedPopupSendsNothing()
{
    CommandDispatcher dispatcher;
    CommandRecorder recorder(dispatcher);
    CChoiceDlg panel(&dispatcher);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    PopupDriver driver;
    // No item text is given, so the test expects the menu to be dismissed with nothing chosen.
    driver.arm(QString());
    QTest::mouseClick(panel.button(QStringLiteral("2013 CPT Codes")), Qt::LeftButton);
    QTRY_VERIFY(driver.done);
    // Four recorded items show that the menu really opened before it was dismissed.
    QCOMPARE(driver.items.size(), 4);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // The short wait gives any queued command a chance to run before the recorder is checked for
    // emptiness.
    QTest::qWait(20);
    QVERIFY(recorder.events.isEmpty());
}

void TestChoiceDlg::keyboardReachesPanelAndShowsFocus()
{
    // A full CMainFrame is built so that focus moves through the real tab strip into the panel,
    // not through a bare panel.
    AppServices services;
    CMainFrame frame(services);
    frame.resize(1200, 700);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Keyboard focus goes only to an active window, so the test waits for activation before it
    // sets any focus.
    frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    auto *panel = frame.findChild<CChoiceDlg *>();
    QVERIFY(panel && panel->isVisible());

    // Tab from the tab strip goes into the panel's buttons.
    QTabBar *strip = frame.mainLayout()->tabWindow()->tabBar();
    strip->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), strip);
    // At most five Tab presses are allowed to reach the panel; the loop stops as soon as a widget
    // inside the panel has focus.
    for (int i = 0; i < 5 && !panel->isAncestorOf(QApplication::focusWidget()); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto *button = qobject_cast<QPushButton *>(QApplication::focusWidget());
    QVERIFY(button);
    QVERIFY(panel->isAncestorOf(button));
    QVERIFY(button->hasFocus());

    // The focused button is drawn differently from the same button without
    // the focus, and the next Tab moves on to another button of the panel.
    const QImage focused = button->grab().toImage();
    QTest::keyClick(button, Qt::Key_Tab);
    QVERIFY(!button->hasFocus());
    QVERIFY(panel->isAncestorOf(QApplication::focusWidget()));
    const QImage unfocused = button->grab().toImage();
    QVERIFY(focused != unfocused);
}

QTEST_MAIN(TestChoiceDlg)
#include "test_choicedlg.moc"
