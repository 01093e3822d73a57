#pragma once

#include "platform/tabview/CTabFormView.h"

#include <functional>

class QLabel;
class QListWidget;

namespace corvane {

// A billing reference view: a heading, "Method Selected:" with the title last
// chosen, and the rows of one reference text. Choosing a title shows its web
// page; notes, headings and blank rows do nothing.
class CBillingCodeListView : public CTabFormView {
    Q_OBJECT

public:
    CBillingCodeListView(const QString &heading, int textId, QWidget *parent = nullptr);

    // Where chosen addresses go (the main web view).
    void SetNavigate(std::function<void(const QString &address)> navigate) { navigate_ = std::move(navigate); }

    QListWidget *visibleList() const { return visible_; }
    QListWidget *hiddenList() const { return hidden_; }
    QString SelectionCaption() const;

    static QString NoneSelectedText();

protected:
    void OnInitialUpdate() override;

private:
    void onSelect(int row);

    int textId_;
    QLabel *caption_ = nullptr;
    QListWidget *visible_ = nullptr;
    QListWidget *hidden_ = nullptr;
    std::function<void(const QString &)> navigate_;
};

} // namespace corvane
