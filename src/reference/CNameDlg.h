#pragma once

#include "reference/CDsmCodeListView.h"

class QLineEdit;

namespace corvane {

// Tab "Search": finds a term (case-insensitively) anywhere in the DSM code
// list, code, condition and address alike. Selecting a match shows its
// page.
class CNameDlg : public CDsmView {
    Q_OBJECT

public:
    explicit CNameDlg(const ReferenceServices &services = {}, QWidget *parent = nullptr);

    QLineEdit *termEdit() const { return term_; }
    QPushButton *searchButton() const { return search_; }
    QListWidget *visibleList() const { return visible_; }
    QListWidget *hiddenList() const { return hidden_; }

    // The "Search" button (SearchDsmCodes).
    void SearchDsmCodes();

protected:
    void OnInitialUpdate() override;

private:
    void OnResultSelected(int row);

    QLineEdit *term_;
    QPushButton *search_;
    QListWidget *visible_;
    QListWidget *hidden_;
};

} // namespace corvane
