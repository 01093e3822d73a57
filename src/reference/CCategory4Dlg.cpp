/*
 * A DSM-IV category list above a disorder list with its own caption. OnInitialUpdate loads the
 * categories, each carrying its reference text number; changing the current category refills the
 * disorder list from that text and adds an ICD-10-CM column built from each row's DSM code and the
 * heading above it. Selecting a disorder puts its name into the disorder caption and then copies
 * it or opens its link, depending on whether the patient screen is open.
 */
#include "reference/CCategory4Dlg.h"

#include "reference/Icd10Codes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace corvane {

CCategory4Dlg::CCategory4Dlg(const ReferenceServices &services, QWidget *parent)
    : CDsmView(services, QStringLiteral("CCategory4Dlg"), QStringLiteral("EXISTING DSM-IV DISORDER CATEGORIES"),
        QStringLiteral("Category selected:"), QStringLiteral("None Selected"), parent)
    , categories_(NewReportList(this, QStringLiteral("categoryList")))
    , disorders_(NewReportList(this, QStringLiteral("disorderList")))
    , disorderCaption_(NewSelectionCaption(this, kDsmCaptionColour, QStringLiteral("DisorderSelected")))
{
    auto *disorderRow = new QHBoxLayout;
    auto *disorderLabel = new QLabel(QStringLiteral("Disorder selected:"), this);
    disorderCaption_->setObjectName(QStringLiteral("disorderCaption"));
    disorderCaption_->setAccessibleName(QStringLiteral("Disorder selected"));
    disorderRow->addWidget(disorderLabel);
    disorderRow->addWidget(disorderCaption_, 1);
    contentLayout()->addLayout(disorderRow);

    auto *categoryPrompt = new QLabel(QStringLiteral("Select Disorder Category"), this);
    categoryPrompt->setBuddy(categories_);
    categories_->setAccessibleName(categoryPrompt->text());
    contentLayout()->addWidget(categoryPrompt);
    contentLayout()->addWidget(categories_, 2);

    auto *disorderPrompt = new QLabel(QStringLiteral("Select DSM-IV Disorder"), this);
    disorderPrompt->setBuddy(disorders_);
    disorders_->setAccessibleName(disorderPrompt->text());
    contentLayout()->addWidget(disorderPrompt);
    contentLayout()->addWidget(disorders_, 3);

    SetReportColumns(categories_, { QStringLiteral("DSM IV Disorders") }, { 600 });
    SetReportColumns(disorders_, { QStringLiteral("Disorder"), QStringLiteral("Link") }, { 400, 800 });
    connect(categories_, &QTreeWidget::currentItemChanged, this, &CCategory4Dlg::OnCategorySelected);
    connect(disorders_, &QTreeWidget::itemSelectionChanged, this, &CCategory4Dlg::OnDisorderSelected);
}

void CCategory4Dlg::OnInitialUpdate()
{
    QList<QTreeWidgetItem *> items;
    for (const DsmCategory &category : DsmIvCategories()) {
        auto *item = new QTreeWidgetItem(QStringList { QString::fromLatin1(category.name) });
        // The reference text number rides in UserRole, so OnCategorySelected can refill the
        // disorders straight from the item.
        item->setData(0, Qt::UserRole, category.text);
        items.append(item);
    }
    categories_->addTopLevelItems(items);
    // Sorted after loading, so the order is by name, not the order of DsmIvCategories.
    categories_->sortItems(0, Qt::AscendingOrder);
}

void CCategory4Dlg::OnCategorySelected()
{
    const QTreeWidgetItem *current = categories_->currentItem();
    if (!current)
        return;
    // An item can be current without being selected; the caption only follows a selected item,
    // while the disorders always follow the current one.
    if (current->isSelected())
        caption()->setText(current->text(0));
    const int text = current->data(0, Qt::UserRole).toInt();
    // The blocker holds until the method returns, so rebuilding the list and adding the column
    // never run OnDisorderSelected.
    const QSignalBlocker blocker(disorders_);
    FillNameLinkRows(disorders_, FillNameLinkList(text), QStringLiteral("Disorder"), 400);
    addIcd10Column();
}

// Beside each row with a DSM code, its ICD-10-CM code(s); the heading above
// a row (the substance, say) narrows them.
void CCategory4Dlg::addIcd10Column()
{
    // Applied after every refill, with three headings and the widths 400, 800 and 170.
    SetReportColumns(disorders_, { QStringLiteral("Disorder"), QStringLiteral("Link"), QStringLiteral("ICD-10-CM") },
        { 400, 800, 170 });
    // Logical column 2 is shown at visual position 1, between the name and the link; the check
    // skips the move once it is already there.
    if (disorders_->header()->visualIndex(kIcd10Column) != 1)
        disorders_->header()->moveSection(disorders_->header()->visualIndex(kIcd10Column), 1);
    QString heading;
    for (int i = 0; i < disorders_->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = disorders_->topLevelItem(i);
        const QString name = item->text(0);
        const QString code = CodeOfCategoryRow(name);
        // A row whose code has no digit is a heading; its trimmed name is the context of the rows
        // below it until the next heading. E.g. after a heading "Alcohol", a coded row
        // "Intoxication" is looked up with "Alcohol Intoxication".
        if (!code.contains(QRegularExpression(QStringLiteral("\\d")))) {
            heading = name.trimmed();
            continue;
        }
        const QString context = heading + QLatin1Char(' ') + name;
        item->setText(kIcd10Column, Icd10ColumnForDsm(code, context));
        item->setToolTip(kIcd10Column, Icd10Tooltip(code, context));
    }
}

void CCategory4Dlg::OnDisorderSelected()
{
    const QList<QTreeWidgetItem *> selected = disorders_->selectedItems();
    if (selected.isEmpty())
        return;
    // Only the first selected row is used.
    const QString name = selected.first()->text(0);
    QString link;
    // The comparison uses the category caption, which is set only while a category is selected.
    if (caption()->text() == QLatin1String(kSubstanceCategory))
        link = FindDsmLinkByCode(CodeOfCategoryRow(name));
    else
        link = selected.first()->text(1);
    // The caption is set before either action, so it shows the name whether the row is copied or
    // opened.
    disorderCaption_->setText(name);
    if (services().PatientScreenOpen())
        services().Copy(name);
    else
        services().Navigate(ResolveDocumentLink(link));
}

} // namespace corvane
