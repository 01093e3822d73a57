#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLineEdit;
class QModelIndex;
class QTreeView;

namespace corvane {

class DrugNameModel;

// "Select Drug From List": the drug names of the drug file, sorted, one row
// per supplied form, with a field that narrows the list as the user types.
// Picking a row (click, Enter or "OK") closes the dialog with that name.
class CSelectDrug : public QDialog {
    Q_OBJECT
public:
    // The list of the drug file in dataFolder (empty: the data folder in use).
    explicit CSelectDrug(const QString &dataFolder, QWidget *parent = nullptr);
    // A given list (sorted here), for tests and the benchmark.
    CSelectDrug(const QStringList &names, QWidget *parent);

    // The chosen name; empty unless the dialog was closed with a choice.
    QString chosenName() const { return chosen_; }

    // Opens the dialog modally: the chosen name, or empty.
    static QString Pick(QWidget *parent, const QString &dataFolder = QString());

    // The rows shown now.
    int shownCount() const;
    QString shownName(int row) const;
    // Narrows the list to the names that contain the text.
    void setFilterText(const QString &text);

private:
    void build(QStringList names);
    void pickRow(const QModelIndex &index);
    void pickCurrent();

    QString chosen_;
    QLineEdit *filter_ = nullptr;
    QTreeView *list_ = nullptr;
    DrugNameModel *model_ = nullptr;
};

} // namespace corvane
