/*
 * Builds the help window: a contents list of the compiled-in pages beside a text browser that
 * reads them from the ":/help" resources. Each HTML page passes through MarkUnavailableCommands as
 * it loads, so text marked for a command the availability callback rejects gets a note and loses
 * its links. Picking a list row calls showTopic, which resolves the name with HelpTopicResource
 * and falls back to the contents page. The browser's sourceChanged then calls syncContents, which
 * selects the matching row without re-emitting list signals. ProgramHelp keeps at most one window,
 * reusing it and replacing its callback on each Open.
 */
#include "app/CHelpWindow.h"

#include "app/AppPictures.h"
#include "platform/AccessibleNames.h"

#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextBrowser>

// The pages live in a static library; their registration must be pulled in
// explicitly or the linker drops it.
static void initHelpResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this helper sits above the corvane
    // namespace and is called from inside it.
    Q_INIT_RESOURCE(corvane_help);
}

namespace corvane {

namespace {

// Pages are marked for the commands the main window can carry out.
class HelpBrowser : public QTextBrowser {
public:
    explicit HelpBrowser(std::function<bool(int)> commandAvailable)
        : available(std::move(commandAvailable))
    {
    }

    // Public so setCommandAvailability can replace it on a live window. An empty function makes
    // every marked passage count as unavailable.
    std::function<bool(int)> available;

    // Only HTML pages are rewritten; other resources and failed loads pass through untouched. The
    // base loader may return the page as a QString or as bytes, and bytes are read as UTF-8 before
    // marking.
    QVariant loadResource(int type, const QUrl &name) override
    {
        QVariant resource = QTextBrowser::loadResource(type, name);
        if (type != QTextDocument::HtmlResource || !resource.isValid())
            return resource;
        const QString html
            = resource.typeId() == QMetaType::QString ? resource.toString() : QString::fromUtf8(resource.toByteArray());
        return MarkUnavailableCommands(html, available);
    }
};

void ensureHelpResources()
{
    // The function-local static runs the registration once per process, on first use, however many
    // lookups call this. The comma expression lets a void call initialise a bool.
    static const bool done = (initHelpResources(), true);
    Q_UNUSED(done);
}
} // namespace

QString MarkUnavailableCommands(const QString &html, const std::function<bool(int command)> &available)
{
    // The non-greedy (.*?) ends each match at the first closing marker, so two marked passages in
    // a row stay separate. DotMatchesEverything lets a passage span several lines.
    static const QRegularExpression marked(
        QStringLiteral("<!--needs (\\d+)-->(.*?)<!--/needs-->"), QRegularExpression::DotMatchesEverythingOption);
    // Matches opening and closing anchor tags alike, so removing them keeps the link text and
    // drops only the link.
    static const QRegularExpression link(QStringLiteral("</?a\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    QString result;
    // done is the offset just past the last match, and text between matches is copied unchanged.
    // Example: "A<!--needs 5-->B<!--/needs-->C" with command 5 unavailable gives "AB <i>(not
    // available in this version yet)</i>C".
    qsizetype done = 0;
    auto it = marked.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        result += html.mid(done, m.capturedStart() - done);
        QString text = m.captured(2);
        // The markers themselves are dropped in both cases; only the captured text is kept.
        if (!available || !available(m.captured(1).toInt())) {
            text.remove(link);
            text += QStringLiteral(" <i>(not available in this version yet)</i>");
        }
        result += text;
        done = m.capturedEnd();
    }
    return result + html.mid(done);
}

const std::vector<HelpTopic> &HelpTopics()
{
    // Built once, on the first call. The first entry is the contents page named by
    // kHelpContentsTopic.
    static const std::vector<HelpTopic> topics = {
        { "CORVANEHELP.HTM", "Contents" },
        { "HOMEPANEL.HTM", "The home panel" },
        { "MAINMENU.HTM", "Main menu and toolbar" },
        { "PATIENTRECORDTOOLS.HTM", "Patient records" },
        { "CLINICALNOTES.HTM", "Clinical notes and the mental status exam" },
        { "APPOINTMENTS.HTM", "Appointments and calendars" },
        { "SESSIONTIMER.HTM", "Session timer" },
        { "BILLINGINVOICE.HTM", "Superbill and invoices" },
        { "PRESCRIPTIONS.HTM", "Electronic prescriptions" },
        { "MEDICATIONLISTS.HTM", "Medication and condition lists" },
        { "DSMCODES.HTM", "DSM codes and search" },
        { "DECISIONTREES.HTM", "Diagnostic decision trees" },
        { "MEASUREMENTS.HTM", "Measurements and score conversion" },
        { "DOCUMENTS.HTM", "Assessment and psychotherapy documents" },
        { "WEBLINKS.HTM", "Web view, links, favourites and translation" },
        { "BACKUPRESTORE.HTM", "Backup and restore" },
    };
    return topics;
}

QString HelpTopicResource(const QString &topic)
{
    ensureHelpResources();
    // Topics are named like the files of the older help file; links may
    // carry an anchor.
    const QString name = topic.section(QLatin1Char('#'), 0, 0).trimmed().toUpper();
    // Example: "mainmenu.htm#toolbar" becomes "MAINMENU.HTM". A topic such as "#x" or one made
    // only of blanks gives an empty name and so an empty result.
    if (name.isEmpty())
        return QString();
    const QString path = QStringLiteral(":/help/") + name;
    // An empty result tells the caller there is no such page; showTopic then falls back to the
    // contents page.
    return QFile::exists(path) ? path : QString();
}

CHelpWindow::CHelpWindow(std::function<bool(int command)> commandAvailable, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    UseWindowRoleForTopLevelWidgets();
    setObjectName(QStringLiteral("CHelpWindow"));
    setWindowTitle(QStringLiteral("Corvane Help System"));
    setWindowIcon(QIcon(AppPicture(Picture::ProgramIcon)));
    // Closing destroys the window. ProgramHelp's QPointer then reads null, and the next Open
    // builds a new window.
    setAttribute(Qt::WA_DeleteOnClose);

    contents_ = new QListWidget;
    contents_->setObjectName(QStringLiteral("helpContents"));
    contents_->setAccessibleName(QStringLiteral("Help topics"));
    for (const HelpTopic &t : HelpTopics()) {
        auto *item = new QListWidgetItem(QString::fromLatin1(t.title), contents_);
        // The file name is kept in UserRole so clicks and syncContents can compare rows against
        // the browser's file name.
        item->setData(Qt::UserRole, QString::fromLatin1(t.file));
    }
    browser_ = new HelpBrowser(std::move(commandAvailable));
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setAccessibleName(QStringLiteral("Help page"));
    browser_->setOpenExternalLinks(true);
    // Relative names in pages are resolved against the help resources.
    browser_->setSearchPaths({ QStringLiteral(":/help") });
    // One style for every page, kept beside them.
    QFile style(QStringLiteral(":/help/help.css"));
    // If the style sheet is missing, pages show in the default style.
    if (style.open(QIODevice::ReadOnly))
        browser_->document()->setDefaultStyleSheet(QString::fromUtf8(style.readAll()));

    auto *splitter = new QSplitter;
    splitter->addWidget(contents_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ 290, 700 });
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    // Only the reader's own choice in the list turns the page; the list merely
    // follows pages reached through links.
    const auto choose = [this](QListWidgetItem *item) {
        // Clicking the row of the page already shown does not call showTopic again.
        if (item && item->data(Qt::UserRole).toString() != currentTopic())
            showTopic(item->data(Qt::UserRole).toString());
    };
    connect(contents_, &QListWidget::itemClicked, this, choose);
    connect(contents_, &QListWidget::itemActivated, this, choose);
    connect(browser_, &QTextBrowser::sourceChanged, this, &CHelpWindow::syncContents);

    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The window gets 70% of the width and about 86% of the height of the primary screen's
        // free area, then is centred on it. With no screen it keeps its default size and position.
        resize(area.width() * 7 / 10, area.height() * 6 / 7);
        move(area.center() - rect().center());
    }
}

void CHelpWindow::showTopic(const QString &topic)
{
    QString resource = HelpTopicResource(topic);
    if (resource.isEmpty())
        resource = HelpTopicResource(QString::fromLatin1(kHelpContentsTopic));
    // ":/help/NAME" becomes the URL "qrc:/help/NAME", which the browser loads through
    // HelpBrowser::loadResource.
    browser_->setSource(QUrl(QStringLiteral("qrc") + resource));
}

QString CHelpWindow::currentTopic() const
{
    // Only the file name part is returned, so it matches the upper-case names stored in the list's
    // UserRole.
    return browser_->source().fileName();
}

void CHelpWindow::syncContents(const QUrl &source)
{
    const QString topic = source.fileName();
    for (int i = 0; i < contents_->count(); ++i) {
        if (contents_->item(i)->data(Qt::UserRole).toString() == topic) {
            // Blocking list signals keeps this selection from being taken as the reader's choice.
            // A page with no row leaves the selection as it was.
            const QSignalBlocker quiet(contents_);
            contents_->setCurrentRow(i);
            return;
        }
    }
}

ProgramHelp::~ProgramHelp()
{
    // If the user already closed the window, the QPointer reads null and this deletes nothing.
    delete window_.data();
}

void CHelpWindow::setCommandAvailability(std::function<bool(int command)> commandAvailable)
{
    // The cast holds because the constructor always creates browser_ as a HelpBrowser. The new
    // function applies to pages loaded after this call.
    static_cast<HelpBrowser *>(browser_)->available = std::move(commandAvailable);
}

void ProgramHelp::Open(const QString &topic, const std::function<bool(int command)> &commandAvailable)
{
    // An existing window keeps its state, but it takes the caller's current availability before
    // the topic loads, so the new page is marked against it.
    if (!window_)
        window_ = new CHelpWindow(commandAvailable);
    else
        window_->setCommandAvailability(commandAvailable);
    window_->showTopic(topic);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

} // namespace corvane
