#pragma once

#include "billing/FeeSchedule.h"

#include <QAbstractTableModel>
#include <QDialog>

class QLineEdit;
class QTableView;

namespace corvane {

// The fee schedule as an editable table: "Code", "Service", "Fee" and
// "Offered" (a check box). Fees are editable, services only for the
// practice's own codes.
class FeeScheduleModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { CodeCol = 0, ServiceCol, FeeCol, OfferedCol, ColumnCount };

    explicit FeeScheduleModel(const FeeSchedule &schedule, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Adds a code of the practice's own; false with the message to show.
    bool AddCode(const FeeScheduleEntry &entry, QString *error);
    const FeeSchedule &Schedule() const { return schedule_; }

signals:
    // An edit that was refused, with the message to show.
    void refused(const QString &message);

private:
    FeeSchedule schedule_;
};

// "Fee Schedule": the practice's fees, its own codes and the codes it does
// not offer, saved to the data folder's fee schedule file.
class CFeeScheduleDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFeeScheduleDlg(FeeScheduleStore &store, QWidget *parent = nullptr);

    FeeScheduleModel &model() const { return *model_; }
    QTableView *table() const { return table_; }
    // "Add Code" with the three fields; "Save".
    void AddCode();
    void SaveSchedule();

private:
    FeeScheduleStore &store_;
    FeeScheduleModel *model_;
    QTableView *table_;
    QLineEdit *code_;
    QLineEdit *service_;
    QLineEdit *fee_;
};

} // namespace corvane
