#pragma once

#include "app/CommandContext.h"

#include <QHash>
#include <QObject>

#include <functional>

namespace corvane {

// Where every command number arrives: the menu, the toolbar, the
// accelerators, the home panel and other windows. The main window makes it
// and hands it to those that send commands. It carries out the
// commands of the command table through its context; screens of other
// subsystems are connected with setHandler.
class CommandDispatcher : public QObject {
    Q_OBJECT

public:
    explicit CommandDispatcher(QObject *parent = nullptr);
    ~CommandDispatcher() override;

    CommandContext &context() { return context_; }
    const CommandContext &context() const { return context_; }

    // Connects (or, with an empty handler, disconnects) a command that opens
    // a screen; a handler also overrides the table's own action.
    void setHandler(int number, std::function<void()> handler);

    // Connects the form of a screen-opening command that opens the screen for
    // one patient (by the patient's key), as the patient record screen asks.
    void setPatientHandler(int number, std::function<void(const QString &patientId)> handler);

    // Whether the command would do something now.
    bool isAvailable(int number) const;

    // Carries out a command; false when the command is unknown or
    // unavailable (nothing happens then).
    bool dispatch(int number);
    // The same for the patient with key `patientId`: the command's patient
    // form where it has one, else the command itself.
    bool dispatchForPatient(int number, const QString &patientId);

    // Tells the menus to re-check which commands are available; call it
    // after filling in context services.
    void notifyAvailabilityChanged() { emit availabilityChanged(); }

signals:
    void commandDispatched(int number, bool handled);
    void availabilityChanged();

private:
    bool run(int number);

    CommandContext context_;
    QHash<int, std::function<void()>> handlers_;
    QHash<int, std::function<void(const QString &)>> patientHandlers_;
};

// The context services with their working defaults (outside programs through
// QProcess, documents through the desktop, the About box). The help window
// is the main window's (its services' ProgramHelp).
void InstallDefaultServices(CommandContext &context);

} // namespace corvane
