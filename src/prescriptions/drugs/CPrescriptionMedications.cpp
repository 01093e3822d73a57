/*
 * A window that lists the medications for one condition, read from the data folder, and lets the
 * user pick a drug and then one of its forms. LoadConditionList fills the tree either with
 * treatment-consideration lines in the first column or with medication rows, with heading rows
 * shown bold. A single click (acted on after the double-click interval), Enter or a double-click
 * calls rowPicked. rowPicked updates the shared chosen-drug text, looks up that drug's forms and
 * offers them in a popup menu. Choosing a form appends it to the text and emits drugTextChosen,
 * plus linkRequested when drug information is wanted.
 */
#include "prescriptions/drugs/CPrescriptionMedications.h"

#include "platform/Messages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QTimer>
#include <QTreeWidget>

namespace corvane {

namespace {

// A column's header caption and its least width in pixels.
struct Column {
    const char *caption;
    int width;
};

// The medication list's columns; the first becomes "Treatment
// Considerations" for the conditions with a treatment consideration file.
constexpr Column kMedicationColumnsTable[kMedicationColumns]
    = { { "Trade Name", 160 }, { "Common Name", 100 }, { "Dose", 100 }, { "Information", 800 }, { "Link", 400 } };
constexpr Column kConsiderationColumn = { "Treatment Considerations", 500 };

// A link that parses strictly and names a scheme is used as it is; anything else goes through
// QUrl::fromUserInput, so a bare host name gains a scheme.
QUrl LinkUrl(const QString &link)
{
    const QString text = link.trimmed();
    const QUrl url(text, QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty())
        return url;
    return QUrl::fromUserInput(text);
}

} // namespace

CPrescriptionMedications::CPrescriptionMedications(const QString &dataFolder, QString &chosenDrugText, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , dataFolder_(dataFolder)
    , chosenDrugText_(chosenDrugText)
{
    setObjectName(QStringLiteral("CPrescriptionMedications"));
    setWindowTitle(QStringLiteral(" Medications"));
    // The window deletes itself when closed, so callers must not use the pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    title_ = new QLabel(QStringLiteral("None Selected"), this);
    title_->setObjectName(QStringLiteral("conditionTitle"));
    title_->setAlignment(Qt::AlignCenter);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);

    showInformation_ = new QCheckBox(QStringLiteral("ShowDrug Information"), this);
    showInformation_->setObjectName(QStringLiteral("showDrugInformation"));

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("medicationList"));
    list_->setAccessibleName(QStringLiteral("Medications"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setColumnCount(kMedicationColumns);
    QStringList captions;
    for (const Column &column : kMedicationColumnsTable)
        captions.append(QString::fromLatin1(column.caption));
    list_->setHeaderLabels(captions);
    for (int c = 0; c < kMedicationColumns; ++c)
        list_->setColumnWidth(c, kMedicationColumnsTable[c].width);
    list_->header()->setStretchLastSection(false);

    // A click pops the forms up at the mouse, once it is plain that no
    // second click follows; Enter and a double-click pop them up under the
    // row, once.
    clickWait_ = new QTimer(this);
    clickWait_->setSingleShot(true);
    // Waiting one double-click interval lets a double-click stop the pending single-click action
    // before it opens a menu.
    clickWait_->setInterval(QApplication::doubleClickInterval());
    connect(list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        // The row is kept by its index; the timeout looks it up again and gets null, which
        // rowPicked ignores, if a reload left fewer rows.
        clickedRow_ = list_->indexOfTopLevelItem(item);
        clickPoint_ = QCursor::pos();
        clickWait_->start();
    });
    connect(clickWait_, &QTimer::timeout, this, [this] { rowPicked(list_->topLevelItem(clickedRow_), clickPoint_); });
    connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        // Stopping the timer keeps the first click of a double-click from opening a second menu.
        clickWait_->stop();
        const QRect rect = list_->visualItemRect(item);
        rowPicked(item, list_->viewport()->mapToGlobal(rect.bottomLeft()));
    });

    resize(760, 500);
    setMinimumSize(300, 200);
}

void CPrescriptionMedications::setFirstColumn(bool considerations)
{
    const Column &first = considerations ? kConsiderationColumn : kMedicationColumnsTable[0];
    list_->headerItem()->setText(0, QString::fromLatin1(first.caption));
    list_->setColumnWidth(0, first.width);
}

void CPrescriptionMedications::LoadConditionList(const QString &condition)
{
    condition_ = condition;
    title_->setText(condition);
    list_->clear();
    const ConditionList loaded = corvane::LoadConditionList(dataFolder_, condition);
    setFirstColumn(loaded.treatmentConsiderations);
    QList<QTreeWidgetItem *> items;
    if (loaded.treatmentConsiderations) {
        for (const QString &line : loaded.considerations)
            items.append(new QTreeWidgetItem(QStringList { line }));
    } else {
        for (const MedicationRow &row : loaded.rows) {
            auto *item = new QTreeWidgetItem(QStringList(row.begin(), row.end()));
            // A row that has a trade name but no common name, dose or link counts as a heading and
            // is drawn bold in every column.
            const bool heading = !row[0].isEmpty() && row[1].isEmpty() && row[2].isEmpty() && row[4].isEmpty();
            for (int c = 0; c < kMedicationColumns; ++c) {
                // Tooltips carry each cell's full text.
                item->setToolTip(c, row[size_t(c)]);
                if (heading) {
                    QFont font = item->font(c);
                    font.setBold(true);
                    item->setFont(c, font);
                }
            }
            items.append(item);
        }
    }
    list_->addTopLevelItems(items);
    // Texts are shown whole: a column is at least as wide as its longest text.
    for (int c = 0; c < kMedicationColumns; ++c) {
        // For example, a Dose column whose longest text needs 70 pixels stays at 100, while one
        // that needs 130 grows to 130.
        const int least
            = c == 0 && loaded.treatmentConsiderations ? kConsiderationColumn.width : kMedicationColumnsTable[c].width;
        list_->resizeColumnToContents(c);
        list_->setColumnWidth(c, qMax(list_->columnWidth(c), least));
    }
    // The error is shown after whatever was read has been listed.
    if (!loaded.error.isEmpty())
        ShowImportantMessage(loaded.error);
}

void CPrescriptionMedications::rowPicked(QTreeWidgetItem *item, const QPoint &menuPosition)
{
    if (!item)
        return;
    const QString first = item->text(0);
    // In a treatment-consideration list the first column is advice text, so the chosen drug text
    // is left alone; an empty first cell also leaves it alone.
    if (!first.isEmpty() && !IsTreatmentConsiderationCondition(condition_))
        chosenDrugText_ = first;
    // The last column holds the row's link.
    link_ = item->text(kMedicationColumns - 1);
    forms_ = LookUpForms(dataFolder_, chosenDrugText_);

    QMenu menu(this);
    menu.setObjectName(QStringLiteral("formsMenu"));
    menu.addAction(chosenDrugText_)->setObjectName(QStringLiteral("drugItem"));
    menu.addSeparator();
    QList<QAction *> formActions;
    for (int i = 0; i < kFormTexts; ++i) {
        // Every form slot gets an action, so menu positions match forms_ indexes; empty slots are
        // shown disabled.
        QAction *action = menu.addAction(forms_[size_t(i)]);
        action->setObjectName(QStringLiteral("formItem%1").arg(i + 1));
        action->setEnabled(!forms_[size_t(i)].isEmpty());
        formActions.append(action);
    }
    // The keyboard starts on the first form there is.
    for (QAction *action : formActions) {
        if (action->isEnabled()) {
            menu.setActiveAction(action);
            break;
        }
    }
    QAction *chosen = menu.exec(menuPosition);
    // The drug-title action and a dismissed menu (null) are not in formActions, so indexOf gives
    // -1 and no form is appended.
    const int index = int(formActions.indexOf(chosen));
    if (index >= 0)
        formChosen(forms_[size_t(index)]);
}

void CPrescriptionMedications::formChosen(const QString &form)
{
    QString &text = chosenDrugText_;
    // Appends with a space: "Amoxil" and "500 mg capsule" give "Amoxil 500 mg capsule". Because
    // the text is reset only when a non-empty drug row is picked, choosing again from a
    // consideration list appends again.
    text += u' ' + form;
    emit drugTextChosen(text);
    if (showInformation_->isChecked() && !link_.trimmed().isEmpty())
        emit linkRequested(LinkUrl(link_));
}

void CPrescriptionMedications::PlaceBeside(QWidget *composer)
{
    if (!composer)
        return;
    // Moves the composer to (20, 20) and shifts this window vertically by the same amount the
    // composer moved, putting it 40 pixels to the right of the composer's frame.
    const QPoint before = composer->frameGeometry().topLeft();
    composer->move(20, 20);
    const QRect after = composer->frameGeometry();
    const int dy = after.top() - before.y();
    move(after.right() + 1 + 40, frameGeometry().top() + dy);
}

void CPrescriptionMedications::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Fixed layout with 10-pixel margins: the title and checkbox sit at the top, and the list
    // starts at y 60 and takes the height less 70, never under 100 pixels.
    const int width = qMax(0, event->size().width() - 20);
    const int titleHeight = qMax(16, title_->sizeHint().height());
    title_->setGeometry(10, 10, width, titleHeight);
    showInformation_->setGeometry(10, 10 + titleHeight + 6, width, showInformation_->sizeHint().height());
    const int listHeight = qMax(100, event->size().height() - 70);
    list_->setGeometry(10, 60, width, listHeight);
}

} // namespace corvane
