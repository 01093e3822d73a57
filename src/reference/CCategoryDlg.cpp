/*
 * One list of name and link rows, filled from reference text 269 and sorted by name. Selecting a
 * row opens its resolved link and shows the raw link in the caption.
 */
#include "reference/CCategoryDlg.h"

#include <QVBoxLayout>

namespace corvane {

namespace {
constexpr int kDsm5CategoryText = 269;
}

CCategoryDlg::CCategoryDlg(const ReferenceServices &services, QWidget *parent)
    : CDsmView(services, QStringLiteral("CCategoryDlg"), QStringLiteral("PROPOSED DSM-V DISORDER CATEGORIES"),
        QStringLiteral("Category selected:"), QStringLiteral("None Selected"), parent)
    , list_(NewReportList(this, QStringLiteral("categoryList")))
{
    auto *prompt = new QLabel(QStringLiteral("Select Disorder Category"), this);
    prompt->setBuddy(list_);
    list_->setAccessibleName(prompt->text());
    contentLayout()->addWidget(prompt);
    contentLayout()->addWidget(list_, 1);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &CCategoryDlg::OnCategorySelected);
}

void CCategoryDlg::OnInitialUpdate()
{
    FillNameLinkList(list_, kDsm5CategoryText, QStringLiteral("Proposed DSM V Disorders"), 400);
    // Sorted after filling, so rows appear by name, not in the text's order.
    list_->sortItems(0, Qt::AscendingOrder);
}

void CCategoryDlg::OnCategorySelected()
{
    const QList<QTreeWidgetItem *> selected = list_->selectedItems();
    if (selected.isEmpty())
        return;
    const QString link = selected.first()->text(1);
    services().Navigate(ResolveDocumentLink(link));
    // The caption gets the link text as stored, not the resolved address.
    caption()->setText(link);
}

} // namespace corvane
