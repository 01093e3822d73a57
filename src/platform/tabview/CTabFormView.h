#pragma once

#include <QWidget>

namespace corvane {

// Applies InterfaceFont to a widget and every control inside it, including
// those that were given a font of their own.
void ApplyInterfaceFont(QWidget *root);

// Base of the views that live as tabs of the main window's tab window. The
// layout creates every view at start-up and then runs its initial update
// once: the interface font goes to all its controls, then the view's own
// OnInitialUpdate (columns, loading of its lists) runs.
class CTabFormView : public QWidget {
    Q_OBJECT

public:
    explicit CTabFormView(QWidget *parent = nullptr);

    void InitialUpdate();
    bool initialUpdateDone() const { return initialUpdateDone_; }

protected:
    virtual void OnInitialUpdate() { }

    // A view whose content is still to come shows its title.
    void ShowPlaceholderTitle(const QString &title);

private:
    bool initialUpdateDone_ = false;
};

} // namespace corvane
