#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QHash>

class QTreeView;

namespace corvane {

class PatientStore;

// The patients of the store, one row per patient (the columns of
// CPatients). A row's values are read from the store when the list first
// shows it, so a practice of any size opens at once; the rows follow the
// store's changes.
class PatientListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit PatientListModel(const PatientStore &store, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The values of a row (CPatients::ColumnTitles order).
    QStringList row(int row) const;

private:
    void relist();

    const PatientStore &store_;
    QList<int> entries_; // the chart entry each row shows
    mutable QHash<int, QStringList> shown_; // the rows read so far
};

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
    QTreeView *list() const { return list_; }
    PatientListModel *model() const { return model_; }

    // Column titles and widths in pixels.
    static const QStringList &ColumnTitles();
    static const QList<int> &ColumnWidths();

private:
    void takeSelection();

    PatientListModel *model_ = nullptr;
    QTreeView *list_ = nullptr;
    QString id_;
    QString date_;
    QString time_;
};

} // namespace corvane
