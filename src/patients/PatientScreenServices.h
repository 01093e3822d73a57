#pragma once

#include "patients/CustomHeader.h"
#include "platform/spelling/SpellingSession.h"

#include <QList>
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
    // A screen-opening command for the patient with the given key (the
    // superbill, the prescription composer, the appointments screen start
    // with that patient); empty: sendCommand.
    std::function<void(int command, const QString &patientId)> sendCommandForPatient;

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

class COverView;
class PatientStore;

// The patient record screens of one main window: the store they show, the
// services they reach through and the screens that are open. Made with the
// program's other services and handed to each screen when it is made; a
// service left empty disables the buttons that need it. After changing the
// services, call notifyChanged() so that open screens re-check their
// buttons.
class PatientScreens : public QObject {
    Q_OBJECT
public:
    // `store` outlives the screens.
    explicit PatientScreens(PatientStore &store, QObject *parent = nullptr);
    ~PatientScreens() override;

    PatientStore &store() const { return store_; }

    PatientScreenServices &services() { return services_; }
    const PatientScreenServices &services() const { return services_; }
    void notifyChanged() { emit changed(); }

    // The custom header values a screen read when it last opened, or the
    // custom header dialog saved last.
    CustomHeader &customHeader() { return customHeader_; }
    const CustomHeader &customHeader() const { return customHeader_; }

    // The bottom print margin in inches, shared by the screens and their
    // printing.
    // The record screens' spelling session over the built-in engine.
    SpellingSession &spelling() { return spelling_; }

    double bottomMargin() const { return bottomMargin_; }
    void setBottomMargin(double inches) { bottomMargin_ = inches; }

    // The open screens in the order they were opened; the last is the
    // current one, the one other windows address (nullptr when none is open).
    COverView *current() const { return open_.isEmpty() ? nullptr : open_.last(); }
    void opened(COverView *screen);
    void closed(COverView *screen);

signals:
    // The services (or the availability of main window commands) changed.
    void changed();

private:
    PatientStore &store_;
    PatientScreenServices services_;
    QList<COverView *> open_;
    CustomHeader customHeader_;
    double bottomMargin_;
    SpellingSession spelling_;
};

} // namespace corvane
