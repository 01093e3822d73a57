/*
 * Builds the note editor's formatting toolbar from two editable combo boxes, checkable and
 * one-shot actions with icons painted at run time, and a colour button with a drop-down menu.
 * Every control only emits a signal carrying the user's choice; nothing here touches the text. The
 * constructor calls the add helpers in a fixed order, which sets the left-to-right layout.
 * ShowFormat works the other way: it writes a format into the controls, finding actions again
 * through action() by the object names given when they were created, so those names must stay in
 * step.
 */
#include "richtext/CRichEditToolbar.h"

#include "richtext/CRichEditCtrl.h"

#include <QActionGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QToolButton>

namespace corvane {

namespace {

// A menu label and the RGB value its swatch and its emitted colour are built from.
struct NamedColour {
    const char *name;
    QRgb rgb;
};

// The sixteen colours of the classic colour picker.
constexpr NamedColour kColours[] = {
    { "Black", 0x000000 },
    { "Maroon", 0x800000 },
    { "Green", 0x008000 },
    { "Olive", 0x808000 },
    { "Navy", 0x000080 },
    { "Purple", 0x800080 },
    { "Teal", 0x008080 },
    { "Gray", 0x808080 },
    { "Silver", 0xC0C0C0 },
    { "Red", 0xFF0000 },
    { "Lime", 0x00FF00 },
    { "Yellow", 0xFFFF00 },
    { "Blue", 0x0000FF },
    { "Fuchsia", 0xFF00FF },
    { "Aqua", 0x00FFFF },
    { "White", 0xFFFFFF },
};

// Faces that notes written on Windows name; listed even where only their
// stand-ins are installed.
const char *const kWindowsFaces[] = { "Arial", "Calibri", "Cambria", "Courier New", "Georgia", "Tahoma",
    "Times New Roman", "Trebuchet MS", "Verdana" };

// Sizes offered in the size list; because the list is editable, other sizes can be typed and are
// checked when chosen.
const int kSizes[] = { 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72 };

// Draws one glyph centred on a transparent 20×20 pixmap in a 15-pixel serif face; the three flags
// give the B, I, U and A buttons their look.
QIcon GlyphIcon(const QString &glyph, bool bold, bool italic, bool underline)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(15);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    p.setFont(font);
    p.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

// Lines of text in a paragraph: `kind` 0 left, 1 centre, 2 right, 3 indent,
// 4 outdent, 5 bullets.
QIcon LinesIcon(int kind)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1));
    // Widths of the four lines, top to bottom, drawn at y = 4, 8, 12 and 16.
    const int widths[] = { 16, 10, 14, 8 };
    for (int i = 0; i < 4; ++i) {
        const int y = 4 + i * 4;
        int w = widths[i];
        int x = 2;
        // Centred: a 10-pixel line starts at x = 5 and ends at 15. Right: every line ends at x =
        // 18, so a 14-pixel line starts at 4.
        if (kind == 1)
            x = (20 - w) / 2;
        else if (kind == 2)
            x = 18 - w;
        else if (kind >= 3) {
            x = 8;
            w = 10;
        }
        p.drawLine(x, y, x + w, y);
        // A 2×2 dot at x = 3, centred on each line, marks it as a bullet item.
        if (kind == 5)
            p.fillRect(3, y - 1, 2, 2, Qt::black);
    }
    // A filled triangle in the left column: for indent its tip points right (x = 5), for outdent
    // it points left (x = 1).
    if (kind == 3 || kind == 4) {
        QPolygon arrow;
        if (kind == 3)
            arrow << QPoint(1, 7) << QPoint(5, 10) << QPoint(1, 13);
        else
            arrow << QPoint(5, 7) << QPoint(1, 10) << QPoint(5, 13);
        p.setBrush(Qt::black);
        p.drawPolygon(arrow);
    }
    return QIcon(pixmap);
}

// A 16×16 swatch filled with the colour; with a 1-pixel pen, drawRect(0, 0, 15, 15) covers pixels
// 0 to 15, so the grey border sits on the pixmap's outer edge.
QIcon SwatchIcon(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    QPainter p(&pixmap);
    p.setPen(Qt::gray);
    p.drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

} // namespace

CRichEditToolbar::CRichEditToolbar(QWidget *parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("richEditToolbar"));
    setIconSize(QSize(20, 20));
    setMovable(false);

    // The order of these calls is the order of the groups on the toolbar, with a separator between
    // each two.
    addFontLists();
    addSeparator();
    addStyleCommands();
    addSeparator();
    addAlignments();
    addSeparator();
    addIndentCommands();
    addSeparator();
    addColourButton();
}

void CRichEditToolbar::addFontLists()
{
    fontNames_ = new QComboBox(this);
    fontNames_->setObjectName(QStringLiteral("fontNameList"));
    // Editable so a face missing from the list can be typed; NoInsert keeps typed names out of the
    // list.
    fontNames_->setEditable(true);
    fontNames_->setInsertPolicy(QComboBox::NoInsert);
    // Installed families plus the Windows faces; removeDuplicates is case-sensitive, so it drops
    // only exact repeats, and the sort then ignores case.
    QStringList faces = QFontDatabase::families();
    for (const char *face : kWindowsFaces)
        faces.append(QString::fromLatin1(face));
    faces.removeDuplicates();
    faces.sort(Qt::CaseInsensitive);
    fontNames_->addItems(faces);
    fontNames_->setMinimumContentsLength(14);
    fontNames_->setToolTip(tr("Font"));
    fontNames_->setAccessibleName(tr("Font"));
    addWidget(fontNames_);
    // textActivated fires on picking an item or pressing Enter in the edit field; a blank or
    // whitespace-only entry is dropped and any other is emitted trimmed.
    connect(fontNames_, &QComboBox::textActivated, this, [this](const QString &face) {
        if (!face.trimmed().isEmpty())
            emit fontNameChosen(face.trimmed());
    });

    fontSizes_ = new QComboBox(this);
    fontSizes_->setObjectName(QStringLiteral("fontSizeList"));
    fontSizes_->setEditable(true);
    fontSizes_->setInsertPolicy(QComboBox::NoInsert);
    for (int size : kSizes)
        fontSizes_->addItem(QString::number(size));
    fontSizes_->setToolTip(tr("Font size"));
    fontSizes_->setAccessibleName(tr("Font size"));
    addWidget(fontSizes_);
    // A typed size is parsed as a number in the C locale, so "10.5" is accepted but "10,5", "abc",
    // "0" or "2000" fall outside the check and are dropped without a signal.
    connect(fontSizes_, &QComboBox::textActivated, this, [this](const QString &text) {
        bool ok = false;
        const double points = text.toDouble(&ok);
        if (ok && points >= 1 && points <= 1638)
            emit fontSizeChosen(points);
    });
}

void CRichEditToolbar::addStyleCommands()
{
    // Checkable so the buttons can show the caret's state; the click's checked flag is not passed
    // on, and the receiver decides the new state from the text.
    QAction *bold = addCommand(QStringLiteral("actionBold"), QStringLiteral("Bold"), true);
    bold->setIcon(GlyphIcon(QStringLiteral("B"), true, false, false));
    connect(bold, &QAction::triggered, this, &CRichEditToolbar::boldClicked);
    QAction *italic = addCommand(QStringLiteral("actionItalic"), QStringLiteral("Italic"), true);
    italic->setIcon(GlyphIcon(QStringLiteral("I"), false, true, false));
    connect(italic, &QAction::triggered, this, &CRichEditToolbar::italicClicked);
    QAction *underline = addCommand(QStringLiteral("actionUnderline"), QStringLiteral("Underline"), true);
    underline->setIcon(GlyphIcon(QStringLiteral("U"), false, false, true));
    connect(underline, &QAction::triggered, this, &CRichEditToolbar::underlineClicked);
}

void CRichEditToolbar::addAlignments()
{
    // A QActionGroup is exclusive by default, so checking one alignment unchecks the others;
    // ShowFormat relies on this when it checks just one.
    alignments_ = new QActionGroup(this);
    const struct {
        const char *name;
        const char *text;
        Qt::Alignment alignment;
        int icon;
    } kAlignments[] = {
        { "actionAlignLeft", "Align left", Qt::AlignLeft, 0 },
        { "actionAlignCenter", "Align center", Qt::AlignHCenter, 1 },
        { "actionAlignRight", "Align right", Qt::AlignRight, 2 },
    };
    for (const auto &a : kAlignments) {
        QAction *action = addCommand(QString::fromLatin1(a.name), QString::fromLatin1(a.text), true);
        action->setIcon(LinesIcon(a.icon));
        alignments_->addAction(action);
        // Copied out of the loop element so the lambda holds the value; kAlignments is a local
        // array that is gone once this function returns.
        const Qt::Alignment alignment = a.alignment;
        connect(action, &QAction::triggered, this, [this, alignment] { emit alignmentChosen(alignment); });
    }
}

void CRichEditToolbar::addIndentCommands()
{
    // Indent and outdent are one-shot commands and so not checkable; the bullet button is, so it
    // can show whether the caret is in a bulleted list.
    QAction *indent = addCommand(QStringLiteral("actionIndent"), QStringLiteral("Indent"), false);
    indent->setIcon(LinesIcon(3));
    connect(indent, &QAction::triggered, this, &CRichEditToolbar::indentClicked);
    QAction *outdent = addCommand(QStringLiteral("actionOutdent"), QStringLiteral("Outdent"), false);
    outdent->setIcon(LinesIcon(4));
    connect(outdent, &QAction::triggered, this, &CRichEditToolbar::outdentClicked);
    QAction *bullet = addCommand(QStringLiteral("actionBullet"), QStringLiteral("Bullet"), true);
    bullet->setIcon(LinesIcon(5));
    connect(bullet, &QAction::triggered, this, &CRichEditToolbar::bulletClicked);
}

void CRichEditToolbar::addColourButton()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("colourMenu"));
    QAction *automatic = menu->addAction(QStringLiteral("Automatic"));
    automatic->setObjectName(QStringLiteral("actionColourAutomatic"));
    // An invalid QColor is how "Automatic" is reported.
    connect(automatic, &QAction::triggered, this, [this] { emit colourChosen(QColor()); });
    menu->addSeparator();
    for (const NamedColour &c : kColours) {
        // fromRgb ignores the alpha byte, so 0x000000 gives opaque black rather than a transparent
        // colour.
        const QColor colour = QColor::fromRgb(c.rgb);
        QAction *swatch = menu->addAction(SwatchIcon(colour), QString::fromLatin1(c.name));
        // The object name is "actionColour" plus the label, e.g. "actionColourRed".
        swatch->setObjectName(QStringLiteral("actionColour") + QString::fromLatin1(c.name));
        connect(swatch, &QAction::triggered, this, [this, colour] { emit colourChosen(colour); });
    }
    menu->addSeparator();
    QAction *more = menu->addAction(QStringLiteral("More Colours..."));
    more->setObjectName(QStringLiteral("actionMoreColours"));
    connect(more, &QAction::triggered, this, &CRichEditToolbar::moreColoursClicked);

    colourButton_ = new QToolButton(this);
    colourButton_->setObjectName(QStringLiteral("colorButton"));
    colourButton_->setText(QStringLiteral("Color"));
    colourButton_->setToolTip(QStringLiteral("Color"));
    colourButton_->setIcon(GlyphIcon(QStringLiteral("A"), true, false, false));
    colourButton_->setMenu(menu);
    // InstantPopup opens the menu on any click; the button itself emits no colour.
    colourButton_->setPopupMode(QToolButton::InstantPopup);
    addWidget(colourButton_);
}

// Adds a text action to the toolbar; its object name is the key that action() later looks it up
// by.
QAction *CRichEditToolbar::addCommand(const QString &name, const QString &text, bool checkable)
{
    QAction *action = addAction(text);
    action->setObjectName(name);
    action->setToolTip(text);
    action->setCheckable(checkable);
    return action;
}

QAction *CRichEditToolbar::action(const QString &objectName) const
{
    // findChild searches all descendants, so the colour menu's actions are found too; an unknown
    // name gives null.
    return findChild<QAction *>(objectName);
}

// Fills the controls from a format without reporting it back as a choice; called on every caret or
// format change by the owner.
void CRichEditToolbar::ShowFormat(const RichCharFormat &format, Qt::Alignment alignment, bool bullet)
{
    {
        // Blocks the combo box's signals only for this scope, so rewriting its edit text is not
        // seen as the user's input.
        const QSignalBlocker block(fontNames_);
        fontNames_->setEditText(format.faceName);
    }
    {
        const QSignalBlocker block(fontSizes_);
        // 'g' with 4 digits shows 12 as "12" and 10.5 as "10.5"; a pointSize of 0 shows "0".
        fontSizes_->setEditText(QString::number(format.pointSize, 'g', 4));
    }
    // setChecked does not emit triggered, so updating the buttons here never calls back into the
    // editor.
    action(QStringLiteral("actionBold"))->setChecked(format.bold);
    action(QStringLiteral("actionItalic"))->setChecked(format.italic);
    action(QStringLiteral("actionUnderline"))->setChecked(format.underline != QTextCharFormat::NoUnderline);
    // Centre wins whenever its bit is set; right needs right without left; anything else,
    // including justified or no horizontal flag at all, checks left.
    const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
    const char *name = (h & Qt::AlignHCenter)            ? "actionAlignCenter"
        : ((h & Qt::AlignRight) && !(h & Qt::AlignLeft)) ? "actionAlignRight"
                                                         : "actionAlignLeft";
    action(QString::fromLatin1(name))->setChecked(true);
    action(QStringLiteral("actionBullet"))->setChecked(bullet);
}

} // namespace corvane
