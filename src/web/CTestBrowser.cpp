/*
 * Builds the pop-up browser window around one CWebBrowser2 and sizes it to its screen.
 * PopupBrowser holds the window through a QPointer, which is cleared when the window deletes
 * itself on close, so the next Show builds and places a fresh one.
 */
#include "web/CTestBrowser.h"

#include "platform/AccessibleNames.h"
#include "web/AddressRules.h"
#include "web/CWebBrowser2.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace corvane {

CTestBrowser::CTestBrowser(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , browser_(new CWebBrowser2(this))
{
    UseWindowRoleForTopLevelWidgets();
    setObjectName(QStringLiteral("CTestBrowser"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Corvane Web Browser"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
}

void CTestBrowser::placeOnScreen()
{
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // On a 1920x1080 screen: width min(900, 1152) = 900 and height min(800, 810) = 800. A frame
    // 830 high then gives top 1080 - 40 - 830 = 210.
    resize(qMin(900, area.width() * 3 / 5), qMin(800, area.height() * 3 / 4));
    // move() places the outer frame, so the frame's height decides the top.
    const int top = area.y() + area.height() - 40 - frameGeometry().height();
    move(area.x() + 20, qMax(area.y(), top));
}

PopupBrowser::~PopupBrowser()
{
    // After the user has closed the window the pointer is null, and deleting it does nothing.
    delete window_.data();
}

void PopupBrowser::Show(const QString &address)
{
    if (!window_) {
        window_ = new CTestBrowser;
        window_->show();
        // Placed once shown, when the size of the window frame is known.
        window_->placeOnScreen();
    }
    window_->browser()->Navigate(AddressToUrl(address));
}

} // namespace corvane
