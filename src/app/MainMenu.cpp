/*
 * Builds the main window's menus, toolbar actions and keyboard accelerators from tables and ties
 * each to a command number sent to the dispatcher. Every command action keeps its number in
 * data(), which is how the refresh functions find what to enable; actions without data, such as
 * submenus, are left alone. Menu rows nest up to three levels through an array of the menu
 * currently open at each level. InstallMainMenu fills the dispatcher's context, connects the
 * feature modules and only then builds the menu, hooks up the toolbar and accelerators, and asks
 * for one more availability check once the event loop runs.
 */
#include "app/MainMenu.h"

#include "app/AppPictures.h"
#include "app/AppServices.h"
#include "app/BillingCommands.h"
#include "app/CAboutDialog.h"
#include "app/CHelpWindow.h"
#include "app/CMainFrame.h"
#include "app/CommandDispatcher.h"
#include "app/CommandTable.h"
#include "app/DecisionTreeCommands.h"
#include "app/DrugCommands.h"
#include "app/LinksCommands.h"
#include "app/MeasurementCommands.h"
#include "app/PatientRecordCommands.h"
#include "app/PrescriptionCommands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace corvane {

namespace {
// The object name "command<number>" lets the action be found by name, and data() holds the number
// for the refresh. The connection's context is the dispatcher, so it ends when the dispatcher is
// destroyed.
QAction *commandAction(QObject *parent, const QString &text, int number, CommandDispatcher *dispatcher)
{
    auto *action = new QAction(text, parent);
    action->setObjectName(QStringLiteral("command%1").arg(number));
    action->setData(number);
    QObject::connect(action, &QAction::triggered, dispatcher, [dispatcher, number] { dispatcher->dispatch(number); });
    return action;
}

// Enables the items of a menu (and of its sub-menus) by availability.
void refreshMenu(QMenu *menu, CommandDispatcher *dispatcher)
{
    // Submenus are refreshed depth-first by recursion; items without data (submenus, separators)
    // keep their state.
    for (QAction *action : menu->actions()) {
        if (action->menu())
            refreshMenu(action->menu(), dispatcher);
        else if (action->data().isValid())
            action->setEnabled(dispatcher->isAvailable(action->data().toInt()));
    }
}
} // namespace

void BuildMainMenu(QMenuBar *menuBar, CommandDispatcher *dispatcher)
{
    menuBar->clear();
    // A row at level n goes into menus[n-1]. For example, a level 0 "File" sets menus[0], a level
    // 1 row lands in File, a level 1 submenu sets menus[1], and a following level 2 row lands in
    // that submenu.
    QMenu *menus[3] = { nullptr, nullptr, nullptr }; // the open menu at each level
    for (const MenuRow &row : MainMenuRows()) {
        QWidget *owner = row.level == 0 ? static_cast<QWidget *>(menuBar) : menus[row.level - 1];
        // A nested row that comes before any menu at its parent level is dropped.
        if (!owner)
            continue;
        // A row without text is a separator.
        const QString text = row.text ? QString::fromLatin1(row.text) : QString();
        if (!row.text) {
            if (row.level == 0)
                menuBar->addSeparator();
            else
                menus[row.level - 1]->addSeparator();
        } else if (row.command == 0) {
            QMenu *menu = row.level == 0 ? menuBar->addMenu(text) : menus[row.level - 1]->addMenu(text);
            menus[row.level] = menu;
            // Only top-level menus watch aboutToShow; refreshMenu recurses, so opening a top menu
            // rechecks everything beneath it.
            if (row.level == 0)
                QObject::connect(
                    menu, &QMenu::aboutToShow, dispatcher, [menu, dispatcher] { refreshMenu(menu, dispatcher); });
        } else {
            QAction *action = commandAction(owner, text, row.command, dispatcher);
            if (row.level == 0)
                menuBar->addAction(action);
            else
                menus[row.level - 1]->addAction(action);
            // Initial state; it is set again whenever the menu opens or availability changes.
            action->setEnabled(dispatcher->isAvailable(row.command));
        }
    }
    // The menu bar is the connection's context, so the refresh stops when the menu bar is
    // destroyed.
    RefreshMainMenu(menuBar, dispatcher);
    QObject::connect(dispatcher, &CommandDispatcher::availabilityChanged, menuBar,
        [menuBar, dispatcher] { RefreshMainMenu(menuBar, dispatcher); });
}

// Same test as refreshMenu, but over the bar's own actions, which also covers command items placed
// directly on the bar.
void RefreshMainMenu(QMenuBar *menuBar, CommandDispatcher *dispatcher)
{
    for (QAction *action : menuBar->actions()) {
        if (action->menu())
            refreshMenu(action->menu(), dispatcher);
        else if (action->data().isValid())
            action->setEnabled(dispatcher->isAvailable(action->data().toInt()));
    }
}

void InstallMainMenu(CMainFrame *frame, CommandDispatcher *dispatcher)
{
    CommandContext &c = dispatcher->context();
    // The two View items carry check marks that follow the bars.
    auto viewItem = [frame](int number) -> QAction * {
        // The first non-menu action under the menu bar with that number wins; an action without
        // data converts to 0.
        for (QAction *a : frame->menuBar()->findChildren<QAction *>())
            if (!a->menu() && a->data().toInt() == number)
                return a;
        return nullptr;
    };
    c.toggleToolBar = [frame, viewItem] {
        // Each toolbar flips on its own: a hidden bar is shown and a shown bar hidden. The check
        // mark then follows the first toolbar found.
        for (QToolBar *bar : frame->findChildren<QToolBar *>())
            bar->setVisible(bar->isHidden());
        if (QAction *item = viewItem(cmd::ViewToolBar))
            item->setChecked(!frame->findChild<QToolBar *>()->isHidden());
    };
    c.toggleStatusBar = [frame, viewItem] {
        frame->statusBar()->setVisible(frame->statusBar()->isHidden());
        if (QAction *item = viewItem(cmd::ViewStatusBar))
            item->setChecked(!frame->statusBar()->isHidden());
    };
    c.reloadPatientStore = [frame] { frame->ReloadPatientStore(); };
    c.showAbout = [frame] { ShowAboutBox(frame); };
    // The help service belongs to the frame's services; the dispatcher is held by QPointer because
    // the help window may outlive the main window.
    ProgramHelp *help = &frame->services().help;
    // The help window may outlive the main window.
    c.openHelp = [help, commands = QPointer<CommandDispatcher>(dispatcher)](const QString &topic) {
        // The help window asks for availability at each query and gets false once the dispatcher
        // is gone.
        help->Open(topic, [commands](int number) { return commands && commands->isAvailable(number); });
    };

    // Each module sets its own handlers and services before the menu is built below.
    ConnectPatientRecords(dispatcher, frame, frame->services().patientScreens);
    ConnectDrugPicker(frame->services().patientScreens);
    ConnectBilling(dispatcher, frame, frame->services().billing, frame->services().patients);
    ConnectMeasurements(dispatcher, frame);
    ConnectDecisionTrees(dispatcher, frame);
    ConnectLinksAndBackup(dispatcher, frame,
        { frame->services().appointments, frame->services().billing, frame->services().prescriptions });
    ConnectPrescriptions(
        dispatcher, frame, frame->services().prescriptions, frame->services().popup, frame->services().patients);
    BuildMainMenu(frame->menuBar(), dispatcher);
    // The two View items become checkable and start checked; the toggles above then set them from
    // the bars' visibility.
    for (int number : { int(cmd::ViewToolBar), int(cmd::ViewStatusBar) }) {
        if (QAction *item = viewItem(number)) {
            item->setCheckable(true);
            item->setChecked(true);
        }
    }

    // Toolbar buttons are existing actions found by object name; a name with no action is skipped.
    for (const ToolBarButton &button : ToolBarButtons()) {
        auto *action = frame->findChild<QAction *>(QString::fromLatin1(button.objectName));
        if (!action)
            continue;
        action->setData(button.command);
        action->setToolTip(QString::fromLatin1(button.toolTip));
        action->setStatusTip(QString::fromLatin1(button.statusPrompt));
        const int number = button.command;
        QObject::connect(
            action, &QAction::triggered, dispatcher, [dispatcher, number] { dispatcher->dispatch(number); });
    }

    for (const Accelerator &accelerator : Accelerators()) {
        // Accelerators are text-less actions on the frame; the window shortcut context makes them
        // fire only while the frame's window is active.
        auto *action = commandAction(frame, QString(), accelerator.command, dispatcher);
        // This replaces the "command<number>" name that commandAction gave, so accelerators are
        // named by their keys.
        action->setObjectName(QStringLiteral("accelerator%1").arg(QString::fromLatin1(accelerator.keys)));
        action->setShortcut(QKeySequence(QString::fromLatin1(accelerator.keys)));
        action->setShortcutContext(Qt::WindowShortcut);
        frame->addAction(action);
    }

    frame->setWindowIcon(QIcon(AppPicture(Picture::ProgramIcon)));
    // The layout fills in its services after the frame is built; look again
    // once the event loop runs.
    QTimer::singleShot(0, dispatcher, &CommandDispatcher::notifyAvailabilityChanged);
}

} // namespace corvane
