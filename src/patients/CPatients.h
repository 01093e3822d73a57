#pragma once

#include <QDialog>

class QTreeWidget;

namespace corvane {

class PatientStore;

// "Patients": one row per patient of the store. Selecting a row closes the
// list with OK at once; the row's identifier, date and time are then the
// chart entry to show. A selection cleared to no row also closes with OK,
// with empty values, which the caller takes as "nothing chosen".
class CPatients : public QDialog {
    Q_OBJECT

public:
    // The rows are the patients of `store`.
    explicit CPatients(const PatientStore &store, QWidget *parent = nullptr);

    QString id() const { return id_; }
    QString date() const { return date_; }
    QString time() const { return time_; }
    QTreeWidget *list() const { return list_; }

    // Column titles and widths in pixels.
    static const QStringList &ColumnTitles();
    static const QList<int> &ColumnWidths();

private:
    void takeSelection();

    QTreeWidget *list_ = nullptr;
    QString id_;
    QString date_;
    QString time_;
};

} // namespace corvane
