#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QListWidget;
class QTextBrowser;
class QUrl;

namespace corvane {

struct HelpTopic {
    const char *file; // e.g. "PATIENTRECORDTOOLS.HTM"
    const char *title; // shown in the contents list
};

// The help pages compiled into the program, contents first.
const std::vector<HelpTopic> &HelpTopics();
inline const char *kHelpContentsTopic = "CORVANEHELP.HTM";

// The help window "Corvane Help System": a contents list beside the page.
class CHelpWindow : public QWidget {
    Q_OBJECT

public:
    // Pages mark what they say about commands that `commandAvailable` says
    // are not available (see MarkUnavailableCommands).
    explicit CHelpWindow(std::function<bool(int command)> commandAvailable = {}, QWidget *parent = nullptr);
    void setCommandAvailability(std::function<bool(int command)> commandAvailable);

    // Shows a topic; an unknown or empty topic shows the contents page.
    void showTopic(const QString &topic);
    QString currentTopic() const;
    QTextBrowser *browser() const { return browser_; }

private:
    void syncContents(const QUrl &source);

    QListWidget *contents_ = nullptr;
    QTextBrowser *browser_ = nullptr;
};

// A help page may mark what it says about a main window command:
//   <!--needs 32774-->Opens the prescription composer.<!--/needs-->
// While that command is not available (its screen is not part of this
// version), the marked text is followed by "(not available in this version
// yet)" and its links are taken out, so the help never sends the reader to
// a greyed-out command. Unmarked text is returned unchanged.
QString MarkUnavailableCommands(const QString &html, const std::function<bool(int command)> &available);

// The resource address of a topic's page (upper-cased name); empty when the
// program has no such page.
QString HelpTopicResource(const QString &topic);

// The program's help window: one at a time, made when a topic is first
// opened and again after the user closed it; destroyed with this.
class ProgramHelp {
public:
    ProgramHelp() = default;
    ~ProgramHelp();
    ProgramHelp(const ProgramHelp &) = delete;
    ProgramHelp &operator=(const ProgramHelp &) = delete;

    // Opens the help window on a topic (creating it the first time, 7/10 of
    // the screen's width and 6/7 of its height, centred) and brings it to
    // the front. Its pages are marked for the commands `commandAvailable`
    // says are available (the main window's); without it, for none.
    void Open(const QString &topic, const std::function<bool(int command)> &commandAvailable = {});
    // The help window, or null when none is open.
    CHelpWindow *window() const { return window_.data(); }

private:
    QPointer<CHelpWindow> window_;
};

} // namespace corvane
