/*
 * Builds a tab view with a bold heading, a "Method Selected:" caption and two lists filled from
 * one reference text: a visible list the user picks from and a hidden list whose row of the same
 * index holds the text behind each visible row. OnInitialUpdate fills both lists. A change of the
 * visible list's current row passes the matching hidden row's text to OnPairedListSelect. When
 * that result says to act, the caption takes its caption and a non-empty address goes to the
 * callback set with SetNavigate.
 */
#include "billing/CBillingCodeListView.h"

#include "reference/ReferenceLists.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace corvane {

QString CBillingCodeListView::NoneSelectedText()
{
    // The text is padded with spaces on both sides, and the caption shows exactly this string
    // until a row is acted on.
    return QStringLiteral("        None selected        ");
}

CBillingCodeListView::CBillingCodeListView(const QString &heading, int textId, QWidget *parent)
    : CTabFormView(parent)
    , textId_(textId)
{
    auto *title = new QLabel(heading, this);
    title->setObjectName(QStringLiteral("heading"));
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto *method = new QLabel(QStringLiteral("Method Selected:"), this);
    method->setAlignment(Qt::AlignCenter);
    // Starts as NoneSelectedText(), so SelectionCaption() equals it until the first acted-on
    // selection.
    caption_ = new QLabel(NoneSelectedText(), this);
    caption_->setObjectName(QStringLiteral("selectionCaption"));
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setAutoFillBackground(true);
    QPalette p = caption_->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    p.setColor(QPalette::Window, Qt::white);
    caption_->setPalette(p);
    caption_->setWordWrap(true);
    visible_ = new QListWidget(this);
    visible_->setObjectName(QStringLiteral("visibleList"));
    visible_->setSelectionMode(QAbstractItemView::SingleSelection);
    visible_->setAccessibleName(heading);
    method->setBuddy(visible_);
    hidden_ = new QListWidget(this);
    hidden_->setObjectName(QStringLiteral("hiddenList"));
    // The hidden list stays in the layout but is never shown; only its item texts are read, by row
    // index.
    hidden_->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(method);
    layout->addWidget(caption_);
    layout->addWidget(visible_, 1);
    layout->addWidget(hidden_);
    // currentRowChanged also fires with -1 when the list is cleared, which onSelect ignores.
    connect(visible_, &QListWidget::currentRowChanged, this, &CBillingCodeListView::onSelect);
}

void CBillingCodeListView::OnInitialUpdate()
{
    const PairedRows rows = FillPairedLists(textId_);
    // Both lists are cleared first so a second update replaces the rows rather than appending to
    // them.
    visible_->clear();
    hidden_->clear();
    for (const QString &line : rows.visible)
        visible_->addItem(QString(line).replace(QLatin1Char('\t'), QStringLiteral("    ")));
    hidden_->addItems(rows.hidden);
}

QString CBillingCodeListView::SelectionCaption() const
{
    return caption_->text();
}

void CBillingCodeListView::onSelect(int row)
{
    // Row -1 (no current row) and rows the hidden list lacks are ignored, so unequal lists never
    // index past the end.
    if (row < 0 || row >= hidden_->count())
        return;
    const RowSelection selection = OnPairedListSelect(hidden_->item(row)->text(), false);
    // When act is false, the caption and the web view are left as they were.
    if (!selection.act)
        return;
    caption_->setText(selection.caption);
    // Navigation happens only when a callback was set and the selection carries an address.
    if (navigate_ && !selection.address.isEmpty())
        navigate_(selection.address);
}

} // namespace corvane
