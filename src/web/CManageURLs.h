#pragma once

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace corvane {

class WebNavigator;

// "Add / Delete / Go to URL": the favourite addresses kept in "SavedURLs.txt",
// opened with the address of the main web view of `navigator`, where "Go to
// URL" goes (none: the field starts empty and the button goes nowhere).
class CManageURLs : public QDialog {
    Q_OBJECT

public:
    explicit CManageURLs(WebNavigator *navigator, QWidget *parent = nullptr);

    QLineEdit *urlEdit() const { return urlEdit_; }
    QListWidget *urlList() const { return urlList_; }

    void GoToUrl();
    void SaveUrl();
    void DeleteUrl();

private:
    void refillList();

    QLineEdit *urlEdit_;
    QListWidget *urlList_;
    QPointer<WebNavigator> navigator_;
};

} // namespace corvane
