#pragma once

#include "reference/ReferenceWidgets.h"

class QPlainTextEdit;

namespace corvane {

// Tab "Conditions / Disorders": suggested treatment per condition. Below the
// condition list one of three panes is shown: a treatment table, a text
// read from the data folder ("Anxiety", "OCD"), or the lines of reference
// text 273 ("Psychosis").
class CConditionsDisordersDlg : public CReferenceView {
    Q_OBJECT

public:
    explicit CConditionsDisordersDlg(const ReferenceServices &services = {}, QWidget *parent = nullptr);

    QTreeWidget *conditionList() const { return conditions_; }
    QTreeWidget *treatmentTable() const { return table_; }
    QPlainTextEdit *textPane() const { return text_; }
    CPairedLists *pairedLists() const { return paired_; }
    QLabel *medicationCaption() const { return medicationCaption_; }

    // SelectCondition for a condition name.
    void SelectCondition(const QString &name);

protected:
    void OnInitialUpdate() override;

private:
    void ShowOnly(QWidget *pane);

    QTreeWidget *conditions_;
    QTreeWidget *table_;
    QPlainTextEdit *text_;
    CPairedLists *paired_;
    QLabel *medicationCaption_;
};

} // namespace corvane
