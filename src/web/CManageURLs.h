#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace corvane {

// "Add / Delete / Go to URL": the favourite addresses kept in "SavedURLs.txt".
class CManageURLs : public QDialog {
    Q_OBJECT

public:
    explicit CManageURLs(QWidget *parent = nullptr);

    QLineEdit *urlEdit() const { return urlEdit_; }
    QListWidget *urlList() const { return urlList_; }

    void GoToUrl();
    void SaveUrl();
    void DeleteUrl();

private:
    void refillList();

    QLineEdit *urlEdit_;
    QListWidget *urlList_;
};

} // namespace corvane
