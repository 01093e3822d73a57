#pragma once

#include "prescriptions/drugs/DrugFiles.h"

#include <QString>
#include <QUrl>
#include <QWidget>

class QCheckBox;
class QLabel;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvane {

// The medication list window of the prescription composer (caption
// " Medications"): the medications of one condition from its file in the
// data folder. Picking a row and one of the drug's supplied forms from the
// pop-up menu hands "<trade name> <form>" to the composer (drugTextChosen);
// with "ShowDrug Information" checked, the row's link goes out as well
// (linkRequested). Modeless and resizable; closing it destroys it.
class CPrescriptionMedications : public QWidget {
    Q_OBJECT
public:
    // The drug text chosen last is kept in `chosenDrugText`, which outlives
    // the window and is shared by the medication lists of one composer's
    // program run.
    CPrescriptionMedications(const QString &dataFolder, QString &chosenDrugText, QWidget *parent = nullptr);

    // Shows the condition's list ("OCD" and "Sleep - 1": the treatment
    // considerations). A missing medication file is told and leaves the list
    // empty.
    void LoadConditionList(const QString &condition);

    // Moves the composer to (20, 20) on the screen and this window 40 pixels
    // to the right of it, at the composer's height.
    void PlaceBeside(QWidget *composer);

    // The drug text chosen last.
    QString ChosenDrugText() const { return chosenDrugText_; }

    QString condition() const { return condition_; }

signals:
    // "<trade name> <form>": the composer puts it into its first
    // prescription line.
    void drugTextChosen(const QString &text);
    // The chosen row's information link, when "ShowDrug Information" is on.
    void linkRequested(const QUrl &url);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setFirstColumn(bool considerations);
    void rowPicked(QTreeWidgetItem *item, const QPoint &menuPosition);
    void formChosen(const QString &form);

    QString dataFolder_;
    QString &chosenDrugText_;
    QString condition_;
    QString link_;
    DrugForms forms_;
    QLabel *title_ = nullptr;
    QCheckBox *showInformation_ = nullptr;
    QTreeWidget *list_ = nullptr;
    // A click waits for a possible second one before its menu opens.
    QTimer *clickWait_ = nullptr;
    int clickedRow_ = -1;
    QPoint clickPoint_;
};

} // namespace corvane
