/*
 * Searches the DSM code list for a typed term and lists the matches. Two parallel lists hold them
 * row for row: visible_ shows each display name with any ICD-10-CM codes appended, and the
 * never-shown hidden_ keeps the whole source line. Picking a visible row reads the same row of
 * hidden_ and navigates to the link after its '@'.
 */
#include "reference/CNameDlg.h"

#include "platform/Messages.h"
#include "reference/Icd10Codes.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

CNameDlg::CNameDlg(const ReferenceServices &services, QWidget *parent)
    : CDsmView(services, QStringLiteral("CNameDlg"), QStringLiteral("ENTER SEARCH TERM"), QString(), QString(), parent)
    , term_(new QLineEdit(this))
    , search_(new QPushButton(QStringLiteral("Search"), this))
    , visible_(new QListWidget(this))
    , hidden_(new QListWidget(this))
{
    term_->setObjectName(QStringLiteral("termEdit"));
    term_->setAccessibleName(QStringLiteral("Search term"));
    search_->setObjectName(QStringLiteral("searchButton"));
    search_->setAutoDefault(false);
    visible_->setObjectName(QStringLiteral("visibleList"));
    visible_->setAccessibleName(QStringLiteral("Matching codes"));
    visible_->setSelectionMode(QAbstractItemView::SingleSelection);
    visible_->setTextElideMode(Qt::ElideNone);
    visible_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    hidden_->setObjectName(QStringLiteral("hiddenList"));
    // hidden_ is never shown; it only keeps the full lines so that a visible row index maps back
    // to its link.
    hidden_->hide();

    auto *row = new QHBoxLayout;
    row->addWidget(term_, 1);
    row->addWidget(search_);
    contentLayout()->addLayout(row);
    contentLayout()->addWidget(visible_, 1);

    connect(search_, &QPushButton::clicked, this, &CNameDlg::SearchDsmCodes);
    connect(term_, &QLineEdit::returnPressed, this, &CNameDlg::SearchDsmCodes);
    connect(visible_, &QListWidget::currentRowChanged, this, &CNameDlg::OnResultSelected);
}

void CNameDlg::OnInitialUpdate()
{
    term_->clear();
    visible_->clear();
    hidden_->clear();
}

void CNameDlg::SearchDsmCodes()
{
    const QString term = term_->text();
    if (term.isEmpty()) {
        Beep();
        return;
    }
    {
        // The inner scope ends the blocker before the not-found message, so old results are gone
        // even when nothing matches. Blocking stops clear from sending currentRowChanged into
        // OnResultSelected.
        const QSignalBlocker blocker(visible_);
        visible_->clear();
        hidden_->clear();
    }
    const DsmSearchResult result = corvane::SearchDsmCodes(term);
    if (!result.found()) {
        ShowImportantMessage(SearchNotFoundMessage(term));
        return;
    }
    // Blocked again so that filling the list fires no currentRowChanged and causes no navigation
    // on its own.
    const QSignalBlocker blocker(visible_);
    // Each code with its ICD-10-CM code(s) at the end of its row.
    QStringList rows = result.visible;
    for (int i = 0; i < rows.size(); ++i) {
        // rows and result.hidden are built together, so index i names the same line in both. The
        // "\t[ICD-10-CM: ...]" suffix is added only when Icd10ColumnForDsm returns something.
        const DsmCodeLine line = SplitDsmCodeLine(result.hidden.at(i));
        const QString icd = Icd10ColumnForDsm(line.code, line.condition);
        if (!icd.isEmpty())
            rows[i] += QStringLiteral("\t[ICD-10-CM: %1]").arg(icd);
    }
    visible_->addItems(rows);
    hidden_->addItems(result.hidden);
}

void CNameDlg::OnResultSelected(int row)
{
    // Row -1 arrives when the list is cleared. The upper bound keeps the lookup inside hidden_.
    if (row < 0 || row >= hidden_->count())
        return;
    const QString line = hidden_->item(row)->text();
    // A line without '@' has no link, so it beeps instead of navigating to an empty address.
    if (line.isEmpty() || !line.contains(QLatin1Char('@'))) {
        Beep();
        return;
    }
    services().Navigate(LinkOfLine(line));
}

} // namespace corvane
