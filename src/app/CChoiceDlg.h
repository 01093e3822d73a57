#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;

namespace corvane {

class CommandDispatcher;
struct HomeButton;

// The home panel, tab "Choose the Desired Function": a launcher whose
// buttons send main-window commands, open pop-up menus of commands or show a
// page in the web view.
class CChoiceDlg : public QWidget {
    Q_OBJECT

public:
    // The buttons send their commands to `dispatcher` and follow what it can
    // carry out; without one (null) every button is disabled.
    explicit CChoiceDlg(CommandDispatcher *dispatcher, QWidget *parent = nullptr);

    QPushButton *button(const QString &text) const;
    QList<QPushButton *> buttons() const;
    QWidget *pictureArea() const { return picture_; }

    // Builds the pop-up menu of a home-panel menu name ("Medications",
    // "Assessment", "Psychotherapies", "CPT"); each item carries its command
    // number as data. The caller owns the menu.
    // Items whose command `dispatcher` cannot carry out (a screen that does
    // not exist yet) are disabled, like their menu items.
    static QMenu *BuildPopupMenu(const QString &name, const CommandDispatcher *dispatcher, QWidget *parent = nullptr);

    // Whether a button would do something through the dispatcher: one of
    // its commands or pop-up items is available, or the page service it
    // needs is there. Without a dispatcher nothing is.
    static bool IsButtonAvailable(const HomeButton &button, const CommandDispatcher *dispatcher);

    // Enables the buttons that would do something and disables the others;
    // runs by itself whenever the dispatcher's availability changes.
    void updateAvailability();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The home buttons, in the order they take the keyboard focus.
    void createButtons();
    // Title, section labels, buttons and picture on one grid.
    void layOut(QLabel *title);

    void press(const HomeButton &button);
    void showPopup(const QString &name);

    QList<QPushButton *> buttons_;
    QWidget *picture_ = nullptr;
    QLabel *icon_ = nullptr;
    QPointer<CommandDispatcher> dispatcher_;
};

} // namespace corvane
