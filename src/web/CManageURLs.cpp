/*
 * Dialog over the saved-URLs list file. The list widget is never edited in place: after each save
 * or delete it is cleared and refilled from the file, so it shows what the file holds. Choosing a
 * row copies its text into the address field, and Go to URL and Save URL both act on that field.
 * The navigator is held through a QPointer, which becomes null if the navigator is destroyed, so
 * Go to URL then does nothing.
 */
#include "web/CManageURLs.h"

#include "platform/DataFolder.h"
#include "platform/Messages.h"
#include "web/SavedUrls.h"
#include "web/WebNavigator.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace corvane {

CManageURLs::CManageURLs(WebNavigator *navigator, QWidget *parent)
    : QDialog(parent)
    , urlEdit_(new QLineEdit(this))
    , urlList_(new QListWidget(this))
    , navigator_(navigator)
{
    setObjectName(QStringLiteral("CManageURLs"));
    setWindowTitle(QStringLiteral("Add / Delete / Go to URL"));
    urlEdit_->setObjectName(QStringLiteral("currentUrlEdit"));
    urlList_->setObjectName(QStringLiteral("savedUrlList"));
    // With sorting on, rows appear in ascending order whatever the order of the lines in the file.
    urlList_->setSortingEnabled(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Current URL:"), this), 0, 0);
    grid->addWidget(urlEdit_, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Saved URLs"), this), 1, 0);
    grid->addWidget(urlList_, 2, 0, 1, 4);

    struct ButtonRow {
        const char *text;
        const char *name;
        void (CManageURLs::*action)();
    };
    const ButtonRow buttons[] = {
        { "Go to URL", "goToUrlButton", &CManageURLs::GoToUrl },
        { "Save URL", "saveUrlButton", &CManageURLs::SaveUrl },
        { "Delete URL", "deleteUrlButton", &CManageURLs::DeleteUrl },
    };
    int column = 0;
    for (const ButtonRow &b : buttons) {
        auto *button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setObjectName(QString::fromLatin1(b.name));
        // With autoDefault off, these buttons do not become the dialog's default button when they
        // take focus, so pressing Enter does not trigger them.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.action);
        grid->addWidget(button, 3, column++);
    }
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(box, 4, 0, 1, 4);

    // When the current row is cleared, as refillList does, the text is empty; it is ignored so the
    // address the user typed stays in the field.
    connect(urlList_, &QListWidget::currentTextChanged, urlEdit_, [this](const QString &text) {
        if (!text.isEmpty())
            urlEdit_->setText(text);
    });

    if (navigator_)
        urlEdit_->setText(navigator_->GetCurrentAddress());
    refillList();
    resize(560, 380);
}

void CManageURLs::refillList()
{
    urlList_->clear();
    urlList_->addItems(ReadSavedUrls(GetDataFilePath(QLatin1String(kSavedUrlsFile))));
    // No row is current after a refill, so DeleteUrl needs the user to choose a row again before
    // it does anything.
    urlList_->setCurrentRow(-1);
}

void CManageURLs::GoToUrl()
{
    const QString address = urlEdit_->text();
    if (!address.isEmpty() && navigator_)
        navigator_->ShowInBrowser(address);
}

void CManageURLs::SaveUrl()
{
    const QString address = urlEdit_->text();
    if (address.isEmpty())
        return;
    QString error;
    if (!AppendSavedUrl(GetDataFilePath(QLatin1String(kSavedUrlsFile)), address, &error))
        ShowImportantMessage(error);
    refillList();
}

void CManageURLs::DeleteUrl()
{
    QListWidgetItem *chosen = urlList_->currentItem();
    // The current item must also be selected; a current row with no selection does not count as
    // chosen.
    if (!chosen || !chosen->isSelected())
        return;
    const QString address = chosen->text();
    // The deleted address is left in the field, so Save URL can put it back.
    urlEdit_->setText(address);
    DeleteSavedUrl(
        GetDataFilePath(QLatin1String(kSavedUrlsFile)), GetDataFilePath(QLatin1String(kTempSavedUrlsFile)), address);
    refillList();
}

} // namespace corvane
