// The window's controls: the command column, the identity fields, the photo
// box, the note editor and the row below it.
#include "patients/COverView.h"

#include "patients/EntryPickers.h"
#include "patients/OverViewCommands.h"
#include "patients/OverViewNames.h"
#include "patients/PatientScreenLinks.h"
#include "patients/PatientScreenServices.h"
#include "patients/PatientStore.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/ScreenFit.h"
#include "richtext/CRichEditCtrl.h"
#include "richtext/CRulerRichEditCtrl.h"
#include "richtext/RtfImages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

namespace corvane {

namespace {
// This colour fills the window's Window role in buildWindow. Children that fill their background
// from the inherited palette, such as the command column, show it too.
const QColor kBackground(211, 231, 251);

// The label of a labelled control, and the control's object name.
QLabel *labelOf(const LabelledControl &c, QWidget *parent)
{
    // The text is read as Latin-1. The label is owned by parent until a layout places it.
    return new QLabel(QString::fromLatin1(c.label), parent);
}
QString objectNameOf(const LabelledControl &c)
{
    return QString::fromLatin1(c.control);
}

// The radio buttons in the order the box shows them.
const NoteType kRadioOrder[] = {
    NoteType::SoapNote,
    NoteType::ProgressReport,
    NoteType::MentalStatusExam,
    NoteType::DsmDiagnosis,
    NoteType::Medications,
    NoteType::Allergies,
    NoteType::LabReports,
    NoteType::CustomReport,
    NoteType::WriteReferral,
    NoteType::Scratchpad,
};

// The button shows no text, only a 16-by-16 square filled with the command's red, green and blue.
// Its accessible name carries the label. The disabled rule greys the fill and the border, so an
// unavailable command is marked by the square as well as by its label.
QToolButton *tintedButton(const OverViewCommand &c, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(c.objectName));
    button->setFixedSize(16, 16);
    button->setToolTip(QString::fromLatin1(c.toolTip));
    button->setAccessibleName(QString::fromLatin1(c.label));
    button->setStyleSheet(QStringLiteral("QToolButton { background-color: rgb(%1, %2, %3); "
                                         "border: 1px solid rgb(90, 90, 90); border-radius: 2px; }"
                                         "QToolButton:disabled { background-color: rgb(200, 200, 200); "
                                         "border-color: rgb(160, 160, 160); }"
                                         "QToolButton:pressed { border: 2px solid black; }")
                              .arg(c.red)
                              .arg(c.green)
                              .arg(c.blue));
    return button;
}

} // namespace

// Scales down each picture in the box's document that exceeds the visible area, keeping its aspect
// ratio; pictures that fit are never enlarged. The room is the contents rectangle less the
// document margin on both sides and 2 more pixels. For example, a 120-by-120 contents rectangle
// with a margin of 4 gives 120 - 8 - 2 = 110 pixels each way.
void FitPicturesInto(QTextEdit *box)
{
    QTextDocument *doc = box->document();
    const qreal margin = doc->documentMargin();
    const QSizeF room(box->contentsRect().width() - 2 * margin - 2, box->contentsRect().height() - 2 * margin - 2);
    // A box not yet laid out has no room. Scaling to it would collapse every picture, so it is
    // left alone.
    if (room.width() <= 0 || room.height() <= 0)
        return;
    // Changes are gathered during the walk and applied afterwards. Setting formats while iterating
    // would alter the very blocks and fragments being walked.
    struct Change {
        int position;
        int length;
        QTextImageFormat format;
    };
    QList<Change> changes;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            QSizeF size(format.width(), format.height());
            // An image with no width or height set is drawn at its natural size. The missing side
            // is derived from the image data, so the fit test uses what is actually drawn. With
            // only height 200 set and a 400-by-100 image, the width becomes 200 * 400 / 100 = 800.
            if (size.width() <= 0 || size.height() <= 0) {
                const QImage image = RtfImageOf(*doc, format.name());
                // An image the document cannot resolve has no known size and is skipped.
                if (image.isNull())
                    continue;
                // qMax(1, ...) below keeps a zero-sized image side from dividing by zero.
                if (size.width() <= 0 && size.height() <= 0)
                    size = QSizeF(image.size());
                else if (size.width() <= 0)
                    size.setWidth(size.height() * image.width() / qMax(1, image.height()));
                else
                    size.setHeight(size.width() * image.height() / qMax(1, image.width()));
            }
            // A derived size can still be empty, for instance when the image has a zero side. Such
            // a picture, and any that fits both ways, keeps its format.
            if (size.isEmpty() || (size.width() <= room.width() && size.height() <= room.height()))
                continue;
            // A 300-by-150 picture fitted into 110 by 110 becomes 110 by 55.
            const QSizeF scaled = size.scaled(room, Qt::KeepAspectRatio);
            format.setWidth(scaled.width());
            format.setHeight(scaled.height());
            // The fragment's span is recorded so the cursor below selects exactly that picture's
            // character. The format keeps the image name and carries only the new size.
            changes.append({ fragment.position(), fragment.length(), format });
        }
    }
    for (const Change &c : changes) {
        QTextCursor cursor(doc);
        cursor.setPosition(c.position);
        cursor.setPosition(c.position + c.length, QTextCursor::KeepAnchor);
        // The whole character format of the selection is replaced by the image format built above.
        cursor.setCharFormat(c.format);
    }
}

namespace {

// A click on a command's label is a click on its button: the 16-pixel
// square alone is a small target.
class LabelClicksButton : public QObject {
public:
    // The filter is parented to the label, so it is deleted with it. button_ is a QPointer and
    // reads as null if the button goes first.
    LabelClicksButton(QLabel *label, QToolButton *button)
        : QObject(label)
        , button_(button)
    {
        label->installEventFilter(this);
        label->setCursor(Qt::PointingHandCursor);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // This acts only on a left-button release that lands inside the label, so a press dragged
        // off the label does nothing. A disabled button ignores the label too. Returning true
        // keeps the label from also handling the release.
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
            && button_ && button_->isEnabled()
            && static_cast<QWidget *>(watched)->rect().contains(
                static_cast<QMouseEvent *>(event)->position().toPoint())) {
            button_->click();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QToolButton> button_;
};

// A button with its label beside it.
QWidget *commandRow(QToolButton *button, const OverViewCommand &c, QWidget *parent)
{
    // The label's object name is the command's object name plus "Label". The label takes stretch
    // 1, so the row's spare width goes to the text and not to the fixed square.
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *label = new QLabel(QString::fromLatin1(c.label), row);
    label->setObjectName(QString::fromLatin1(c.objectName) + QStringLiteral("Label"));
    label->setToolTip(button->toolTip());
    new LabelClicksButton(label, button);
    layout->addWidget(button);
    layout->addWidget(label, 1);
    return row;
}
} // namespace

void COverView::buildWindow()
{
    setObjectName(QStringLiteral("COverView"));
    setWindowTitle(QStringLiteral("Patient Record"));
    setFont(InterfaceFont());
    // The palette set on the window passes to every child that does not set its own. That is how
    // the disabled WindowText grey below reaches the command labels.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    // Labels of commands that are not available grey out with their buttons.
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    setPalette(pal);
    setAutoFillBackground(true);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    // The command column scrolls where the screen is too short for it, so
    // the window can shrink to a small screen; the note editor takes the
    // room that is left.
    auto *commands = new QScrollArea(this);
    commands->setObjectName(QStringLiteral("commandColumnArea"));
    commands->setFrameShape(QFrame::NoFrame);
    commands->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    commands->setWidgetResizable(true);
    QWidget *column = buildCommandColumn();
    commands->setWidget(column);
    // The fixed width adds the vertical scroll bar's width to the column's hint. When the bar
    // appears it then takes that reserved space and does not cover the commands; horizontal
    // scrolling is off.
    commands->setFixedWidth(column->sizeHint().width() + commands->verticalScrollBar()->sizeHint().width());
    // The minimum of 120 lets the window get much shorter than the column; the scroll area then
    // scrolls.
    commands->setMinimumHeight(120);
    outer->addWidget(commands);

    auto *right = new QVBoxLayout;
    right->setObjectName(QStringLiteral("noteColumn"));
    right->addWidget(buildFieldsArea());
    checkSpelling_ = new QCheckBox(QStringLiteral("Check Spelling"), this);
    checkSpelling_->setObjectName(QStringLiteral("checkSpellingBox"));
    spellingStatus_ = new QLabel(this);
    spellingStatus_->setObjectName(QStringLiteral("spellingStatus"));
    auto *spellingRow = new QHBoxLayout;
    spellingRow->addWidget(checkSpelling_);
    // The status label takes the row's spare width beside the check box.
    spellingRow->addWidget(spellingStatus_, 1);
    right->addLayout(spellingRow);
    editor_ = new CRulerRichEditCtrl(this);
    editor_->setObjectName(QStringLiteral("noteEditor"));
    editor_->GetRichEditCtrl().setObjectName(QStringLiteral("noteEdit"));
    // The personal dictionary goes beside the editor where the screen is too
    // short to show it below (see SpellingScreen::ShowPersonalDictionary).
    auto *editorRow = new QHBoxLayout;
    editorRow->setObjectName(QStringLiteral("noteEditorRow"));
    editorRow->addWidget(editor_, 1);
    // The editor stretches within its row, and the row stretches within the column, so the editor
    // gets all the height the fields and the bottom row leave.
    right->addLayout(editorRow, 1);
    right->addWidget(buildBottomRow());
    // The personal dictionary lies below the window's normal bottom edge and
    // is shown by the spelling check.
    dictionaryArea_ = new QGroupBox(QStringLiteral(" Personal Dictionary "), this);
    dictionaryArea_->setObjectName(QStringLiteral("personalDictionaryArea"));
    dictionaryArea_->setVisible(false);
    right->addWidget(dictionaryArea_);
    outer->addLayout(right, 1);

    resize(1180, 840);
}

// Makes one group box per name in OverViewGroups, in that order. Each box holds the commands whose
// group string equals that name. Commands with a null group are skipped here and placed under the
// photo box instead. A command whose group matches no listed name appears nowhere in the column.
QWidget *COverView::buildCommandColumn()
{
    auto *column = new QWidget(this);
    column->setObjectName(QStringLiteral("commandColumn"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (const char *group : OverViewGroups()) {
        auto *box = new QGroupBox(QString::fromLatin1(group), column);
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(6, 2, 6, 2);
        boxLayout->setSpacing(0);
        for (const OverViewCommand &c : OverViewCommands()) {
            if (!c.group || qstrcmp(c.group, group) != 0)
                continue;
            QToolButton *button = tintedButton(c, box);
            const OverViewAction action = c.action;
            // The action is captured by value. Using this as the context ends the connection when
            // the window is destroyed.
            connect(button, &QToolButton::clicked, this, [this, action] { runAction(action); });
            boxLayout->addWidget(commandRow(button, c, box));
        }
        // The note-type radio buttons go under the commands of the group named exactly "Progress
        // Report". If no group has that name, noteTypes_ is never created.
        if (qstrcmp(group, "Progress Report") == 0) {
            noteTypes_ = new QButtonGroup(this);
            auto *grid = new QGridLayout;
            grid->setHorizontalSpacing(6);
            grid->setVerticalSpacing(0);
            int i = 0;
            for (NoteType type : kRadioOrder) {
                auto *radio = new QRadioButton(QString::fromLatin1(FindNoteType(int(type))->caption), box);
                radio->setObjectName(QStringLiteral("noteType%1").arg(int(type)));
                // The button id is the NoteType value, so idClicked can turn it back with
                // NoteType(id).
                noteTypes_->addButton(radio, int(type));
                // The grid fills column by column, five rows each, so the ten types form two
                // columns. Allergies, at i = 5, lands in row 0, column 1.
                grid->addWidget(radio, i % 5, i / 5);
                ++i;
            }
            boxLayout->addLayout(grid);
            connect(noteTypes_, &QButtonGroup::idClicked, this, [this](int id) { SwitchNoteType(NoteType(id)); });
        }
        layout->addWidget(box);
    }
    // The stretch keeps the group boxes packed at the top when the column is taller than they are.
    layout->addStretch(1);
    column->setMinimumWidth(250);
    column->setAutoFillBackground(true);
    return column;
}

QWidget *COverView::buildFieldsArea()
{
    auto *area = new QWidget(this);
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // The fields must exist before placeIdentityFields puts fields_ entries into the grid.
    createIdentityFields(area);
    placeIdentityFields(grid, area);
    addChartEntryRow(grid, area);
    addPhotoBox(grid, area);
    // Labels sit in even columns and fields in odd ones. Only the field columns 1, 3 and 5
    // stretch, so the labels keep their natural width. The photo column (7) and its hint (8) do
    // not grow.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);
    return area;
}

void COverView::createIdentityFields(QWidget *area)
{
    // This check ties the table's length to FieldCount, so fields_[i] and kOverViewFields[i]
    // always name the same field.
    static_assert(std::size(kOverViewFields) == FieldCount, "one labelled field per identity field");
    for (int i = 0; i < FieldCount; ++i) {
        fields_[i] = new QLineEdit(area);
        fields_[i]->setObjectName(objectNameOf(kOverViewFields[i]));
    }
    const QFont nameFont = CreateClearTypeFont(120, QStringLiteral("Trebuchet MS"));
    fields_[FirstName]->setFont(nameFont);
    fields_[LastName]->setFont(nameFont);
    // Each field is as wide as what it usually holds, whatever else the form
    // shows; a name longer than its field is read whole in the tooltip.
    for (const auto &[field, sample] : {
             std::pair { FirstName, "Christopher" },
             std::pair { LastName, "Worthington" },
             std::pair { Telephone, "(555) 555-5555 x123" },
             std::pair { Dob, "September 30, 1975" },
             std::pair { Occupation, "Elementary school teacher" },
             std::pair { Ssn, "000-00-0000" },
             std::pair { Insurance1, "BCBS XYZ123456789-01" },
             std::pair { Insurance2, "BCBS XYZ123456789-01" },
             std::pair { Contact, "(555) 555-5555 x123" },
             std::pair { Email, "firstname.lastname@example.com" },
             std::pair { Date, "Wednesday, September 30, 2026" },
             std::pair { Time, "12:00:00 PM" },
         })
        MakeRoomFor(fields_[field], QString::fromLatin1(sample));
    for (Field name : { FirstName, LastName }) {
        QLineEdit *field = fields_[name];
        // The tooltip follows the text. The field itself is the connection's context, so the
        // connection ends with the field.
        connect(field, &QLineEdit::textChanged, field, [field](const QString &text) { field->setToolTip(text); });
    }
}

// The identity fields in their rows, with the record's ID.
void COverView::placeIdentityFields(QGridLayout *grid, QWidget *area)
{
    // The label goes right-aligned in the given column and the field in the next one, spanning
    // span columns. Address spans 3, covering columns 1 to 3, so the Telephone pair starts at
    // column 4 and lines up with ID and SSN.
    auto place = [&](Field f, int row, int column, int span = 1) {
        grid->addWidget(labelOf(kOverViewFields[f], area), row, column, Qt::AlignRight);
        grid->addWidget(fields_[f], row, column + 1, 1, span);
    };
    place(FirstName, 0, 0);
    place(LastName, 0, 2);
    auto *idCaption = new QLabel(QStringLiteral(" ID:"), area);
    grid->addWidget(idCaption, 0, 4, Qt::AlignRight);
    // The record's ID is a label, not a line edit, so it cannot be typed into. The white palette
    // with autofill gives it the same white ground as the fields.
    idLabel_ = new QLabel(area);
    idLabel_->setObjectName(QStringLiteral("idLabel"));
    idLabel_->setAlignment(Qt::AlignCenter);
    idLabel_->setFrameShape(QFrame::StyledPanel);
    idLabel_->setAutoFillBackground(true);
    QPalette white = idLabel_->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    idLabel_->setPalette(white);
    grid->addWidget(idLabel_, 0, 5);

    place(Address, 1, 0, 3);
    place(Telephone, 1, 4);
    place(Dob, 2, 0);
    place(Occupation, 2, 2);
    place(Ssn, 2, 4);
    place(Insurance1, 3, 0);
    place(Insurance2, 3, 2);
    place(Contact, 3, 4);
    place(Email, 4, 0);
    place(Date, 4, 2);
    place(Time, 4, 4);
}

// The chart-entry list below the identity fields, wide enough for a whole
// entry: the longest date and the visit time.
void COverView::addChartEntryRow(QGridLayout *grid, QWidget *area)
{
    // The label spans columns 0 and 1, and the list spans columns 2 to 5 of row 5.
    grid->addWidget(labelOf(kOverViewChartEntryList, area), 5, 0, 1, 2, Qt::AlignRight);
    chartList_ = new QComboBox(area);
    chartList_->setObjectName(objectNameOf(kOverViewChartEntryList));
    chartList_->setFont(CreateClearTypeFont(90, QStringLiteral("Courier New")));
    // The width comes from a character count, not from the items. The list therefore keeps its
    // size as entries are loaded. That count is the length of the text for the sample long date
    // and time, plus one.
    chartList_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    chartList_->setMinimumContentsLength(
        int(ChartEntryText(QStringLiteral("Wednesday, September 30, 2026"), QStringLiteral("12:00:00 PM")).size()) + 1);
    grid->addWidget(chartList_, 5, 2, 1, 4);

    grid->addWidget(labelOf(kOverViewTodayPicker, area), 6, 4, Qt::AlignRight);
    // The picker starts at the current date from Clock and sits in row 6, columns 4 and 5.
    today_ = NewEntryDatePicker(Clock::instance().now().date(), area);
    today_->setObjectName(objectNameOf(kOverViewTodayPicker));
    grid->addWidget(today_, 6, 5);
    // activated is emitted only when the user picks an item, not on setCurrentIndex. Filling or
    // setting the list from code does not call ChooseChartEntry.
    connect(chartList_, &QComboBox::activated, this, &COverView::ChooseChartEntry);
}

// The photo box with its hint and buttons, right of the fields.
void COverView::addPhotoBox(QGridLayout *grid, QWidget *area)
{
    auto *photo = new QVBoxLayout;
    photoBox_ = new CRichEditCtrl(area);
    photoBox_->setObjectName(QStringLiteral("photoBox"));
    photoBox_->setFixedSize(120, 120);
    photoBox_->SetStandardContextMenu(false);
    // A picture is scaled down to the box, keeping its aspect, rather than
    // cut behind scroll bars.
    photoBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    photoBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A pasted picture too, once the paste is done (the box's signal: a
    // photo shown replaces its document).
    connect(
        photoBox_, &QTextEdit::textChanged, photoBox_, [box = photoBox_] { FitPicturesInto(box); },
        Qt::QueuedConnection);
    photo->addWidget(photoBox_);
    auto *photoRow = new QHBoxLayout;
    // Only commands without a group go here; this mirrors the skip in buildCommandColumn.
    for (const OverViewCommand &c : OverViewCommands()) {
        if (c.group)
            continue;
        QToolButton *button = tintedButton(c, area);
        const OverViewAction action = c.action;
        connect(button, &QToolButton::clicked, this, [this, action] { runAction(action); });
        photoRow->addWidget(commandRow(button, c, area));
    }
    photo->addLayout(photoRow);
    // The photo column spans rows 0 to 6 in column 7 and is top-aligned, so it does not stretch
    // with the rows.
    grid->addLayout(photo, 0, 7, 7, 1, Qt::AlignTop);
    photoHint_ = new QLabel(QStringLiteral("<- Copy photo here"), area);
    photoHint_->setObjectName(QStringLiteral("photoHint"));
    // Hiding the hint once a photo is added must not re-flow the form.
    QSizePolicy hintPolicy = photoHint_->sizePolicy();
    // Keeping the hint's size when hidden holds its column width steady.
    hintPolicy.setRetainSizeWhenHidden(true);
    photoHint_->setSizePolicy(hintPolicy);
    grid->addWidget(photoHint_, 2, 8, Qt::AlignLeft);
}

QWidget *COverView::buildBottomRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    showDictionary_ = new QCheckBox(QStringLiteral("Show Personal Dictionary"), row);
    showDictionary_->setObjectName(QStringLiteral("showDictionaryBox"));
    layout->addWidget(showDictionary_);
    layout->addStretch(1);
    layout->addWidget(labelOf(kOverViewMarginList, row));
    marginList_ = new QComboBox(row);
    marginList_->setObjectName(objectNameOf(kOverViewMarginList));
    marginList_->addItems(BottomMarginChoices());
    marginList_->setCurrentIndex(kDefaultBottomMarginPosition);
    // The default is set before the signal is connected, so setCurrentIndex above calls no
    // handler. The margin is therefore pushed to screens_ here directly.
    screens_.setBottomMargin(BottomMarginAt(kDefaultBottomMarginPosition));
    connect(marginList_, &QComboBox::currentIndexChanged, this, [this](int position) {
        // The index is -1 when the list is emptied, and that case is ignored.
        if (position >= 0)
            screens_.setBottomMargin(BottomMarginAt(position));
    });
    layout->addWidget(marginList_);
    struct ButtonRow {
        const char *text;
        const char *objectName;
    };
    const ButtonRow buttons[] = { { "Print / Fax", "printButton" }, { "Print Preview", "printPreviewButton" },
        { "Help", "helpButton" }, { "Email Note", "emailNoteButton" } };
    for (const ButtonRow &b : buttons) {
        auto *button = new QPushButton(QString::fromLatin1(b.text), row);
        button->setObjectName(QString::fromLatin1(b.objectName));
        layout->addWidget(button);
    }
    // The Help button is found among the row's children by its object name, as set in the loop
    // above.
    connect(
        row->findChild<QPushButton *>(QStringLiteral("helpButton")), &QPushButton::clicked, this, &COverView::ShowHelp);
    return row;
}

QToolButton *COverView::commandButton(const char *objectName) const
{
    // Searches every descendant of the window by object name. It returns null if no tool button
    // has that name.
    return findChild<QToolButton *>(QString::fromLatin1(objectName));
}

} // namespace corvane
