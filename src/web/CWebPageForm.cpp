/*
 * Fills the form edge to edge with one CWebBrowser2 and keeps it at least 150 pixels wide. Copy
 * and Paste trigger the page's own editing actions on its selection or focused field.
 */
#include "web/CWebPageForm.h"

#include "web/CWebBrowser2.h"

#include <QVBoxLayout>
#include <QWebEnginePage>

namespace corvane {

CWebPageForm::CWebPageForm(QWidget *parent)
    : QWidget(parent)
    , browser_(new CWebBrowser2(this))
{
    setObjectName(QStringLiteral("CWebPageForm"));
    browser_->setObjectName(QStringLiteral("webBrowser"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    setMinimumWidth(150);
}

void CWebPageForm::Copy()
{
    browser_->page()->triggerAction(QWebEnginePage::Copy);
}

void CWebPageForm::Paste()
{
    browser_->page()->triggerAction(QWebEnginePage::Paste);
}

} // namespace corvane
