/*
 * Builds the DSM views. CDsmView supplies the frame with a blue caption and an "ICD-10 Codes"
 * button linked to the ICD-10 index. CDsmCodeListView adds a four-column code list with a layout
 * above it for extra controls. FillDsmCodeList rebuilds the rows from the DSM code text.
 * OnCodeSelected acts on the first selected row, either copying it or navigating to its link.
 */
#include "reference/CDsmCodeListView.h"

#include "reference/Icd10Codes.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace corvane {

CDsmView::CDsmView(const ReferenceServices &services, const QString &objectName, const QString &title,
    const QString &selectionLabel, const QString &captionText, QWidget *parent)
    : CReferenceView(services, objectName, parent)
{
    BuildFrame(
        title, selectionLabel, kDsmCaptionColour, captionText, QStringLiteral("ICD-10 Codes"), Icd10IndexAddress());
}

CDsmCodeListView::CDsmCodeListView(
    const ReferenceServices &services, const QString &objectName, const QString &title, QWidget *parent)
    : CDsmView(services, objectName, title, QStringLiteral("Code selected:"), QStringLiteral("None selected"), parent)
    , list_(NewReportList(this, QStringLiteral("codeList")))
    , aboveList_(new QVBoxLayout)
{
    // The columns are made once; refills keep them.
    // The ICD-10-CM code(s) a claim needs stand beside the DSM code.
    SetReportColumns(list_,
        { QStringLiteral("Code"), QStringLiteral("Condition"), QStringLiteral("Link"), QStringLiteral("ICD-10-CM") },
        { 55, 500, 400, 170 });
    // Moves the ICD-10-CM column to visual position 1 while its logical index stays 3.
    // item->text(n) and setToolTip therefore still use logical numbers: 0 code, 1 condition, 2
    // link.
    list_->header()->moveSection(kIcd10Column, 1);
    list_->setAccessibleName(QStringLiteral("DSM codes"));
    contentLayout()->addLayout(aboveList_);
    contentLayout()->addWidget(list_, 1);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &CDsmCodeListView::OnCodeSelected);
}

void CDsmCodeListView::FillDsmCodeList(QChar letter)
{
    const QList<DsmCodeLine> rows = corvane::FillDsmCodeList(letter);
    // Blocking signals means clearing and refilling fire no itemSelectionChanged, so
    // OnCodeSelected neither copies nor navigates during a rebuild.
    const QSignalBlocker blocker(list_);
    list_->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const DsmCodeLine &row : rows) {
        auto *item = new QTreeWidgetItem(
            QStringList { row.code, row.condition, row.link, Icd10ColumnForDsm(row.code, row.condition) });
        // The tooltip goes on the ICD-10-CM cell only, computed from the same code and condition
        // as the cell text.
        item->setToolTip(kIcd10Column, Icd10Tooltip(row.code, row.condition));
        items.append(item);
    }
    list_->addTopLevelItems(items);
}

void CDsmCodeListView::OnCodeSelected()
{
    const QList<QTreeWidgetItem *> selected = list_->selectedItems();
    if (selected.isEmpty())
        return;
    const QTreeWidgetItem *item = selected.first();
    // While the patient screen is open the row is copied instead, with no navigation, and the
    // caption keeps its old text.
    if (services().PatientScreenOpen()) {
        services().Copy(item->text(0) + QLatin1Char('\t') + item->text(1) + QLatin1Char('\n'));
        return;
    }
    services().Navigate(item->text(2));
    caption()->setText(item->text(1));
}

} // namespace corvane
