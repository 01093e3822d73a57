/*
 * Holds the static tables behind the commands, the main menu, the toolbar, the accelerators and
 * the home panel, together with the lookups over them. Three document arrays are shared, so one
 * entry's number and label feed a command row and a main-menu item or home pop-up item at once.
 * Each table is built lazily in a function-local static on first call and returned by reference
 * for the rest of the program. FindCommand, WebAddress and ShippedDocumentNames read these tables.
 * WebAddress first consults the "WebAddresses" settings section, then the built-in defaults.
 */
#include "app/CommandTable.h"

#include "platform/Settings.h"

#include <QSet>
#include <QStringList>

namespace corvane {

namespace {
using A = CommandAction;

// Assessment and psychotherapy documents shared by the menu, the home
// panel's pop-ups and the command table.
struct DocumentItem {
    // The command number sent when the item is chosen; it becomes a ShowLocalPage row in the
    // command table.
    int command;
    // The label used both in the main menu and in the home pop-ups.
    const char *text;
    // The bare file name in the data folder, passed as that ShowLocalPage row's argument.
    const char *document;
};

// The array order is the order of the Assessment menu and pop-up, not numeric order: 321 and 322
// come before 320.
const DocumentItem kAssessmentDocuments[] = {
    { 321, "Mental State Exam", "Mental State Exam.pdf" },
    { 322, "Mental Status Exam", "Mental Status Exam.pdf" },
    { 320, "Psychological History", "Psychological History.pdf" },
    { 324, "Physical Symptoms", "Physical Symptoms.pdf" },
    { 325, "Psychiatric Report", "Psychiatric Report.pdf" },
    { 326, "Substance Abuse", "Substance Abuse.pdf" },
    { 327, "Suicide / Homicide", "Suicide Homicide.pdf" },
    { 32813, "Mental Status Exam - Form", "Mental Status Examination Outline.pdf" },
    { 32812, "Intake Interview - General", "The Initial Psychiatric Interview.pdf" },
    { 32811, "Intake Interview - Form", "Initial Psychiatric Assessment Form.pdf" },
};

// Kept in label order, which places 32830 between 32822 and 32823. This array fills both the
// Psychotherapy menu and the "Psychotherapies" pop-up.
const DocumentItem kTherapyDocuments[] = {
    { 32815, "Adlerian Therapy", "ADLERIAN THEORY.pdf" },
    { 32816, "Behavioral Therapy", "BEHAVIORAL THERAPY.pdf" },
    { 32817, "Cognitive behavior Therapy (CBT)", "COGNITIVE BEHAVIOR THERAPY (CBT).pdf" },
    { 32818, "Cognitive Therapy", "COGNITIVE THERAPY.pdf" },
    { 32819, "Existential Therapy", "EXISTENTIAL THERAPY.pdf" },
    { 32820, "Feminist Therapy", "FEMINIST THERAPY.pdf" },
    { 32821, "Gestalt Therapy", "GESTALT THERAPY.pdf" },
    { 32822, "Multicultural Therapy", "MULTICULTURAL THERAPY.pdf" },
    { 32830, "Multigenerational Family Therapy", "MULTIGENERATIONAL FAMILY THERAPY.pdf" },
    { 32823, "Narrative Therapy", "NARRATIVE THERAPY.pdf" },
    { 32824, "Person-centered Therapy", "PERSON-CENTERED THERAPY.pdf" },
    { 32825, "Psychoanalytic Therapy", "PSYCHOANALYTIC THERAPY.pdf" },
    { 32826, "Rational emotive behavior Therapy (REBT)", "RATIONAL EMOTIVE BEHAVIOR THERAPY (REBT).pdf" },
    { 32827, "Reality Therapy", "REALITY THERAPY.pdf" },
    { 32828, "Relational Therapy", "RELATIONAL THERAPY.pdf" },
    { 32829, "Solution-focused brief Therapy", "SOLUTION-FOCUSED BRIEF THERAPY.pdf" },
};

// These entries appear only in the "CPT" pop-up and the command table; the main menu does not
// include them.
const DocumentItem kCodingDocuments[] = {
    { 8040, "Changes to the CPT Codes", "ChangestotheCodes.pdf" },
    { 8041, "Coding Changes for 2013", "CPT Coding Changes for 2013.pdf" },
    { 8042, "Crosswalk of 2012 CPT Codes", "Crosswalk of 2012 CPT Codes to 2013 CPT Codes.pdf" },
    { 8043, "Coding Changes for 2013 (Behavioral Health)", "CPT Code Changes for 2013 (Behavioral Health).pdf" },
};

// The claim form is opened by an OpenDocument row, which starts the outside viewer rather than the
// web view.
const char *const kClaimForm = "Health-Insurance-Claim-Form-{OWCP-1500}.PDF";
// The start page is the Home row's argument, so ShippedDocumentNames lists it too.
const char *const kStartPage = "Test_Web_Page.htm";

std::vector<CommandRow> buildCommandRows()
{
    // FindCommand returns the first row with a given number, so a repeated number would leave its
    // later row unreachable.
    std::vector<CommandRow> specs = {
        { cmd::ViewToolBar, A::ToggleToolBar, nullptr },
        { cmd::ViewStatusBar, A::ToggleStatusBar, nullptr },
        { cmd::Home, A::Home, kStartPage },
        { cmd::Appointments, A::OpenScreen, nullptr },
        { cmd::PatientRecords, A::OpenScreen, nullptr },
        { cmd::EMailDocument, A::ShowLocalPage, "EMailTest.htm" },
        { cmd::MSWord, A::StartProgram, "Word" },
        { cmd::MSWordPad, A::StartProgram, "WordPad" },
        { cmd::MSNotePad, A::StartProgram, "NotePad" },
        { cmd::Superbill, A::OpenScreen, nullptr },
        { cmd::ClaimForm, A::OpenDocument, kClaimForm },
        { cmd::BillingInfo, A::ShowTabGroup, "Billing" },
        { cmd::DsmCriteria, A::ShowTabGroup, "DSM" },
        { cmd::ProcessDecisionTrees, A::OpenScreen, nullptr },
        { cmd::Measurement, A::OpenScreen, nullptr },
        { cmd::CommonMedications, A::ShowTabGroup, "CommonMeds" },
        { cmd::AllMedications, A::ShowTabGroup, "AllMeds" },
        { cmd::PainMedications, A::ShowLocalPage, "Pain Medications.pdf" },
        { cmd::ConditionsDisorders, A::ShowTabGroup, "Conditions" },
        { cmd::ShowChoice, A::ShowTabGroup, "Choice" },
        { cmd::WritePrescription, A::OpenScreen, nullptr },
        { cmd::ListOfPsychotherapies, A::ShowWebAddress, "ListOfPsychotherapies" },
        { cmd::Search, A::OpenScreen, nullptr },
        { cmd::Favorites, A::OpenScreen, nullptr },
        { cmd::Links, A::OpenScreen, nullptr },
        { cmd::TranslateWebPage, A::OpenScreen, nullptr },
        { cmd::TranslateDocument, A::OpenScreen, nullptr },
        { cmd::SessionTimer, A::OpenScreen, nullptr },
        { cmd::BackupRestore, A::OpenScreen, nullptr },
        { cmd::CustomNoteHeader, A::OpenScreen, nullptr },
        { cmd::Glossary, A::ShowLocalPage, "test_glossary.html" },
        { cmd::Calendar, A::StartCalendar, "Calendar" },
        { cmd::Help, A::OpenHelp, nullptr },
        { cmd::About, A::About, nullptr },
        { cmd::Copy, A::WebCopy, nullptr },
        { cmd::Paste, A::WebPaste, nullptr },
        { cmd::PreviousPage, A::WebBack, nullptr },
        { cmd::NextPage, A::WebForward, nullptr },
        { cmd::ReloadPatientStore, A::ReloadPatientStore, nullptr },
    };
    // Adds one OpenScreen row for each number from 6004 through 6009 inclusive, six rows in all.
    // They do nothing until a screen handler is connected.
    for (int n = cmd::FirstTreeDrawing; n <= cmd::LastTreeDrawing; ++n)
        specs.push_back({ n, A::OpenScreen, nullptr });
    // The document rows follow the fixed rows; their numbers and files come from the shared
    // arrays, which the menu and pop-ups also use.
    for (const auto &d : kAssessmentDocuments)
        specs.push_back({ d.command, A::ShowLocalPage, d.document });
    for (const auto &d : kTherapyDocuments)
        specs.push_back({ d.command, A::ShowLocalPage, d.document });
    for (const auto &d : kCodingDocuments)
        specs.push_back({ d.command, A::ShowLocalPage, d.document });
    return specs;
}

// Builds the menu by splicing the shared document arrays between fixed pieces, so that each piece
// ends with the title its documents belong under. A command may appear more than once: the three
// editor commands are listed under both "Notes Editor" and "Text Editors", and Home appears twice
// at level 0. The tree items use the literals 6004 to 6009, the same values as the
// FirstTreeDrawing to LastTreeDrawing range.
std::vector<MenuRow> buildMenuRows()
{
    std::vector<MenuRow> rows = {
        { 0, "&View", 0 },
        { 1, "&Toolbar", cmd::ViewToolBar },
        { 1, "&Status Bar", cmd::ViewStatusBar },
        { 0, "&Home", cmd::Home },
        { 0, "&Appointments", cmd::Appointments },
        { 0, "&Records", 0 },
        { 1, "&PATIENT RECORDS", cmd::PatientRecords },
        { 1, "&EMail Document", cmd::EMailDocument },
        { 1, "Notes Editor", 0 },
        { 2, "MS Word", cmd::MSWord },
        { 2, "MS WordPad", cmd::MSWordPad },
        { 2, "MS NotePad", cmd::MSNotePad },
        { 0, "&Billing", 0 },
        { 1, "Superbill", cmd::Superbill },
        { 1, "CPS Form 1500", cmd::ClaimForm },
        { 1, "Billing Info", cmd::BillingInfo },
        { 0, "&DSM-IV Criteria", cmd::DsmCriteria },
        { 0, "D&x Trees", 0 },
        { 1, "Process Decision Trees", cmd::ProcessDecisionTrees },
        { 1, nullptr, 0 },
        { 1, "Anxiety Disorder Decision Tree", 6004 },
        { 1, "General Medical Disorder Decision Tree", 6005 },
        { 1, "Mood Disorder Decision Tree", 6006 },
        { 1, "Psychotic Disorder Decision Tree", 6007 },
        { 1, "Somatoform Disorder Decision Tree", 6008 },
        { 1, "Substance-Abuse Disorder Decision Tree", 6009 },
        { 0, "Assessme&nt", 0 },
    };
    // Assessment documents become level-1 items under "Assessme&nt", the last row of the first
    // piece.
    for (const auto &d : kAssessmentDocuments)
        rows.push_back({ 1, d.text, d.command });
    // Starts at level 0, which closes the Assessment menu. It ends with the Psychotherapy title,
    // its first item and a separator, so the therapy items appended next fall below that
    // separator.
    const std::vector<MenuRow> middle = {
        { 0, "Meas&urement", cmd::Measurement },
        { 0, nullptr, 0 },
        { 0, "&Medications", 0 },
        { 1, "Common Medications", cmd::CommonMedications },
        { 1, "All Medications", cmd::AllMedications },
        { 1, "Pain Medications", cmd::PainMedications },
        { 1, "Conditions / Disorders", cmd::ConditionsDisorders },
        { 1, "Write Electronic Prescription", cmd::WritePrescription },
        { 0, "&Psychotherapy", 0 },
        { 1, "List of Psychotherapies", cmd::ListOfPsychotherapies },
        { 1, nullptr, 0 },
    };
    rows.insert(rows.end(), middle.begin(), middle.end());
    // The therapy documents become level-1 items of the Psychotherapy menu, in array order.
    for (const auto &d : kTherapyDocuments)
        rows.push_back({ 1, d.text, d.command });
    // The level-0 separator at the front closes the Psychotherapy menu before the remaining
    // menu-bar entries begin.
    const std::vector<MenuRow> tail = {
        { 0, nullptr, 0 },
        { 0, "&Search", cmd::Search },
        { 0, "&Favorites", cmd::Favorites },
        { 0, "&Links", cmd::Links },
        { 0, "&Translate", 0 },
        { 1, "Translate Current Web Page", cmd::TranslateWebPage },
        { 1, nullptr, 0 },
        { 1, "Translate Document", cmd::TranslateDocument },
        { 0, "Sess&ion Timer", cmd::SessionTimer },
        { 0, "T&ools", 0 },
        { 1, "Backup / Restore Files", cmd::BackupRestore },
        { 1, "Create Header for Custom Note", cmd::CustomNoteHeader },
        { 1, "Text Editors", 0 },
        { 2, "MS Word", cmd::MSWord },
        { 2, "MS WordPad", cmd::MSWordPad },
        { 2, "MS NotePad", cmd::MSNotePad },
        { 1, "Glossary", cmd::Glossary },
        { 1, "Feedback", cmd::EMailDocument },
        { 1, "Calendar", cmd::Calendar },
        { 0, "Hom&e", cmd::Home },
        { 0, "&Help", 0 },
        { 1, "&Help", cmd::Help },
        { 1, "&About Corvane...", cmd::About },
    };
    rows.insert(rows.end(), tail.begin(), tail.end());
    return rows;
}

// Copies the label and number of each document in the half-open range [first, last), in array
// order. An empty range gives an empty list.
std::vector<PopupItem> popupFrom(const DocumentItem *first, const DocumentItem *last)
{
    std::vector<PopupItem> items;
    for (const DocumentItem *d = first; d != last; ++d)
        items.push_back({ d->text, d->command });
    return items;
}

// key is the entry name in the "WebAddresses" settings section; address is the built-in value used
// when that setting is missing or blank.
struct DefaultAddress {
    const char *key;
    const char *address;
};

// The keys match the arguments of the ShowWebAddress row and the WebAddress home buttons. A key
// not listed here has no default.
const DefaultAddress kDefaultAddresses[] = {
    { "ListOfPsychotherapies", "https://en.wikipedia.org/wiki/List_of_psychotherapies" },
    { "MedScape", "https://reference.medscape.com/drugs/psychiatrics" },
    { "MedLine", "https://medlineplus.gov/druginformation.html" },
    { "MedicineNet", "https://www.medicinenet.com/medications/alpha_b.htm" },
    { "ICD9Codes", "http://www.icd9data.com/" },
    { "ICD10Codes", "https://www.icd10data.com/ICD10CM/Codes" },
    { "Epocrates", "https://online.epocrates.com/" },
    { "MPR", "https://www.empr.com/" },
};
} // namespace

const std::vector<CommandRow> &CommandRows()
{
    // Built once on first call, with thread-safe initialisation of the static. The vector never
    // changes afterwards, so pointers returned by FindCommand stay valid for the whole program.
    static const std::vector<CommandRow> specs = buildCommandRows();
    return specs;
}

const CommandRow *FindCommand(int number)
{
    // A linear search over the 75 rows. An unknown number gives nullptr, which isAvailable turns
    // into false.
    for (const CommandRow &entry : CommandRows()) {
        if (entry.number == number)
            return &entry;
    }
    return nullptr;
}

const std::vector<MenuRow> &MainMenuRows()
{
    static const std::vector<MenuRow> rows = buildMenuRows();
    return rows;
}

const std::vector<ToolBarButton> &ToolBarButtons()
{
    // The buttons appear in this order. The last two have a status-bar prompt that differs from
    // their tooltip.
    static const std::vector<ToolBarButton> buttons = {
        { cmd::Copy, "actionCopy", "Copy", "Copy" },
        { cmd::Help, "actionHelp", "Show Corvane Help File", "Show Corvane Help File" },
        { cmd::PreviousPage, "actionPreviousWebPage", "Go to Previous Web Page", "Go to previous Link" },
        { cmd::NextPage, "actionNextWebPage", "Go to Next Web Page", "Go to next Link" },
    };
    return buttons;
}

const std::vector<Accelerator> &Accelerators()
{
    // Copy and paste each have two key sequences, and both sequences send the same command.
    static const std::vector<Accelerator> keys = {
        { "Ctrl+C", cmd::Copy },
        { "Ctrl+Ins", cmd::Copy },
        { "Ctrl+V", cmd::Paste },
        { "Shift+Ins", cmd::Paste },
    };
    return keys;
}

const std::vector<HomeButton> &HomeButtons()
{
    using K = ButtonKind;
    // Each Popup argument must be one of the names HomePopupMenu recognises, and each WebAddress
    // argument should be a key in kDefaultAddresses so that it has a default. Buttons with a
    // single command keep 0 in the second slot.
    static const std::vector<HomeButton> buttons = {
        { "Appointments", "appointmentsButton", K::Commands, { cmd::Appointments, 0 }, nullptr },
        { "Patient Records", "patientRecordsButton", K::Commands, { cmd::PatientRecords, 0 }, nullptr },
        { "Medications", "medicationsButton", K::Popup, { 0, 0 }, "Medications" },
        { "Prescription", "prescriptionButton", K::Commands, { cmd::WritePrescription, 0 }, nullptr },
        // The tab group first, so that the billing lists are beside the
        // superbill screen when it opens.
        { "Billing", "billingButton", K::Commands, { cmd::BillingInfo, cmd::Superbill }, nullptr },
        { "DSM Codes", "dsmCodesButton", K::Commands, { cmd::DsmCriteria, 0 }, nullptr },
        { "Decision Trees", "decisionTreesButton", K::Commands, { cmd::ProcessDecisionTrees, 0 }, nullptr },
        { "Assessment", "assessmentButton", K::Popup, { 0, 0 }, "Assessment" },
        { "Measurements", "measurementsButton", K::Commands, { cmd::Measurement, 0 }, nullptr },
        { "Psychotherapies", "psychotherapiesButton", K::Popup, { 0, 0 }, "Psychotherapies" },
        { "Links", "linksButton", K::Commands, { cmd::Links, 0 }, nullptr },
        { "Calendar", "calendarButton", K::Commands, { cmd::Calendar, 0 }, nullptr },
        { "Translate", "translateButton", K::Commands, { cmd::TranslateDocument, 0 }, nullptr },
        { "Session Timer", "sessionTimerButton", K::Commands, { cmd::SessionTimer, 0 }, nullptr },
        { "Dictate", "dictateButton", K::LocalPage, { 0, 0 }, "Dictation.htm" },
        { "Email", "emailButton", K::LocalPage, { 0, 0 }, "EMailTest.htm" },
        { "Home", "homeButton", K::Commands, { cmd::Home, 0 }, nullptr },
        { "MedScape", "medScapeButton", K::WebAddress, { 0, 0 }, "MedScape" },
        { "MedLine", "medLineButton", K::WebAddress, { 0, 0 }, "MedLine" },
        { "MedicineNet", "medicineNetButton", K::WebAddress, { 0, 0 }, "MedicineNet" },
        { "IDC-9 Codes", "icd9Button", K::WebAddress, { 0, 0 }, "ICD9Codes" },
        { "IDC-10 Codes", "icd10Button", K::WebAddress, { 0, 0 }, "ICD10Codes" },
        { "Epocrates", "epocratesButton", K::WebAddress, { 0, 0 }, "Epocrates" },
        { "MPR", "mprButton", K::WebAddress, { 0, 0 }, "MPR" },
        { "2013 CPT Codes", "cptCodesButton", K::Popup, { 0, 0 }, "CPT" },
        { "Glossary", "glossaryButton", K::LocalPage, { 0, 0 }, "test_glossary.html" },
        { "Psychiatric Emergencies", "emergenciesButton", K::LocalPage, { 0, 0 },
            "A Review of Psychiatric Emergencies.htm" },
    };
    return buttons;
}

const std::vector<PopupItem> &HomePopupMenu(const QString &name)
{
    // The medications pop-up lists the same five commands, in the same order, as the Medications
    // menu.
    static const std::vector<PopupItem> medications = {
        { "Common Medications", cmd::CommonMedications },
        { "All Medications", cmd::AllMedications },
        { "Pain Medications", cmd::PainMedications },
        { "Conditions / Disorders", cmd::ConditionsDisorders },
        { "Write Electronic Prescription", cmd::WritePrescription },
    };
    // Built once from the shared arrays, so this pop-up and the Assessment menu stay in the same
    // order with the same labels.
    static const std::vector<PopupItem> assessment
        = popupFrom(std::begin(kAssessmentDocuments), std::end(kAssessmentDocuments));
    static const std::vector<PopupItem> therapies
        = popupFrom(std::begin(kTherapyDocuments), std::end(kTherapyDocuments));
    static const std::vector<PopupItem> cpt = popupFrom(std::begin(kCodingDocuments), std::end(kCodingDocuments));
    // Shared empty list returned for any name not matched below, so callers always get a valid
    // reference.
    static const std::vector<PopupItem> none;
    // The match is exact and case-sensitive; for example, "medications" would get the empty list.
    if (name == QLatin1String("Medications"))
        return medications;
    if (name == QLatin1String("Assessment"))
        return assessment;
    if (name == QLatin1String("Psychotherapies"))
        return therapies;
    if (name == QLatin1String("CPT"))
        return cpt;
    return none;
}

// Exact, case-sensitive lookup; an unknown key gives an empty QString.
QString DefaultWebAddress(const QString &key)
{
    for (const DefaultAddress &a : kDefaultAddresses) {
        if (key == QLatin1String(a.key))
            return QString::fromLatin1(a.address);
    }
    return QString();
}

QString WebAddress(const QString &key)
{
    // A blank entry would send the web view nowhere; it means "the default".
    const QString configured = SettingValue(QStringLiteral("WebAddresses"), key, QString()).toString().trimmed();
    // For example, a setting of "  " trims to empty, so the built-in default is used instead; any
    // non-blank setting overrides the default.
    return configured.isEmpty() ? DefaultWebAddress(key) : configured;
}

// Only ShowLocalPage, OpenDocument and Home rows carry file names; the other actions' arguments
// are group names or settings keys and are skipped. The seen set keeps the first occurrence:
// "EMailTest.htm" and "test_glossary.html" each come from both a command row and a home button but
// are listed once.
QStringList ShippedDocumentNames()
{
    QStringList names;
    QSet<QString> seen;
    auto add = [&](const char *name) {
        const QString text = QString::fromLatin1(name);
        if (!seen.contains(text)) {
            seen.insert(text);
            names.append(text);
        }
    };
    for (const CommandRow &entry : CommandRows()) {
        if (entry.action == A::ShowLocalPage || entry.action == A::OpenDocument || entry.action == A::Home)
            add(entry.argument);
    }
    for (const HomeButton &button : HomeButtons()) {
        if (button.kind == ButtonKind::LocalPage)
            add(button.argument);
    }
    // Documents that buttons of screens open.
    for (const char *name : { "AbbreviationsForPrescriptions3.pdf" })
        add(name);
    // The names are ordered command rows first, then home buttons, then the files that screens
    // open themselves.
    return names;
}

} // namespace corvane
