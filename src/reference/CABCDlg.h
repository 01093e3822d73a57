#pragma once

#include "reference/CDsmCodeListView.h"

#include <QPushButton>

namespace corvane {

// Tab "ABC": the DSM-IV-TR codes by the first letter of the condition. The
// 26 letter buttons "A" to "Z" (commands 1000 to 1025) refill the list;
// "A" is shown first.
class CABCDlg : public CDsmCodeListView {
    Q_OBJECT

public:
    explicit CABCDlg(const ReferenceServices &services = {}, QWidget *parent = nullptr);

    QPushButton *letterButton(QChar letter) const;
    // The letter button of command c: "A" plus (c minus 1000).
    void OnLetterCommand(int command);

protected:
    void OnInitialUpdate() override;

private:
    QList<QPushButton *> letters_;
};

} // namespace corvane
