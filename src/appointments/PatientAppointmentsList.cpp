/*
 * Shows one patient's appointment rows in a read-only tree list. The constructor builds the 14
 * columns from the shared column table, and ShowPatient refills the list from the patient store.
 * SelectedEntry reads the ID, Date and Exact Time cells back from the chosen row. The store is
 * held by reference, so it must outlive the list.
 */
#include "appointments/PatientAppointmentsList.h"

#include "appointments/PatientAppointmentRows.h"
#include "patients/PatientStore.h"
#include "platform/ScreenFit.h"

#include <QHeaderView>

namespace corvane {

PatientAppointmentsList::PatientAppointmentsList(const PatientStore &patients, QWidget *parent)
    : QTreeWidget(parent)
    , patients_(patients)
{
    setObjectName(QStringLiteral("patientAppointmentsList"));
    // The rows are flat, so no root decoration. Whole-row single selection with no editing means
    // SelectedEntry only ever has one row to read.
    setRootIsDecorated(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList titles;
    for (const PatientAppointmentColumn &c : kPatientAppointmentColumns)
        titles.append(QLatin1String(c.title));
    setHeaderLabels(titles);
    for (int i = 0; i < int(std::size(kPatientAppointmentColumns)); ++i)
        setColumnWidth(i, kPatientAppointmentColumns[i].width);
    WidenColumnsToContents(this);
}

void PatientAppointmentsList::ShowPatient(const QString &firstName, const QString &lastName)
{
    // The previous patient's rows are dropped before the store is read again, so showing the same
    // patient twice does not duplicate rows.
    clear();
    const QList<QStringList> rows = PatientAppointmentRows(patients_.Patients(), firstName, lastName);
    for (const QStringList &row : rows)
        addTopLevelItem(new QTreeWidgetItem(row));
    WidenColumnsToContents(this);
}

bool PatientAppointmentsList::SelectedEntry(QString *id, QString *date, QString *exactTime) const
{
    const QList<QTreeWidgetItem *> selected = selectedItems();
    // With nothing selected, false is returned and the three out-parameters are left untouched.
    // Otherwise all three pointers must be non-null.
    if (selected.isEmpty())
        return false;
    *id = selected.first()->text(ColumnId);
    *date = selected.first()->text(ColumnDate);
    *exactTime = selected.first()->text(ColumnExactTime);
    return true;
}

} // namespace corvane
