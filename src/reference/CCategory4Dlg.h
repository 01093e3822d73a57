#pragma once

#include "reference/CDsmCodeListView.h"

namespace corvane {

// Tab "DSM-IV Category": the 16 DSM-IV categories; choosing one lists its
// disorders. A disorder shows its page, or is copied to the clipboard while
// the patient record screen is open. The substance-related rows carry no
// links: their code is looked up in the DSM code list.
class CCategory4Dlg : public CDsmView {
    Q_OBJECT

public:
    explicit CCategory4Dlg(const ReferenceServices &services = {}, QWidget *parent = nullptr);

    // The disorder list's column of ICD-10-CM codes, shown second.
    static constexpr int kIcd10Column = 2;

    QTreeWidget *categoryList() const { return categories_; }
    QTreeWidget *disorderList() const { return disorders_; }
    QLabel *disorderCaption() const { return disorderCaption_; }

protected:
    void OnInitialUpdate() override;

private:
    void OnCategorySelected();
    void OnDisorderSelected();
    void addIcd10Column();

    QTreeWidget *categories_;
    QTreeWidget *disorders_;
    QLabel *disorderCaption_;
};

} // namespace corvane
