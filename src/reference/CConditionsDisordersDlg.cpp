/*
 * Shows suggested treatments per condition: a sorted list of condition names on top and, below it,
 * one of three panes chosen for the selected name. SelectCondition checks in a fixed order: first
 * a text file in the data folder, then the paired lists of reference text 273 for the psychosis
 * condition, then a built-in medication table. The frame caption names the condition. The
 * treatment table and the paired lists both report their selection into medicationCaption_.
 * OnInitialUpdate fills the paired lists and the condition list, so it has to run before selection
 * means anything.
 */
#include "reference/CConditionsDisordersDlg.h"

#include "platform/DataFolder.h"
#include "platform/Messages.h"
#include "platform/Windows1252.h"
#include "reference/MedicationTables.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace corvane {

namespace {
// The reference text loaded into the paired lists, which are shown for the psychosis condition.
constexpr int kPsychosisText = 273;
}

CConditionsDisordersDlg::CConditionsDisordersDlg(const ReferenceServices &services, QWidget *parent)
    : CReferenceView(services, QStringLiteral("CConditionsDisordersDlg"), parent)
    , conditions_(NewReportList(this, QStringLiteral("conditionList")))
    , table_(NewReportList(this, QStringLiteral("treatmentTable")))
    , text_(new QPlainTextEdit(this))
    , medicationCaption_(NewSelectionCaption(this, kMedicationCaptionColour, QStringLiteral("CodeSelected")))
{
    BuildFrame(QStringLiteral("TREATMENT OF SPECIFIC CONDITIONS / DISORDERS"), QStringLiteral("Disorder selected:"),
        kMedicationCaptionColour, QStringLiteral("None selected          "), QStringLiteral("MedScape"),
        MedScapeAddress());
    // The paired lists write into medicationCaption_, which is why that label is created in the
    // initializer list before this line.
    paired_ = new CPairedLists(services, medicationCaption_, false, this);

    auto *prompt = new QLabel(QStringLiteral("Select Disorder Category"), this);
    prompt->setBuddy(conditions_);
    conditions_->setAccessibleName(prompt->text());
    contentLayout()->addWidget(prompt);
    contentLayout()->addWidget(conditions_, 2);

    auto *suggested = new QLabel(QStringLiteral("Suggested Treatment"), this);
    contentLayout()->addWidget(suggested);
    auto *medicationRow = new QHBoxLayout;
    auto *medicationLabel = new QLabel(QStringLiteral("Medication Selected:"), this);
    medicationCaption_->setObjectName(QStringLiteral("medicationCaption"));
    medicationCaption_->setAccessibleName(QStringLiteral("Medication Selected"));
    medicationRow->addWidget(medicationLabel);
    medicationRow->addWidget(medicationCaption_, 1);
    contentLayout()->addLayout(medicationRow);

    text_->setObjectName(QStringLiteral("textPane"));
    text_->setReadOnly(true);
    text_->setAccessibleName(QStringLiteral("Suggested Treatment"));
    table_->setAccessibleName(QStringLiteral("Suggested Treatment"));
    contentLayout()->addWidget(table_, 3);
    contentLayout()->addWidget(text_, 3);
    contentLayout()->addWidget(paired_, 3);

    SetReportColumns(conditions_, { QStringLiteral("Condition / Disorder") }, { 600 });
    ConnectTableSelection(table_, services, medicationCaption_);
    // Only the first selected item counts. An empty selection, as after a clear, leaves the panes
    // as they are.
    connect(conditions_, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem *> selected = conditions_->selectedItems();
        if (!selected.isEmpty())
            SelectCondition(selected.first()->text(0));
    });
}

// Resets the view: the table pane is shown empty, the text pane and the paired lists are hidden,
// and the medication caption is cleared. The paired lists are filled here, so showing them later
// needs no load. The condition names are then added and sorted ascending by the single column.
void CConditionsDisordersDlg::OnInitialUpdate()
{
    text_->hide();
    paired_->hide();
    paired_->Fill(kPsychosisText);
    table_->clear();
    table_->show();
    medicationCaption_->clear();
    QList<QTreeWidgetItem *> items;
    for (const QString &name : ConditionNames())
        items.append(new QTreeWidgetItem(QStringList { name }));
    conditions_->addTopLevelItems(items);
    conditions_->sortItems(0, Qt::AscendingOrder);
}

// Makes exactly one of the three panes visible. Passing any other widget hides all three.
void CConditionsDisordersDlg::ShowOnly(QWidget *pane)
{
    for (QWidget *w :
        { static_cast<QWidget *>(table_), static_cast<QWidget *>(text_), static_cast<QWidget *>(paired_) })
        w->setVisible(w == pane);
}

// Order decides the pane. A name with a text file shows that text even if it also matches the
// psychosis name or has a table. A name with none of the three changes only the caption and keeps
// the current pane.
void CConditionsDisordersDlg::SelectCondition(const QString &name)
{
    caption()->setText(name);
    const QString file = TreatmentTextFile(name);
    if (!file.isEmpty()) {
        QFile in(GetDataFilePath(file));
        if (!in.open(QIODevice::ReadOnly)) {
            // An open failure and a read error both show this same message and return, keeping the
            // previous pane visible.
            ShowImportantMessage(QStringLiteral("Couldn't Allocate Memory."));
            return;
        }
        const QByteArray bytes = in.readAll();
        if (in.error() != QFileDevice::NoError) {
            ShowImportantMessage(QStringLiteral("Couldn't Allocate Memory."));
            return;
        }
        // Decodes the bytes as Windows-1252 and turns CRLF line ends into single LF before
        // display.
        text_->setPlainText(DecodeWindows1252(bytes).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        ShowOnly(text_);
        return;
    }
    if (name == QLatin1String(kPsychosisCondition)) {
        ShowOnly(paired_);
        return;
    }
    // TreatmentTable gives null for a name without a table; the pane then stays as it was.
    if (const MedicationTable *table = TreatmentTable(name)) {
        FillTableList(table_, *table);
        ShowOnly(table_);
    }
}

} // namespace corvane
