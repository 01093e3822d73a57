#pragma once

#include "reference/DsmCodes.h"
#include "reference/ReferenceWidgets.h"

namespace corvane {

// The frame of the DSM views: title, selection caption in blue on white and
// the "ICD-10 Codes" button.
class CDsmView : public CReferenceView {
    Q_OBJECT

public:
    CDsmView(const ReferenceServices &services, const QString &objectName, const QString &title,
        const QString &selectionLabel, const QString &captionText, QWidget *parent);
};

// A view with the DSM code list: "Code" (55), "ICD-10-CM", "Condition" (500)
// and "Link" (400), ordered by code. Selecting a row copies "code TAB condition LF"
// while the patient record screen is open; otherwise it shows the code's
// page and names the condition in the caption.
class CDsmCodeListView : public CDsmView {
    Q_OBJECT

public:
    CDsmCodeListView(
        const ReferenceServices &services, const QString &objectName, const QString &title, QWidget *parent);

    // The column of the ICD-10-CM codes, shown second.
    static constexpr int kIcd10Column = 3;

    QTreeWidget *codeList() const { return list_; }
    // Lists every code, or only the conditions that begin with `letter`.
    void FillDsmCodeList(QChar letter = QChar());
    void OnCodeSelected();

protected:
    // Where the letter buttons go (above the list).
    QVBoxLayout *aboveList() const { return aboveList_; }

private:
    QTreeWidget *list_;
    QVBoxLayout *aboveList_;
};

} // namespace corvane
