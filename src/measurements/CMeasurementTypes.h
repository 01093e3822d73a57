#pragma once

#include "measurements/MeasurementSession.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvane {

// The test catalogue page: tests by type, ticked when the client's age
// falls in their range; a click on a test searches the web for it.
class CMeasurementTypes : public QWidget {
    Q_OBJECT
public:
    // openAddress opens an address in the user's browser.
    CMeasurementTypes(
        MeasurementSession *session, std::function<void(const QString &)> openAddress, QWidget *parent = nullptr);

    void FillTestList(const QString &type);
    void ApplyClientAge();

    QComboBox *typeCombo() const { return typeCombo_; }
    QLineEdit *birthYearEdit() const { return birthYearEdit_; }
    QLineEdit *ageEdit() const { return ageEdit_; }
    QTreeWidget *testList() const { return testList_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyColumnWidths();
    void notifyRow(QTreeWidgetItem *item);

    MeasurementSession *session_;
    std::function<void(const QString &)> openAddress_;
    QComboBox *typeCombo_ = nullptr;
    QLineEdit *birthYearEdit_ = nullptr;
    QLineEdit *ageEdit_ = nullptr;
    QTreeWidget *testList_ = nullptr;
    QLineEdit *ageSource_ = nullptr; // the age field last focused
    bool rebuilding_ = false;
    int lastNotifiedRow_ = -1;
};

// The search address for a term: the search service's page with q= and the
// term unchanged.
QString MeasurementSearchAddress(const QString &term);

} // namespace corvane
