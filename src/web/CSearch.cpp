/*
 * Shows a dialog where the user types a search term. Search builds the search service's address
 * from that term and has the navigator show it in its browser. It then starts a two-second
 * single-shot timer, and when it fires, the navigator's current address is copied into the URL
 * box. The navigator is held through a QPointer, so once it is destroyed both steps are skipped.
 */
#include "web/CSearch.h"

#include "platform/Messages.h"
#include "web/ServiceAddresses.h"
#include "web/WebNavigator.h"
#include "web/WebSettings.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace corvane {

CSearch::CSearch(WebNavigator *navigator, QWidget *parent)
    : QDialog(parent)
    , termEdit_(new QLineEdit(this))
    , urlBox_(new QPlainTextEdit(this))
    , navigator_(navigator)
{
    setObjectName(QStringLiteral("CSearch"));
    setWindowTitle(QStringLiteral("Search The Web"));
    termEdit_->setObjectName(QStringLiteral("searchTermEdit"));
    urlBox_->setObjectName(QStringLiteral("urlBox"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Enter Search Term:"), this), 0, 0);
    grid->addWidget(termEdit_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("URL"), this), 1, 0);
    grid->addWidget(urlBox_, 1, 1);
    auto *search = new QPushButton(QStringLiteral("&Search"), this);
    search->setObjectName(QStringLiteral("searchButton"));
    search->setDefault(true);
    grid->addWidget(search, 2, 1, Qt::AlignRight);
    connect(search, &QPushButton::clicked, this, &CSearch::Search);

    // start() on a running single-shot timer restarts it, so quick repeated searches fill the box
    // only two seconds after the last one.
    addressDelay_.setSingleShot(true);
    addressDelay_.setInterval(2000);
    connect(&addressDelay_, &QTimer::timeout, this, [this] {
        if (navigator_)
            urlBox_->setPlainText(navigator_->GetCurrentAddress());
    });

    termEdit_->setFocus();
    resize(520, 220);
}

void CSearch::Search()
{
    const QString term = termEdit_->text();
    if (term.isEmpty()) {
        ShowImportantMessage(QStringLiteral("Please enter an item to search the Web for."));
        return;
    }
    if (navigator_)
        navigator_->ShowInBrowser(BuildSearchAddress(SearchServiceAddress(), term));
    addressDelay_.start();
}

} // namespace corvane
