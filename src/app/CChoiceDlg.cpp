#include "app/CChoiceDlg.h"

#include <QLabel>
#include <QVBoxLayout>

namespace corvane {

CChoiceDlg::CChoiceDlg(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CChoiceDlg"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Choose the Desired Function"), this));
    layout->addStretch(1);
}

} // namespace corvane
