#pragma once

#include <QString>

#include <vector>

namespace corvane {

// Command numbers the menu, toolbar, accelerators, home panel and other
// windows send to the main window. They are fixed: other windows and saved
// habits rely on them.
namespace cmd {
enum : int {
    ViewToolBar = 59392,
    ViewStatusBar = 59393,
    Home = 32831,
    Appointments = 4423,
    PatientRecords = 32799,
    EMailDocument = 32800,
    MSWord = 32806,
    MSWordPad = 32805,
    MSNotePad = 32808,
    Superbill = 380,
    ClaimForm = 7036,
    BillingInfo = 32792,
    DsmCriteria = 32789,
    ProcessDecisionTrees = 6002,
    FirstTreeDrawing = 6004,
    LastTreeDrawing = 6009,
    Measurement = 32796,
    CommonMedications = 32793,
    AllMedications = 32773,
    PainMedications = 6001,
    ConditionsDisorders = 32884,
    WritePrescription = 32774,
    ListOfPsychotherapies = 32885,
    Search = 32791,
    Favorites = 32881,
    Links = 32795,
    TranslateWebPage = 32887,
    TranslateDocument = 32886,
    SessionTimer = 4422,
    BackupRestore = 32906,
    CustomNoteHeader = 32804,
    Glossary = 1027,
    Calendar = 32908,
    Help = 32777,
    About = 208,
    ShowChoice = 32794,
    Copy = 57634,
    Paste = 57637,
    PreviousPage = 2773,
    NextPage = 2774,
    ReloadPatientStore = 8044,
};
} // namespace cmd

// What a command does. Screens that belong to other subsystems are
// "OpenScreen": the main window carries them out only once such a screen has
// been connected to the dispatcher.
enum class CommandAction {
    OpenScreen,
    ShowTabGroup, // argument: group name
    Home, // "Choice" group, then the start page
    ShowLocalPage, // argument: bare file name in the data folder
    ShowWebAddress, // argument: settings key of the address (see WebAddress)
    OpenDocument, // argument: bare file name, opened by the desktop's default program
    StartProgram, // argument: settings key of the outside program (see OutsidePrograms)
    StartCalendar,
    OpenHelp,
    About,
    ToggleToolBar,
    ToggleStatusBar,
    WebCopy,
    WebPaste,
    WebBack,
    WebForward,
    ReloadPatientStore,
};

struct CommandRow {
    int number;
    CommandAction action;
    const char *argument; // nullptr when the action needs none
};

// Every command the main window knows, with its action.
const std::vector<CommandRow> &CommandRows();
const CommandRow *FindCommand(int number);

// The main menu as a flat table: a row at level 0 is a menu-bar entry, level
// 1 an item of the menu above it, level 2 an item of the sub-menu above it.
// A row with command 0 and text is a (sub-)menu title; with command 0 and no
// text, a separator.
struct MenuRow {
    int level;
    const char *text;
    int command;
};
const std::vector<MenuRow> &MainMenuRows();

// The toolbar, in order: command, the action's object name, tooltip and
// status-bar prompt.
struct ToolBarButton {
    int command;
    const char *objectName;
    const char *toolTip;
    const char *statusPrompt;
};
const std::vector<ToolBarButton> &ToolBarButtons();

// Keys (Qt key-sequence texts) that send a command to the main window.
struct Accelerator {
    const char *keys;
    int command;
};
const std::vector<Accelerator> &Accelerators();

// A pop-up menu of the home panel: items in order.
struct PopupItem {
    const char *text;
    int command;
};

// The home panel's buttons. A button sends one or two commands, opens a
// pop-up menu, shows a page of the data folder or a web address.
enum class ButtonKind { Commands, Popup, LocalPage, WebAddress };
struct HomeButton {
    const char *text;
    const char *objectName;
    ButtonKind kind;
    int commands[2]; // Commands: sent in order (0 = none)
    const char *argument; // Popup: menu name; LocalPage: file; WebAddress: settings key
};
const std::vector<HomeButton> &HomeButtons();
const std::vector<PopupItem> &HomePopupMenu(const QString &name);

// Web addresses used by commands and the home panel: settings section
// "WebAddresses", the key as given, with a built-in default.
QString WebAddress(const QString &key);
QString DefaultWebAddress(const QString &key);

// Every bare data-file name a command, the home panel or a screen's button
// opens (documents, pages, the claim form, the start page), without repeats.
QStringList ShippedDocumentNames();

} // namespace corvane
