/*
 * Puts the rows of the reference lists into Qt widgets and wires the reference views together.
 * Free functions fill paired lists, name/link lists and built-in tables, and connect row selection
 * to a caption label and to the web view through ReferenceServices. CPairedLists holds a shown
 * list and a hidden one filled side by side, so a row number picked in the first indexes the whole
 * line in the second. CReferenceView builds the frame shared by the views; its subclasses call
 * BuildFrame before using caption() or contentLayout(), and fill their lists in OnInitialUpdate.
 */
#include "reference/ReferenceWidgets.h"

#include "reference/MedicationTables.h"
#include "reference/ReferenceTexts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane {

void FillPairedLists(QListWidget *visible, QListWidget *hidden, int id)
{
    const PairedRows rows = FillPairedLists(id);
    visible->clear();
    hidden->clear();
    visible->addItems(rows.visible);
    hidden->addItems(rows.hidden);
}

void SetReportColumns(QTreeWidget *list, const QStringList &captions, const QList<int> &widths)
{
    list->setColumnCount(int(captions.size()));
    list->setHeaderLabels(captions);
    for (int i = 0; i < captions.size(); ++i) {
        list->headerItem()->setTextAlignment(i, Qt::AlignLeft | Qt::AlignVCenter);
        // Widths beyond the captions are ignored; captions beyond the widths keep the list's
        // default width.
        if (i < widths.size())
            list->setColumnWidth(i, widths.at(i));
    }
}

void FillNameLinkRows(QTreeWidget *list, const QList<NameLinkRow> &rows, const QString &heading, int headingWidth)
{
    list->clear();
    SetReportColumns(list, { heading, QStringLiteral("Link") }, { headingWidth, 800 });
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const NameLinkRow &row : rows)
        items.append(new QTreeWidgetItem(QStringList { row.name, row.link }));
    list->addTopLevelItems(items);
}

void FillNameLinkList(QTreeWidget *list, int id, const QString &heading, int headingWidth)
{
    FillNameLinkRows(list, FillNameLinkList(id), heading, headingWidth);
}

namespace {
// A report list whose selection never scrolls it sideways: a click on a wide
// column (a condition, a link) would otherwise bring that column into view
// and push the first columns (the code the user came for) out of it. Rows
// are still brought into view vertically; the arrow keys and the scroll bar
// still scroll sideways.
class ReportList : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override
    {
        // The horizontal position is saved before the base scroll and restored after it, so only
        // the vertical movement survives.
        QScrollBar *bar = horizontalScrollBar();
        const int kept = bar->value();
        QTreeWidget::scrollTo(index, hint);
        bar->setValue(kept);
    }
};
} // namespace

QTreeWidget *NewReportList(QWidget *parent, const QString &objectName)
{
    auto *list = new ReportList(parent);
    list->setObjectName(objectName);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setAllColumnsShowFocus(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionsMovable(false);
    list->setTextElideMode(Qt::ElideNone);
    return list;
}

void FillTableList(QTreeWidget *list, const MedicationTable &table)
{
    // Signals are blocked for the whole refill, so clearing and adding rows does not fire the
    // selection handlers connected to this list.
    const QSignalBlocker blocker(list);
    list->clear();
    SetReportColumns(list, table.columns, table.widths);
    QList<QTreeWidgetItem *> items;
    items.reserve(table.rows.size());
    for (const QStringList &row : table.rows) {
        auto *item = new QTreeWidgetItem(row);
        // Each cell's tooltip repeats its text, so a cell clipped by its column can still be read.
        for (int c = 0; c < row.size(); ++c)
            item->setToolTip(c, row.at(c));
        items.append(item);
    }
    list->addTopLevelItems(items);
    // A column is never narrower than its widest text, so doses and side
    // effects are read whole; the list scrolls sideways instead.
    for (int c = 0; c + 1 < list->columnCount(); ++c) {
        // The last column is left at its preset width. For the others the wider of the preset and
        // the content wins: a preset of 120 with text needing 180 gives 180, while text needing 60
        // keeps 120.
        const int width = list->columnWidth(c);
        list->resizeColumnToContents(c);
        list->setColumnWidth(c, std::max(width, list->columnWidth(c)));
    }
}

namespace {
// Runs `handler` with the item that became selected.
template <typename Handler> void OnItemSelected(QTreeWidget *list, QObject *context, Handler handler)
{
    // The connection's context is the given object, so it ends when that object is destroyed; a
    // change that leaves nothing selected calls nothing.
    QObject::connect(list, &QTreeWidget::itemSelectionChanged, context, [list, handler] {
        const QList<QTreeWidgetItem *> selected = list->selectedItems();
        if (!selected.isEmpty())
            handler(selected.first());
    });
}
} // namespace

void ConnectTableSelection(QTreeWidget *list, const ReferenceServices &services, QLabel *caption)
{
    OnItemSelected(list, list, [list, services, caption](const QTreeWidgetItem *item) {
        // The link comes from the last column whatever the table's width, and the caption from
        // column 1, the second. The link goes through ResolveDocumentLink, so '$' entries open
        // from the data folder.
        const QString link = item->text(list->columnCount() - 1);
        if (caption)
            caption->setText(item->text(1));
        services.Navigate(ResolveDocumentLink(link));
    });
}

void ConnectNameLinkSelection(QTreeWidget *list, const ReferenceServices &services, QLabel *caption)
{
    OnItemSelected(list, list, [services, caption](const QTreeWidgetItem *item) {
        // The row is rebuilt from the two columns FillNameLinkRows wrote, so selection follows the
        // same rules as for rows read from a text.
        const RowSelection selection = OnNameLinkSelect({ item->text(0), item->text(1) });
        if (caption)
            caption->setText(selection.caption);
        services.Navigate(selection.address);
    });
}

QLabel *NewSelectionCaption(QWidget *parent, const QColor &colour, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("selectionCaption"));
    label->setAlignment(Qt::AlignCenter);
    // Auto-fill is needed for the palette's white Window colour to be painted behind the text.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

CPairedLists::CPairedLists(const ReferenceServices &services, QLabel *caption, bool resolveDocuments, QWidget *parent)
    : QWidget(parent)
    , services_(services)
    , caption_(caption)
    , resolveDocuments_(resolveDocuments)
    , visible_(new QListWidget(this))
    , hidden_(new QListWidget(this))
{
    visible_->setObjectName(QStringLiteral("visibleList"));
    hidden_->setObjectName(QStringLiteral("hiddenList"));
    visible_->setSelectionMode(QAbstractItemView::SingleSelection);
    visible_->setSortingEnabled(false);
    visible_->setTextElideMode(Qt::ElideNone);
    visible_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The hidden list is never added to the layout; it serves only as the store of whole lines.
    hidden_->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(visible_);
    if (caption_)
        caption_->setBuddy(visible_);
    // currentRowChanged also reports -1 when the list is emptied, which OnSelect ignores.
    connect(visible_, &QListWidget::currentRowChanged, this, &CPairedLists::OnSelect);
}

void CPairedLists::Fill(int id)
{
    FillPairedLists(visible_, hidden_, id);
}

void CPairedLists::OnSelect(int row)
{
    // Rejects -1 and any row past the hidden list's end before it is indexed.
    if (row < 0 || row >= hidden_->count())
        return;
    const RowSelection selection = OnPairedListSelect(hidden_->item(row)->text(), resolveDocuments_);
    // Rows with no '@' stop here, leaving the caption as it was.
    if (!selection.act)
        return;
    if (caption_)
        caption_->setText(selection.caption);
    services_.Navigate(selection.address);
}

CReferenceView::CReferenceView(const ReferenceServices &services, const QString &objectName, QWidget *parent)
    : CTabFormView(parent)
    , services_(services)
{
    setObjectName(objectName);
}

void CReferenceView::BuildFrame(const QString &title, const QString &selectionLabel, const QColor &captionColour,
    const QString &captionText, const QString &buttonText, const QString &buttonAddress)
{
    // BuildFrame installs this view's layout; the constructors shown call it once, before adding
    // content.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);

    auto *top = new QHBoxLayout;
    button_ = new QPushButton(buttonText, this);
    button_->setObjectName(QStringLiteral("serviceButton"));
    button_->setAutoDefault(false);
    top->addWidget(button_);
    auto *titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("title"));
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setWordWrap(true);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    top->addWidget(titleLabel, 1);
    layout->addLayout(top);

    // Without a selection label no caption is made and caption() stays null, which the handlers
    // check before writing to it.
    if (!selectionLabel.isEmpty()) {
        auto *selection = new QHBoxLayout;
        auto *label = new QLabel(selectionLabel, this);
        label->setObjectName(QStringLiteral("selectionLabel"));
        selection->addWidget(label);
        caption_ = NewSelectionCaption(this, captionColour, captionText);
        caption_->setAccessibleName(selectionLabel.trimmed());
        selection->addWidget(caption_, 1);
        layout->addLayout(selection);
    }

    content_ = new QVBoxLayout;
    layout->addLayout(content_, 1);

    // Copies of the address and the text are captured, so the click handler does not depend on the
    // argument references after BuildFrame returns.
    const QString address = buttonAddress;
    const QString name = buttonText;
    // Only the MedScape button writes its own name into the caption; any other button only
    // navigates.
    const bool names = buttonText == QLatin1String("MedScape");
    connect(button_, &QPushButton::clicked, this, [this, address, name, names] {
        services_.Navigate(address);
        if (names && caption_)
            caption_->setText(name);
    });
}

void CReferenceView::Apply(const RowSelection &selection)
{
    // Same steps as CPairedLists::OnSelect: nothing happens when act is false, the caption is set
    // before the web view, and an empty address never navigates.
    if (!selection.act)
        return;
    if (caption_)
        caption_->setText(selection.caption);
    services_.Navigate(selection.address);
}

CPairedListView::CPairedListView(const ReferenceServices &services, const PairedViewShape &shape, QWidget *parent)
    : CReferenceView(services, QString::fromLatin1(shape.objectName), parent)
    , text_(shape.text)
{
    BuildFrame(QString::fromLatin1(shape.title), QString::fromLatin1(shape.selectionLabel), kMedicationCaptionColour,
        QStringLiteral("None selected          "), QStringLiteral("MedScape"), MedScapeAddress());
    // Made after BuildFrame, since it needs caption() and contentLayout(), which are null before
    // it.
    lists_ = new CPairedLists(services, caption(), shape.resolveDocuments, this);
    contentLayout()->addWidget(lists_, 1);
}

void CPairedListView::OnInitialUpdate()
{
    lists_->Fill(text_);
}

CTwoListView::CTwoListView(const ReferenceServices &services, const TwoListViewShape &shape, QWidget *parent)
    : CReferenceView(services, QString::fromLatin1(shape.objectName), parent)
    , shape_(shape)
    , table_(NewReportList(this, QStringLiteral("tableList")))
    , lower_(NewReportList(this, QStringLiteral("nameLinkList")))
{
    // The table and the lower list were made in the member initialisers; they join the layout only
    // once BuildFrame has made contentLayout().
    BuildFrame(QString::fromLatin1(shape.title), QStringLiteral("    Medication selected:"), kMedicationCaptionColour,
        QStringLiteral("None selected          "), QStringLiteral("MedScape"), MedScapeAddress());
    table_->setAccessibleName(QString::fromLatin1(shape.title));
    lower_->setAccessibleName(QString::fromLatin1(shape.lowerHeading));
    contentLayout()->addWidget(table_, 1);
    contentLayout()->addWidget(lower_, 1);
    ConnectTableSelection(table_, services, caption());
    ConnectNameLinkSelection(lower_, services, caption());
}

void CTwoListView::OnInitialUpdate()
{
    // shape_.table is a function pointer, called here to get the built-in table; the lower list's
    // first column is 600 pixels wide.
    FillTableList(table_, shape_.table());
    FillNameLinkList(lower_, shape_.text, QString::fromLatin1(shape_.lowerHeading), 600);
}

} // namespace corvane
