/*
 * Non-modal window showing two list files, links and useful documents, plus a child dialog for
 * adding a link. Each change (appending a link from CAddLinkDialog, adding a document, or deleting
 * either) first writes the list file; FillLists then rebuilds both lists from the files, so the
 * widgets mirror what is on disk. A click or activation on a row opens it through the
 * showInBrowser callback. A document is first checked to be readable in the data folder and then
 * passed on as a "$"-prefixed name. openLink and openDocument do nothing while filling_ is set.
 */
#include "web/CNewLinksDlg.h"

#include "platform/DataFolder.h"
#include "platform/Messages.h"
#include "reference/ReferenceLists.h"
#include "web/LinksFiles.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvane {

namespace {

// Light blue used only for the window's Window role; MakeList gives the lists their own
// white-on-black colours.
const QColor kBackground(221, 241, 251);
// Longest full data-folder path openDocument accepts, counted in QString units and including the
// folder and the separator.
constexpr int kLongestDocumentPath = 600;

// Builds a flat list with single-row selection. There is no root decoration because rows have no
// children. An explicit white Base and black Text keep the rows readable instead of taking on the
// blue palette children inherit from the window. Widths apply to the first widths.size() columns
// in order.
QTreeWidget *MakeList(QWidget *parent, const QStringList &headers, const QList<int> &widths)
{
    auto *list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setHeaderLabels(headers);
    list->setUniformRowHeights(true);
    list->setAutoFillBackground(true);
    QPalette p = list->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    list->setPalette(p);
    for (int i = 0; i < widths.size(); ++i)
        list->setColumnWidth(i, widths.at(i));
    return list;
}

// Used where a failure may come without a message, so that an empty error shows no box.
void ShowIfAny(const QString &message)
{
    if (!message.isEmpty())
        ShowImportantMessage(message);
}

} // namespace

CNewLinksDlg::CNewLinksDlg(std::function<void(const QString &)> showInBrowser, QWidget *parent)
    : QDialog(parent)
    , showInBrowser_(std::move(showInBrowser))
{
    setObjectName(QStringLiteral("linksWindow"));
    setWindowTitle(QStringLiteral(" Links and Useful Documents"));
    // Non-modal and deleted on close, so no caller should keep a raw pointer to it after the user
    // closes it.
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kBackground);
    setPalette(p);

    auto *layout = new QGridLayout(this);
    auto *linksLabel = new QLabel(QStringLiteral("Select a Desired Link:"), this);
    auto *addLink = new QPushButton(QStringLiteral("Add"), this);
    addLink->setObjectName(QStringLiteral("addLinkButton"));
    addLink->setAccessibleName(QStringLiteral("Add link"));
    auto *deleteLink = new QPushButton(QStringLiteral("Delete"), this);
    deleteLink->setObjectName(QStringLiteral("deleteLinkButton"));
    deleteLink->setAccessibleName(QStringLiteral("Delete link"));
    // Column 0 holds the name and column 1 the address; openLink reads text(1), and deleteChosen
    // reads text(0).
    links_ = MakeList(this, { QStringLiteral("Links"), QStringLiteral("URL") }, { 400, 800 });
    links_->setObjectName(QStringLiteral("linksList"));
    linksLabel->setBuddy(links_);
    layout->addWidget(linksLabel, 0, 0);
    layout->addWidget(addLink, 0, 1);
    layout->addWidget(deleteLink, 0, 2);
    layout->addWidget(links_, 1, 0, 1, 3);

    auto *documentsLabel = new QLabel(QStringLiteral("Select a Useful Document (or type in a new one):"), this);
    documentEdit_ = new QLineEdit(this);
    documentEdit_->setObjectName(QStringLiteral("documentEdit"));
    documentsLabel->setBuddy(documentEdit_);
    auto *addDocument = new QPushButton(QStringLiteral("Add"), this);
    addDocument->setObjectName(QStringLiteral("addDocumentButton"));
    addDocument->setAccessibleName(QStringLiteral("Add document"));
    auto *deleteDocument = new QPushButton(QStringLiteral("Delete"), this);
    deleteDocument->setObjectName(QStringLiteral("deleteDocumentButton"));
    deleteDocument->setAccessibleName(QStringLiteral("Delete document"));
    documents_ = MakeList(this, { QStringLiteral("Useful Documents") }, { 800 });
    documents_->setObjectName(QStringLiteral("documentsList"));
    documents_->setAccessibleName(QStringLiteral("Useful Documents"));
    layout->addWidget(documentsLabel, 2, 0, 1, 3);
    layout->addWidget(documentEdit_, 3, 0);
    layout->addWidget(addDocument, 3, 1);
    layout->addWidget(deleteDocument, 3, 2);
    layout->addWidget(documents_, 4, 0, 1, 3);
    layout->setRowStretch(1, 2);
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(0, 1);

    connect(addLink, &QPushButton::clicked, this, &CNewLinksDlg::OpenAddLinkDialog);
    connect(deleteLink, &QPushButton::clicked, this, &CNewLinksDlg::DeleteLink);
    connect(addDocument, &QPushButton::clicked, this, &CNewLinksDlg::AddDocument);
    connect(deleteDocument, &QPushButton::clicked, this, &CNewLinksDlg::DeleteDocument);
    // A single click and an activation both open the row; the item is turned back into a row
    // index, which is -1 for an item not in the list.
    connect(links_, &QTreeWidget::itemActivated, this,
        [this](QTreeWidgetItem *item) { openLink(links_->indexOfTopLevelItem(item)); });
    connect(links_, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem *item) { openLink(links_->indexOfTopLevelItem(item)); });
    connect(documents_, &QTreeWidget::itemActivated, this,
        [this](QTreeWidgetItem *item) { openDocument(documents_->indexOfTopLevelItem(item)); });
    connect(documents_, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem *item) { openDocument(documents_->indexOfTopLevelItem(item)); });

    resize(900, 560);
    // Called only after both lists exist, because FillLists clears and refills them.
    FillLists();
}

CNewLinksDlg::~CNewLinksDlg() = default;

void CNewLinksDlg::FillLists()
{
    // Set during the rebuild so that row signals it causes open nothing.
    filling_ = true;
    links_->clear();
    documents_->clear();
    // bytes and error are reused for both reads. A failed read of the links file shows its
    // message, and the documents file is still read.
    QByteArray bytes;
    QString error;
    if (ReadListFile(QString::fromLatin1(kLinksFile), &bytes, &error)) {
        for (const LinkRow &row : ReadLinkRows(bytes)) {
            // The tooltip carries the full address, which may be wider than its column.
            auto *item = new QTreeWidgetItem(links_, { row.name, row.address });
            item->setToolTip(1, row.address);
        }
    } else {
        ShowImportantMessage(error);
    }
    if (ReadListFile(QString::fromLatin1(kUsefulDocumentsFile), &bytes, &error)) {
        for (const QString &row : ReadDocumentRows(bytes))
            new QTreeWidgetItem(documents_, { row });
    } else {
        ShowImportantMessage(error);
    }
    filling_ = false;
}

// Called from CAddLinkDialog::accept. A failed append is reported, and the lists are refilled from
// the file either way.
void CNewLinksDlg::AppendLink(const QString &name, const QString &address)
{
    QString error;
    if (!AppendToListFile(QString::fromLatin1(kLinksFile), LinkLine(name, address), &error))
        ShowImportantMessage(error);
    FillLists();
}

// An empty field does nothing; otherwise the text is formatted by DocumentLine and appended to the
// file.
void CNewLinksDlg::AddDocument()
{
    const QString name = documentEdit_->text();
    if (name.isEmpty())
        return;
    QString error;
    if (!AppendToListFile(QString::fromLatin1(kUsefulDocumentsFile), DocumentLine(name), &error))
        ShowImportantMessage(error);
    FillLists();
}

void CNewLinksDlg::DeleteLink()
{
    deleteChosen(links_, QString::fromLatin1(kLinksFile), &WithoutLink);
}

void CNewLinksDlg::DeleteDocument()
{
    deleteChosen(documents_, QString::fromLatin1(kUsefulDocumentsFile), &WithoutDocument);
}

// Removes the focused row's entry from its file, after the question, and
// shows both lists again.
void CNewLinksDlg::deleteChosen(
    QTreeWidget *list, const QString &bareName, QByteArray (*without)(const QByteArray &, const QString &))
{
    // The name in column 0 is used both in the question and as the key that `without` removes from
    // the file bytes; a row with an empty name counts as no choice.
    QTreeWidgetItem *item = list->currentItem();
    const QString name = item ? item->text(0) : QString();
    if (name.isEmpty()) {
        ShowImportantMessage(QStringLiteral("Please choose the item to delete."));
        return;
    }
    if (AskImportantQuestion(QStringLiteral("Are you sure you want to delete item %1?").arg(name)) != Answer::Yes)
        return;
    QByteArray bytes;
    QString error;
    // The entry is removed from the file's current bytes, read fresh here, not from a rebuild of
    // the list widget.
    if (!ReadListFile(bareName, &bytes, &error)) {
        ShowImportantMessage(error);
        return;
    }
    // A message is shown only if the failed rewrite set one; the lists are refilled either way.
    if (!RewriteListFile(bareName, without(bytes, name), &error))
        ShowIfAny(error);
    FillLists();
}

void CNewLinksDlg::OpenAddLinkDialog()
{
    // Parented to this window so its accept can reach AppendLink through parentWidget(). It
    // deletes itself when closed, and it is shown without blocking this window.
    auto *dialog = new CAddLinkDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void CNewLinksDlg::openLink(int row)
{
    if (filling_ || row < 0)
        return;
    // The address is trimmed; an empty one, or no callback, opens nothing.
    const QString address = links_->topLevelItem(row)->text(1).trimmed();
    if (address.isEmpty() || !showInBrowser_)
        return;
    showInBrowser_(ResolveDocumentLink(address));
}

void CNewLinksDlg::openDocument(int row)
{
    if (filling_ || row < 0)
        return;
    const QString name = documents_->topLevelItem(row)->text(0);
    // The file is opened only to check that it is readable, then closed. The length test runs
    // first, so a 610-character path is refused without trying the open, and it gets the same
    // message as an unreadable file.
    const QString path = DataFolder() + QLatin1Char('/') + name;
    QFile file(path);
    if (path.size() > kLongestDocumentPath || !file.open(QIODevice::ReadOnly)) {
        ShowImportantMessage(QStringLiteral("Can't open %1").arg(name));
        return;
    }
    file.close();
    // The browser gets the "$"-prefixed bare name, not the full path checked above.
    if (showInBrowser_)
        showInBrowser_(ResolveDocumentLink(QStringLiteral("$") + name));
}

// Its parent must be a links window. accept finds that window again with qobject_cast on
// parentWidget(); if that fails, the fields are still checked but nothing is appended.
CAddLinkDialog::CAddLinkDialog(CNewLinksDlg *window)
    : QDialog(window)
{
    setObjectName(QStringLiteral("addLinkDialog"));
    setWindowTitle(QStringLiteral("Add a Link"));
    setModal(false);
    auto *layout = new QGridLayout(this);
    auto *nameLabel = new QLabel(QStringLiteral("Name of Link:"), this);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("linkNameEdit"));
    nameLabel->setBuddy(name_);
    auto *addressLabel = new QLabel(QStringLiteral("URL of Link:"), this);
    address_ = new QLineEdit(this);
    address_->setObjectName(QStringLiteral("linkAddressEdit"));
    addressLabel->setBuddy(address_);
    address_->setMinimumWidth(420);
    layout->addWidget(nameLabel, 0, 0);
    layout->addWidget(name_, 0, 1);
    layout->addWidget(addressLabel, 1, 0);
    layout->addWidget(address_, 1, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAddLinkDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons, 2, 0, 1, 2);
    // Moves focus to the name field 100 ms after construction, which is after the caller's show()
    // has run.
    QTimer::singleShot(100, this, [this] { name_->setFocus(); });
}

// An early return keeps the dialog open so the user can correct it. The name is checked before the
// URL, and text made only of spaces passes both checks.
void CAddLinkDialog::accept()
{
    if (name_->text().isEmpty()) {
        ShowImportantMessage(QStringLiteral("Please enter a name for this link"));
        return;
    }
    if (address_->text().isEmpty()) {
        ShowImportantMessage(QStringLiteral("Please enter a URL for this link"));
        return;
    }
    if (auto *window = qobject_cast<CNewLinksDlg *>(parentWidget()))
        window->AppendLink(name_->text(), address_->text());
    // Closes even when the append failed, since AppendLink has already reported the failure.
    QDialog::accept();
}

} // namespace corvane
