#pragma once

#include "reference/CDsmCodeListView.h"

namespace corvane {

// Tab "DSM-V Category": the proposed DSM-5 disorder categories (text 269)
// in ascending order. Selecting one shows its page and puts its link into
// the caption.
class CCategoryDlg : public CDsmView {
    Q_OBJECT

public:
    explicit CCategoryDlg(const ReferenceServices &services = {}, QWidget *parent = nullptr);
    QTreeWidget *categoryList() const { return list_; }

protected:
    void OnInitialUpdate() override;

private:
    void OnCategorySelected();
    QTreeWidget *list_;
};

} // namespace corvane
