#pragma once

#include <QByteArray>
#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace corvane {

// " Links and Useful Documents": the user's own links and documents of the
// data folder, opened in the program's web view when chosen.
class CNewLinksDlg : public QDialog {
    Q_OBJECT
public:
    // showInBrowser shows an address in the program's web view.
    explicit CNewLinksDlg(std::function<void(const QString &)> showInBrowser, QWidget *parent = nullptr);
    ~CNewLinksDlg() override;

    void FillLists();
    void AppendLink(const QString &name, const QString &address);
    void AddDocument();
    void DeleteLink();
    void DeleteDocument();
    void OpenAddLinkDialog();

    QTreeWidget *linksList() const { return links_; }
    QTreeWidget *documentsList() const { return documents_; }
    QLineEdit *documentEdit() const { return documentEdit_; }

private:
    void deleteChosen(
        QTreeWidget *list, const QString &bareName, QByteArray (*without)(const QByteArray &, const QString &));
    void openLink(int row);
    void openDocument(int row);

    std::function<void(const QString &)> showInBrowser_;
    QTreeWidget *links_ = nullptr;
    QTreeWidget *documents_ = nullptr;
    QLineEdit *documentEdit_ = nullptr;
    bool filling_ = false;
};

// "Add a Link": a name and an address for the open links window.
class CAddLinkDialog : public QDialog {
    Q_OBJECT
public:
    // `window`: the links window the new link goes to (and the parent).
    explicit CAddLinkDialog(CNewLinksDlg *window);

    QLineEdit *nameEdit() const { return name_; }
    QLineEdit *addressEdit() const { return address_; }

    // "OK": both fields are needed; the link goes to its links window.
    void accept() override;

private:
    QLineEdit *name_ = nullptr;
    QLineEdit *address_ = nullptr;
};

} // namespace corvane
