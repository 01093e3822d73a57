#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace corvane {

// What the patient record screen reaches outside its own subsystem: the main
// window's commands, the pop-up browser, the timed information box, the help
// window, and screens built elsewhere. The main window fills these in; a
// service left empty disables the buttons that need it, so nothing pretends
// to work.
struct PatientScreenServices {
    // Main window commands by number.
    std::function<bool(int command)> commandAvailable;
    std::function<void(int command)> sendCommand;

    std::function<void(const QString &address)> showInPopupBrowser;
    std::function<void(const QString &text)> showTimedInfo;
    std::function<void(const QString &topic)> openHelpTopic;

    // Opens the appointments screen for the patient shown.
    std::function<void()> openAppointments;
    // The mental status exam window for the screen.
    std::function<void(QWidget *screen)> openMentalStatusExam;
    // The drug list dialog: the name of the drug picked, or empty when it
    // was cancelled.
    std::function<QString(QWidget *parent)> pickDrug;
};

// The process-wide services. After changing them, call
// NotifyPatientScreenServicesChanged so that open screens re-check their
// buttons.
PatientScreenServices &PatientScreenServicesInstance();
void NotifyPatientScreenServicesChanged();

// Emits `changed` when the services (or the availability of main window
// commands) change.
class PatientScreenServicesNotifier : public QObject {
    Q_OBJECT
public:
    static PatientScreenServicesNotifier &instance();
signals:
    void changed();
};

} // namespace corvane
