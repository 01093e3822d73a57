// orvik-screenshots: opens the patient record screen and the appointments
// screen on a data folder and saves a picture of each, at most as large as
// the screen size given.
//
//   orvik-screenshots DATA-FOLDER OUTPUT-FOLDER [WIDTHxHEIGHT]
//
// Make a data folder first, e.g.
//   orvik-data generate /tmp/shots --patients 20 --visits 60 --appointments 200
// and run headless with QT_QPA_PLATFORM=offscreen.

#include "appointments/AppointmentStore.h"
#include "appointments/AppointmentWhen.h"
#include "appointments/CAppointmentsDlg.h"
#include "patients/COverView.h"
#include "patients/PatientScreenServices.h"
#include "patients/PatientStore.h"
#include "platform/DataFolder.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QRegularExpression>
#include <QSize>

#include <cstdio>
#include <utility>

using namespace corvane;

namespace {

// Lets every queued layout and paint run.
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

bool Save(QWidget *window, const QSize &screen, const QString &path)
{
    window->resize(window->size().boundedTo(screen));
    window->show();
    Settle();
    const bool ok = window->grab().save(path);
    std::printf(
        "%s %s (%dx%d)\n", ok ? "saved" : "could not save", qPrintable(path), window->width(), window->height());
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: orvik-screenshots DATA-FOLDER OUTPUT-FOLDER [WIDTHxHEIGHT]\n");
        return 2;
    }
    QSize screen(1280, 720);
    if (args.size() > 3) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(args.at(3));
        if (!m.hasMatch()) {
            std::fprintf(stderr, "orvik-screenshots: screen size must be WIDTHxHEIGHT\n");
            return 2;
        }
        screen = QSize(m.captured(1).toInt(), m.captured(2).toInt());
    }
    SetDataFolderOverride(args.at(1));
    const QDir out(args.at(2));
    QDir().mkpath(out.path());
    // Without a presenter installed, messages go to standard error and
    // questions are answered No: nothing waits for a click.

    PatientStore patientStore;
    AppointmentStore appointmentStore;
    PatientScreens patientScreens(patientStore);
    patientStore.ReloadPatientStore(nullptr);
    int failures = 0;

    COverView *record = COverView::Open(patientScreens, nullptr);
    const QList<PatientRecord> &patients = patientStore.Patients();
    if (!patients.isEmpty()) {
        // The patient with the most visits shows the chart-entry list best.
        const PatientRecord *shown = &patients.first();
        int most = 0;
        for (const PatientRecord &p : patients) {
            const int visits = int(patientStore.ListChartEntriesOf(p.id()).size());
            if (visits > most) {
                most = visits;
                shown = &p;
            }
        }
        record->ShowChartEntry(shown->id(), shown->date(), shown->time());
    }
    failures += !Save(record, screen, out.filePath(QStringLiteral("patient-record.png")));

    CAppointmentsDlg *appointments
        = CAppointmentsDlg::OpenAppointmentsScreen(appointmentStore, patientStore, {}, nullptr);
    const QList<AppointmentRecord> &booked = appointmentStore.Records();
    if (!booked.isEmpty()) {
        const QDate date = ReadAppointmentDate(booked.first().date());
        if (auto *field = appointments->findChild<QDateEdit *>(QStringLiteral("dateEdit")); field && date.isValid())
            field->setDate(date);
    }
    for (const auto &[view, name] : { std::pair { AppointmentView::DaysAgenda, "agenda" },
             std::pair { AppointmentView::Day, "day" }, std::pair { AppointmentView::Week, "week" } }) {
        appointments->ChooseView(view);
        failures += !Save(
            appointments, screen, out.filePath(QStringLiteral("appointments-%1.png").arg(QLatin1String(name))));
    }
    return failures == 0 ? 0 : 1;
}
