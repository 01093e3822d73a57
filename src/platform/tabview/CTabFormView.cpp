/*
 * Gives tab views a one-time initial update that runs the view's own OnInitialUpdate and then
 * spreads the interface font over every control. A view whose content is still to come can show a
 * title at the top instead.
 */
#include "platform/tabview/CTabFormView.h"

#include "platform/Fonts.h"

#include <QLabel>
#include <QVBoxLayout>

namespace corvane {

void ApplyInterfaceFont(QWidget *root)
{
    if (!root)
        return;
    const QFont &font = InterfaceFont();
    root->setFont(font);
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    for (QWidget *child : children)
        child->setFont(font);
}

CTabFormView::CTabFormView(QWidget *parent)
    : QWidget(parent)
{
}

void CTabFormView::InitialUpdate()
{
    // A repeated call returns here, so OnInitialUpdate runs at most once per view.
    if (initialUpdateDone_)
        return;
    initialUpdateDone_ = true;
    OnInitialUpdate();
    // The font is applied after OnInitialUpdate, so controls that the update built also receive
    // it.
    ApplyInterfaceFont(this);
}

void CTabFormView::ShowPlaceholderTitle(const QString &title)
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("placeholderTitle"));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(label);
    layout->addStretch(1);
}

} // namespace corvane
