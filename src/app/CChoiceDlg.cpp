/*
 * Builds the home panel: a grid of launcher buttons, one per HomeButtons() entry, around a
 * stretched illustration. Each button sends commands through a CommandDispatcher, opens a pop-up
 * menu of commands, or shows a page through the dispatcher's context callbacks. createButtons must
 * run before layOut, which finds the buttons again by their text. Each button remembers its table
 * index as a property, so updateAvailability can re-check it whenever the panel is shown or the
 * dispatcher reports a change. The dispatcher is held through a QPointer, so once it is destroyed
 * every button reads as unavailable and presses do nothing.
 */
#include "app/CChoiceDlg.h"

#include "app/AppPictures.h"
#include "app/CommandDispatcher.h"
#include "app/CommandTable.h"
#include "platform/Brushes.h"
#include "platform/Fonts.h"

#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include <utility>

namespace corvane {

namespace {
// The illustration, stretched to whatever size the panel gives it.
class PictureArea : public QWidget {
public:
    explicit PictureArea(QWidget *parent)
        : QWidget(parent)
        , picture_(AppPicture(Picture::HomePanel))
    {
        setObjectName(QStringLiteral("pictureArea"));
        // The minimum keeps the picture visible in a small window, and Expanding lets it take the
        // spare space of its grid cells.
        setMinimumSize(120, 120);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The picture is drawn into the full widget rect, so it stretches without keeping the
        // aspect ratio of its 245 x 251 source; smooth transform softens the scaling.
        p.drawPixmap(rect(), picture_);
    }

private:
    QPixmap picture_;
};

// Makes a bold white heading on a transparent background, so the steel panel brush shows through.
QLabel *sectionLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = InterfaceFont();
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}
} // namespace

CChoiceDlg::CChoiceDlg(CommandDispatcher *dispatcher, QWidget *parent)
    : QWidget(parent)
    , dispatcher_(dispatcher)
{
    setObjectName(QStringLiteral("CChoiceDlg"));
    // autoFillBackground makes the widget paint its Window palette brush, which is the steel brush
    // set below.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setBrush(QPalette::Window, BrushSteel());
    setPalette(pal);
    setFont(InterfaceFont());
    // The button that has the keyboard focus stands out on the steel
    // background (the style's own focus mark is hard to see there).
    setStyleSheet(QStringLiteral("QPushButton:focus { border: 3px solid rgb(255, 200, 0); border-radius: 4px;"
                                 " background: rgb(255, 248, 200); color: black; padding: 1px 4px; }"));

    createButtons();

    picture_ = new PictureArea(this);
    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("iconLabel"));
    // The icon is painted at 128 px and scaled down to 40 px for the title row.
    icon_->setPixmap(AppPicture(Picture::ProgramIcon).scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    icon_->setStyleSheet(QStringLiteral("background: transparent;"));

    auto *title = new QLabel(QStringLiteral("Choose the Desired Function"), this);
    QFont titleFont = CreateClearTypeFont(120, QStringLiteral("CALIBRI"));
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    layOut(title);
    // With no dispatcher there is nothing to follow, and the first updateAvailability then
    // disables every button.
    if (dispatcher)
        connect(dispatcher, &CommandDispatcher::availabilityChanged, this, &CChoiceDlg::updateAvailability);
    updateAvailability();
}

void CChoiceDlg::createButtons()
{
    // One button is created per table entry, in table order.
    for (const HomeButton &b : HomeButtons()) {
        auto *button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setObjectName(QString::fromLatin1(b.objectName));
        button->setFont(InterfaceFont());
        button->setMinimumHeight(26);
        button->setMaximumHeight(34);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setCursor(Qt::PointingHandCursor);
        // entry points into the table returned by HomeButtons(). Both the lambda and the stored
        // index need that table to stay the same object for the panel's lifetime.
        const HomeButton *entry = &b;
        // The index is the entry's offset in the table's storage, so the fifth entry gets 4.
        button->setProperty("homeButtonIndex", int(&b - HomeButtons().data()));
        connect(button, &QPushButton::clicked, this, [this, entry] { press(*entry); });
        buttons_.append(button);
    }

    // The emergencies button stands out: shaded grey, bold red text.
    if (QPushButton *emergencies = button(QStringLiteral("Psychiatric Emergencies"))) {
        // This is reached only when the table holds a button with exactly this text. Its own style
        // sheet replaces the panel's focus rule with a border-only one.
        emergencies->setToolTip(QStringLiteral("Psychiatric Emergencies"));
        QFont font(QStringLiteral("CALIBRI"));
        font.setPixelSize(18);
        font.setWeight(QFont::Bold);
        emergencies->setFont(font);
        emergencies->setMinimumHeight(34);
        emergencies->setMaximumHeight(42);
        emergencies->setStyleSheet(QStringLiteral(
            "QPushButton { color: rgb(255, 0, 0); border: 1px solid rgb(110, 110, 110); border-radius: 4px;"
            " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(240, 240, 240),"
            " stop:0.5 rgb(192, 192, 192), stop:1 rgb(150, 150, 150)); }"
            "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
            " stop:0 rgb(255, 255, 255), stop:1 rgb(192, 192, 192)); }"
            "QPushButton:pressed { background: rgb(160, 160, 160); }"
            "QPushButton:focus { border: 3px solid rgb(255, 200, 0); }"));
    }
}

// Rows are: 0 title and icon, 1 section labels, 2 to 10 the nine left and right buttons with the
// picture in columns 1 and 2, 11 the web label, 12 and 13 the web buttons, 14 the emergencies
// button, and 15 an empty stretch row.
void CChoiceDlg::layOut(QLabel *title)
{
    // Clinical work down the left, practice tools down the right, the
    // picture between them; web references and the emergencies guide below.
    static const char *const left[] = { "Appointments", "Patient Records", "Medications", "Prescription", "Billing",
        "DSM Codes", "Decision Trees", "Assessment", "Measurements" };
    // left and right must each hold nine names and each web row four, to match the loops below,
    // and every name must equal a button text exactly.
    static const char *const right[] = { "Psychotherapies", "Links", "Calendar", "Translate", "Session Timer",
        "Dictate", "Email", "Glossary", "Home" };
    static const char *const webRow1[] = { "MedScape", "MedLine", "MedicineNet", "Epocrates" };
    static const char *const webRow2[] = { "MPR", "IDC-9 Codes", "IDC-10 Codes", "2013 CPT Codes" };

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(10, 8, 10, 10);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(5);
    grid->addWidget(title, 0, 0, 1, 3);
    grid->addWidget(icon_, 0, 3, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(sectionLabel(QStringLiteral("Clinical work"), this), 1, 0);
    grid->addWidget(sectionLabel(QStringLiteral("Practice tools"), this), 1, 3);
    const int firstRow = 2;
    for (int i = 0; i < 9; ++i) {
        grid->addWidget(button(QString::fromLatin1(left[i])), firstRow + i, 0);
        grid->addWidget(button(QString::fromLatin1(right[i])), firstRow + i, 3);
    }
    // The picture spans rows 2 to 10 in the two middle columns, so its height follows the nine
    // button rows.
    grid->addWidget(picture_, firstRow, 1, 9, 2);
    // webRow is 11.
    const int webRow = firstRow + 9;
    grid->addWidget(sectionLabel(QStringLiteral("References on the web"), this), webRow, 0, 1, 4);
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(button(QString::fromLatin1(webRow1[i])), webRow + 1, i);
        grid->addWidget(button(QString::fromLatin1(webRow2[i])), webRow + 2, i);
    }
    grid->addWidget(button(QStringLiteral("Psychiatric Emergencies")), webRow + 3, 0, 1, 4);
    grid->setRowMinimumHeight(webRow, 28);
    grid->setRowMinimumHeight(webRow + 3, 40);
    // Spare height goes to the buttons beside the picture, then below
    // everything, never into the gaps around the labels.
    for (int r = 0; r <= webRow + 4; ++r)
        grid->setRowStretch(r, r >= firstRow && r < webRow ? 1 : 0);
    // The loop above gave row 15 a stretch of 0; this raises it to 1, so rows 2 to 10 and the
    // empty row 15 share spare height equally.
    grid->setRowStretch(webRow + 4, 1);
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
}

// Availability is refreshed before each showing, so the panel is current each time it appears, not
// only after an availabilityChanged signal.
void CChoiceDlg::showEvent(QShowEvent *event)
{
    updateAvailability();
    QWidget::showEvent(event);
}

bool CChoiceDlg::IsButtonAvailable(const HomeButton &button, const CommandDispatcher *dispatcher)
{
    // A null dispatcher makes every button unavailable.
    if (!dispatcher)
        return false;
    const CommandContext &context = dispatcher->context();
    switch (button.kind) {
    case ButtonKind::Commands:
        // The button is available if any nonzero command is available. Zero entries are skipped,
        // so a list of only zeros gives false.
        for (int number : button.commands) {
            if (number != 0 && dispatcher->isAvailable(number))
                return true;
        }
        return false;
    case ButtonKind::Popup:
        // A pop-up button is available when at least one of its menu items is, so an empty menu
        // gives false.
        for (const PopupItem &item : HomePopupMenu(QString::fromLatin1(button.argument))) {
            if (dispatcher->isAvailable(item.command))
                return true;
        }
        return false;
    // Page buttons only need the matching context callback to be set.
    case ButtonKind::LocalPage:
        return bool(context.showLocalPage);
    case ButtonKind::WebAddress:
        return bool(context.showInBrowser);
    }
    // This is reached only for a kind value outside the listed cases.
    return false;
}

void CChoiceDlg::updateAvailability()
{
    const std::vector<HomeButton> &table = HomeButtons();
    // Each button is matched to its table entry by the index stored at creation, not by its text.
    for (QPushButton *b : std::as_const(buttons_)) {
        const int index = b->property("homeButtonIndex").toInt();
        b->setEnabled(IsButtonAvailable(table[size_t(index)], dispatcher_));
    }
}

// A linear search returns the first button with exactly this text, or null when none matches.
QPushButton *CChoiceDlg::button(const QString &text) const
{
    for (QPushButton *b : buttons_) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

QList<QPushButton *> CChoiceDlg::buttons() const
{
    return buttons_;
}

void CChoiceDlg::press(const HomeButton &button)
{
    CommandDispatcher *dispatcher = dispatcher_;
    switch (button.kind) {
    case ButtonKind::Commands:
        // Every nonzero command is dispatched in list order, so one button can run several
        // commands.
        for (int number : button.commands) {
            if (number != 0 && dispatcher)
                dispatcher->dispatch(number);
        }
        break;
    case ButtonKind::Popup:
        showPopup(QString::fromLatin1(button.argument));
        break;
    case ButtonKind::LocalPage:
        if (dispatcher && dispatcher->context().showLocalPage)
            dispatcher->context().showLocalPage(QString::fromLatin1(button.argument));
        break;
    case ButtonKind::WebAddress:
        // The argument goes through WebAddress before it reaches the browser callback.
        if (dispatcher && dispatcher->context().showInBrowser)
            dispatcher->context().showInBrowser(WebAddress(QString::fromLatin1(button.argument)));
        break;
    }
}

QMenu *CChoiceDlg::BuildPopupMenu(const QString &name, const CommandDispatcher *dispatcher, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(name + QStringLiteral("Popup"));
    for (const PopupItem &item : HomePopupMenu(name)) {
        QAction *action = menu->addAction(QString::fromLatin1(item.text));
        action->setData(item.command);
        // Unavailable items are disabled rather than left out, so the menu keeps the same items
        // whatever the dispatcher offers.
        action->setEnabled(dispatcher && dispatcher->isAvailable(item.command));
    }
    return menu;
}

void CChoiceDlg::showPopup(const QString &name)
{
    QMenu *menu = BuildPopupMenu(name, dispatcher_, this);
    // exec blocks until an item is chosen, and returns null if the menu is dismissed instead.
    QAction *chosen = menu->exec(QCursor::pos());
    // A dismissed menu sends nothing.
    const int number = chosen ? chosen->data().toInt() : 0;
    // deleteLater frees the menu once control returns to the event loop.
    menu->deleteLater();
    // The command is dispatched after the menu has closed, and only while a dispatcher is still
    // there.
    if (number != 0 && dispatcher_)
        dispatcher_->dispatch(number);
}

} // namespace corvane
