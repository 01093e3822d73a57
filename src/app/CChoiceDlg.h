#pragma once

#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;

namespace corvane {

struct HomeButton;

// The home panel, tab "Choose the Desired Function": a launcher whose
// buttons send main-window commands, open pop-up menus of commands or show a
// page in the web view.
class CChoiceDlg : public QWidget
{
    Q_OBJECT

public:
    explicit CChoiceDlg(QWidget *parent = nullptr);

    QPushButton *button(const QString &text) const;
    QList<QPushButton *> buttons() const;
    QWidget *pictureArea() const { return picture_; }

    // Builds the pop-up menu of a home-panel menu name ("Medications",
    // "Assessment", "Psychotherapies", "CPT"); each item carries its command
    // number as data. The caller owns the menu.
    static QMenu *BuildPopupMenu(const QString &name, QWidget *parent = nullptr);

private:
    void press(const HomeButton &button);
    void showPopup(const QString &name);

    QList<QPushButton *> buttons_;
    QWidget *picture_ = nullptr;
    QLabel *icon_ = nullptr;
};

} // namespace corvane
