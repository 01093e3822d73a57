#include "web/CTestBrowser.h"

#include "platform/AccessibleNames.h"
#include "web/AddressRules.h"
#include "web/CWebBrowser2.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace corvane {

namespace {
QPointer<CTestBrowser> gPopup;
}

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

CTestBrowser *CTestBrowser::current()
{
    return gPopup.data();
}

void CTestBrowser::placeOnScreen()
{
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    resize(qMin(900, area.width() * 3 / 5), qMin(800, area.height() * 3 / 4));
    // move() places the outer frame, so the frame's height decides the top.
    const int top = area.y() + area.height() - 40 - frameGeometry().height();
    move(area.x() + 20, qMax(area.y(), top));
}

void ShowInPopupBrowser(const QString &address)
{
    if (!gPopup) {
        gPopup = new CTestBrowser;
        gPopup->show();
        // Placed once shown, when the size of the window frame is known.
        gPopup->placeOnScreen();
    }
    gPopup->browser()->Navigate(AddressToUrl(address));
}

} // namespace corvane
