/*
 * Adds spell checking to a note editor and keeps a personal dictionary list, working on the
 * widgets handed in SpellingScreenParts and on a SpellingSession that talks to the engine.
 * Preparation runs once, on first use through EnsurePrepared, and the two check boxes stay
 * disabled until it succeeds. The check marks misspelled ranges in red dotted underline. A right
 * click on a selection, or the Menu key, looks the word up and offers suggestions in a popup, and
 * choosing one replaces the selection. Personal words are added through the engine and deleted by
 * rewriting the file; either way the list is then reloaded from the file.
 */
#include "patients/SpellingScreen.h"

#include "platform/DataFolder.h"
#include "platform/Messages.h"
#include "platform/ScreenFit.h"
#include "platform/spelling/PersonalDictionaryFile.h"
#include "platform/spelling/SpellingSession.h"
#include "platform/spelling/SpellingText.h"
#include "richtext/CRichEditCtrl.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace corvane {

namespace {
const char *const kMainDictionaryName = "EDXDIC.DIC";
const char *const kPersonalDictionaryName = "EDXMYAUX1DIC.TXT";
// A faulty engine that never stops suggesting must not hang the screen.
constexpr int kMostSuggestionsRead = 1000;

// The personal list keeps its words in alphabetical order, letter case
// aside.
class PersonalWordItem : public QListWidgetItem {
public:
    explicit PersonalWordItem(const QString &word)
        : QListWidgetItem(word)
    {
    }
    // Words are ordered ignoring case, and only words equal apart from case fall back to
    // case-sensitive order: "apple" comes before "Zeta", and "Apple" before "apple".
    bool operator<(const QListWidgetItem &other) const override
    {
        const int c = text().compare(other.text(), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : text() < other.text();
    }
};

// Only colour and underline are set, so merging this format leaves font, size and weight alone.
QTextCharFormat MarkFormat()
{
    QTextCharFormat f;
    f.setForeground(QColor(255, 0, 0));
    f.setUnderlineStyle(QTextCharFormat::DotLine);
    return f;
}

QTextCharFormat PlainFormat()
{
    QTextCharFormat f;
    f.setForeground(QColor(0, 0, 0));
    f.setUnderlineStyle(QTextCharFormat::NoUnderline);
    return f;
}
} // namespace

SpellingScreen::SpellingScreen(const SpellingScreenParts &parts, SpellingSession &session, QObject *parent)
    : QObject(parent)
    , parts_(parts)
    , session_(session)
{
    setObjectName(QStringLiteral("spellingScreen"));
    // Both menus belong to the window and are reused: each showing clears and refills them.
    suggestionMenu_ = new QMenu(parts_.window);
    suggestionMenu_->setObjectName(QStringLiteral("suggestionMenu"));
    deleteMenu_ = new QMenu(parts_.window);
    deleteMenu_->setObjectName(QStringLiteral("deleteMenu"));
    buildDictionaryArea();

    // Disabled until PrepareSpelling finds the engine ready.
    parts_.checkSpelling->setEnabled(false);
    parts_.showDictionary->setEnabled(false);
    connect(parts_.checkSpelling, &QCheckBox::clicked, this, &SpellingScreen::CheckSpelling);
    connect(parts_.showDictionary, &QCheckBox::toggled, this, &SpellingScreen::ShowPersonalDictionary);
    // The editor gets key presses; context-menu events may come to the editor or to its viewport,
    // so both are filtered.
    parts_.editor->installEventFilter(this);
    parts_.editor->viewport()->installEventFilter(this);
}

void SpellingScreen::buildDictionaryArea()
{
    QGroupBox *area = parts_.dictionaryArea;
    auto *layout = new QHBoxLayout(area);
    areaLayout_ = layout;
    personalList_ = new QListWidget(area);
    personalList_->setObjectName(QStringLiteral("personalWordList"));
    personalList_->setAccessibleName(QStringLiteral("Personal dictionary words"));
    personalList_->setSortingEnabled(true);
    // The same 110-pixel height that placeDictionaryArea restores when the area lies below the
    // editor.
    personalList_->setFixedHeight(110);
    layout->addWidget(personalList_, 1);
    auto *side = new QVBoxLayout;
    wordField_ = new QLineEdit(area);
    wordField_->setObjectName(QStringLiteral("personalWordEdit"));
    wordField_->setAccessibleName(QStringLiteral("Word to add to the personal dictionary"));
    side->addWidget(wordField_);
    addWordButton_ = new QPushButton(QStringLiteral("Add Word to Dictionary"), area);
    addWordButton_->setObjectName(QStringLiteral("addWordButton"));
    side->addWidget(addWordButton_);
    side->addStretch(1);
    layout->addLayout(side, 1);

    connect(addWordButton_, &QPushButton::clicked, this, &SpellingScreen::AddTypedWord);
    connect(wordField_, &QLineEdit::returnPressed, this, &SpellingScreen::AddTypedWord);
    connect(personalList_, &QListWidget::itemSelectionChanged, this, &SpellingScreen::personalSelectionChanged);
}

void SpellingScreen::setStatus(const QString &text)
{
    parts_.status->setText(text);
}

// ---- opening -------------------------------------------------------------

bool SpellingScreen::EnsurePrepared()
{
    // PrepareSpelling sets prepared_ at once, so a failed preparation is not tried again; later
    // calls return the stored ready_.
    if (!prepared_)
        PrepareSpelling();
    return ready_;
}

void SpellingScreen::PrepareSpelling()
{
    prepared_ = true;
    const SpellingSession::Preparation p = session_.Prepare(GetDataFilePath(QString::fromLatin1(kMainDictionaryName)),
        GetDataFilePath(QString::fromLatin1(kPersonalDictionaryName)));
    // The status line is cleared only when the entry points were found; otherwise it keeps what it
    // showed.
    if (p.entryPointsFound)
        setStatus(QString());
    for (const QString &message : p.messages)
        ShowImportantMessage(message);
    ready_ = p.ready;
    if (ready_)
        LoadPersonalList();
    parts_.checkSpelling->setEnabled(ready_);
    parts_.showDictionary->setEnabled(ready_);
}

void SpellingScreen::LoadPersonalList()
{
    QStringList words;
    const QString path = session_.personalDictionaryPath();
    // On failure the list keeps its previous words.
    if (!ReadPersonalDictionary(path, &words)) {
        ShowImportantMessage(QStringLiteral("Error in opening your personal dictionary file '%1'.").arg(path));
        return;
    }
    // Blocked so that clearing and refilling do not fire itemSelectionChanged, which would open
    // the delete menu.
    const QSignalBlocker block(personalList_);
    personalList_->clear();
    for (const QString &word : words)
        personalList_->addItem(new PersonalWordItem(word));
}

// ---- the check -------------------------------------------------------------

void SpellingScreen::CheckSpelling(bool checked)
{
    if (!EnsurePrepared())
        return;
    CRichEditCtrl &edit = *parts_.editor;
    // Unchecking the box removes the marks instead of running a check.
    if (!checked) {
        // Every underline and colour of the note goes, also those given by
        // hand; the selection and the view stay where they were.
        const QSignalBlocker block(&edit);
        QTextCursor all(edit.document());
        all.select(QTextCursor::Document);
        all.mergeCharFormat(PlainFormat());
        setStatus(QString());
        return;
    }
    setStatus(QStringLiteral(" "));
    if (edit.GetTextLength() == 0) {
        ShowImportantMessage(QStringLiteral("First enter some text into the editor."));
        return;
    }
    const int lineCount = edit.GetLineCount();
    QList<SpellingSession::Mark> marks;
    bool engineError = false;
    int offset = 0;
    // offset is the total length of the lines before, passed to CheckLine so marks come back as
    // positions in the whole text: lines of 12 and 30 characters give the third line offset 42.
    for (int i = 0; i < lineCount; ++i) {
        const QString line = edit.GetLine(i);
        marks += session_.CheckLine(line, offset, &engineError);
        offset += int(line.size());
    }
    // The error flag collects over all lines, so the message is shown once however many lines
    // failed.
    if (engineError)
        ShowImportantMessage(QStringLiteral("EDX_ERROR"));
    if (marks.isEmpty()) {
        setStatus(QStringLiteral("Spelling check complete: no errors found."));
        return;
    }
    {
        // The marks go on as one edit block, and signals are blocked while they are applied.
        const QSignalBlocker block(&edit);
        QTextCursor cursor(edit.document());
        cursor.beginEditBlock();
        const QTextCharFormat mark = MarkFormat();
        for (const SpellingSession::Mark &m : std::as_const(marks)) {
            cursor.setPosition(m.start);
            cursor.setPosition(m.end, QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(mark);
        }
        cursor.endEditBlock();
    }
    // The last marked word stays selected.
    edit.SetSel(marks.last().start, marks.last().end);
}

// ---- suggestions -----------------------------------------------------------

void SpellingScreen::ShowSpellingMenu(const QPoint &globalPosition)
{
    if (!EnsurePrepared())
        return;
    // An empty word clears the menu and returns, so nothing pops up.
    const QString text = SelectionWordForLookup(parts_.editor->GetSelText());
    suggestionMenu_->clear();
    if (text.isEmpty())
        return;
    // The word is looked up, and named in the status line, in lower case.
    const QString word = LowerCaseAnsi(text);
    switch (session_.LookUpInEngine(word)) {
    case SpellingSession::Lookup::EngineError:
        ShowImportantMessage(QStringLiteral("EDX_ERROR"));
        break;
    case SpellingSession::Lookup::Found:
        setStatus(QStringLiteral("'%1' is spelled correctly.").arg(word));
        break;
    case SpellingSession::Lookup::NotFound: {
        int count = 0;
        QString suggestion;
        // Up to kMostSuggestionsRead guesses are read, but only the first kMaxSuggestions become
        // menu entries; count keeps counting every guess read.
        while (count < kMostSuggestionsRead && session_.NextGuess(&suggestion)) {
            if (count < kMaxSuggestions) {
                QString caption = suggestion;
                // A single "&" would mark a shortcut letter; doubled, it shows as written.
                QAction *action = suggestionMenu_->addAction(caption.replace(u'&', QLatin1String("&&")));
                // Entries are named suggestion7000, suggestion7001 and so on, by position.
                action->setObjectName(QStringLiteral("suggestion%1").arg(7000 + count));
                // The suggestion as given, not the caption with doubled "&", is what gets
                // inserted.
                connect(action, &QAction::triggered, this, [this, suggestion] { ChooseSuggestion(suggestion); });
            }
            ++count;
        }
        suggestionMenu_->addSeparator();
        QAction *add = suggestionMenu_->addAction(QStringLiteral("Add to Dictionary"));
        add->setObjectName(QStringLiteral("addToDictionary"));
        connect(add, &QAction::triggered, this, &SpellingScreen::AddSelectionToDictionary);
        setStatus(count > 0 ? QStringLiteral("'%1' was misspelled: see suggestion(s) on popup menu.'").arg(word)
                            : QStringLiteral("'%1' was not found in dictionary'").arg(word));
        break;
    }
    }
    // A found word or an engine error leaves the menu empty, so only a word not found opens it.
    if (!suggestionMenu_->isEmpty())
        suggestionMenu_->popup(globalPosition);
}

void SpellingScreen::ShowSpellingMenuAtCaret()
{
    CRichEditCtrl &edit = *parts_.editor;
    QTextCursor cursor = edit.textCursor();
    // With no selection, the word under the caret is selected in the editor itself, so a chosen
    // suggestion replaces that word.
    if (!cursor.hasSelection()) {
        cursor.select(QTextCursor::WordUnderCursor);
        if (!cursor.hasSelection())
            return;
        edit.setTextCursor(cursor);
    }
    // The menu opens at the bottom-left corner of the caret, mapped to screen coordinates.
    const QRect caret = edit.cursorRect(cursor);
    ShowSpellingMenu(edit.viewport()->mapToGlobal(caret.bottomLeft()));
}

void SpellingScreen::ChooseSuggestion(const QString &suggestion)
{
    if (suggestion.isEmpty())
        return;
    CRichEditCtrl &edit = *parts_.editor;
    const QString replacement = SuggestionForSelection(suggestion, edit.GetSelText());
    // One undoable step: the mark goes and the word is replaced.
    QTextCursor cursor = edit.textCursor();
    cursor.beginEditBlock();
    QTextCharFormat format;
    // The replacement takes the first selected character's format, with colour and underline reset
    // to plain.
    if (cursor.hasSelection()) {
        cursor.mergeCharFormat(PlainFormat());
        QTextCursor first(edit.document());
        first.setPosition(cursor.selectionStart());
        // A cursor's format is that of the character before its position, so selecting one
        // character from selectionStart reads the first selected character.
        first.setPosition(cursor.selectionStart() + 1, QTextCursor::KeepAnchor);
        format = first.charFormat();
    } else {
        format = cursor.charFormat();
    }
    format.merge(PlainFormat());
    cursor.insertText(replacement, format);
    cursor.endEditBlock();
    edit.setTextCursor(cursor);
    // The word is mended: what the status line said of it is over.
    setStatus(QString());
}

// ---- the personal dictionary ---------------------------------------------

void SpellingScreen::AddSelectionToDictionary()
{
    // The raw selected text is added, not the lower-cased word that was looked up.
    const QString text = parts_.editor->GetSelText();
    if (text.isEmpty())
        return;
    ShowImportantMessage(QStringLiteral("Word being added to personal dictionary = %1").arg(text));
    AddToPersonalDictionary(text);
}

void SpellingScreen::AddTypedWord()
{
    if (!EnsurePrepared())
        return;
    const QString word = wordField_->text();
    if (word.isEmpty())
        return;
    ShowImportantMessage(QStringLiteral("Word being added to personal dictionary = %1").arg(word));
    AddToPersonalDictionary(word);
}

void SpellingScreen::AddToPersonalDictionary(const QString &word)
{
    // On success the list is read back from the file, so it shows what the engine stored.
    if (!session_.AddToEngine(word)) {
        ShowImportantMessage(QStringLiteral("Error in dictionary."));
        return;
    }
    LoadPersonalList();
}

void SpellingScreen::personalSelectionChanged()
{
    QListWidgetItem *item = personalList_->currentItem();
    // The current item may be unselected, for instance after the list was refilled; only a
    // selected word opens the menu.
    if (!item || !item->isSelected())
        return;
    // At the mouse when it is over the list, else beside the chosen word
    // (a choice made with the keyboard).
    QPoint at = QCursor::pos();
    const QPoint local = personalList_->viewport()->mapFromGlobal(at);
    if (!personalList_->viewport()->rect().contains(local))
        at = personalList_->viewport()->mapToGlobal(personalList_->visualItemRect(item).bottomLeft());
    ShowDeleteMenu(item->text(), at);
}

void SpellingScreen::ShowDeleteMenu(const QString &word, const QPoint &globalPosition)
{
    deleteMenu_->clear();
    QString caption = QStringLiteral("Delete '%1' from Personal Dictionary?").arg(word);
    QAction *action = deleteMenu_->addAction(caption.replace(u'&', QLatin1String("&&")));
    action->setObjectName(QStringLiteral("deletePersonalWord"));
    connect(action, &QAction::triggered, this, [this, word] { DeletePersonalWord(word); });
    deleteMenu_->popup(globalPosition);
}

void SpellingScreen::DeletePersonalWord(const QString &word)
{
    // Only the first exact, case-sensitive match is removed.
    const QList<QListWidgetItem *> items = personalList_->findItems(word, Qt::MatchExactly);
    if (items.isEmpty())
        return;
    {
        const QSignalBlocker block(personalList_);
        // Blocked so that the deletion does not fire a selection change and open the menu again.
        delete items.first();
    }
    QStringList words;
    for (int i = 0; i < personalList_->count(); ++i)
        words.append(personalList_->item(i)->text());
    QString error;
    // A failed rewrite leaves the old file whole; the list then shows it
    // again, the word included.
    if (!RewritePersonalDictionary(session_.personalDictionaryPath(), words, &error))
        ShowImportantMessage(error);
    // An empty lookup makes the engine read the rewritten file, so that the
    // deleted word is unknown at the next check.
    session_.LookUpInEngine(QString());
    LoadPersonalList();
}

// Where the window can grow by the area's height, the area lies below the
// editor as the screen was laid out for; on a screen too short for that
// (1280 x 720) it goes beside the editor, so the editor keeps its height.
void SpellingScreen::ShowPersonalDictionary(bool show)
{
    QWidget *window = parts_.window;
    QGroupBox *area = parts_.dictionaryArea;
    // Nothing to do when the area is already in the asked state; this keeps the window from being
    // resized twice.
    if (show == area->isVisible())
        return;
    if (!show) {
        area->setVisible(false);
        // The previous height comes back only when showing the area made the window grow.
        if (grown_ && cutHeight_ > 0)
            window->resize(window->width(), cutHeight_);
        grown_ = false;
        return;
    }
    cutHeight_ = window->height();
    placeDictionaryArea(false);
    // full is the height before showing, plus the area's hint, plus the layout spacing: 600 + 150
    // + 6 gives 756. room is the screen's available height without the window frame.
    const int spacing = window->layout() ? qMax(0, window->layout()->spacing()) : 0;
    const int full = cutHeight_ + area->sizeHint().height() + spacing;
    int room = full;
    if (const QScreen *screen = window->screen()) {
        const QMargins frame = WindowFrameMargins(window);
        room = screen->availableGeometry().height() - frame.top() - frame.bottom();
    }
    auto *beside = window->findChild<QBoxLayout *>(QStringLiteral("noteEditorRow"));
    // When full does not fit and a row beside the editor exists, the area goes there and the
    // window keeps its size.
    if (full > room && beside) {
        placeDictionaryArea(true);
        area->setVisible(true);
        grown_ = false;
        return;
    }
    area->setVisible(true);
    // The window grows to full, or to room when that is less, but never below its height before.
    window->resize(window->width(), qMax(qMin(full, room), cutHeight_));
    grown_ = true;
    // The taller window moves up where its bottom would leave the screen.
    FitWindowToScreen(window);
}

void SpellingScreen::placeDictionaryArea(bool besideEditor)
{
    QWidget *window = parts_.window;
    QGroupBox *area = parts_.dictionaryArea;
    auto *below = window->findChild<QBoxLayout *>(QStringLiteral("noteColumn"));
    auto *beside = window->findChild<QBoxLayout *>(QStringLiteral("noteEditorRow"));
    QBoxLayout *target = besideEditor ? beside : below;
    // The area is moved only when not already in the target layout; it is first taken out of both
    // candidates so it never sits in two.
    if (target && target->indexOf(area) < 0) {
        for (QBoxLayout *l : { below, beside }) {
            if (l)
                l->removeWidget(area);
        }
        target->addWidget(area);
    }
    // Beside the editor: the list over the word field and the button, as
    // tall as the editor; below it: side by side, the list a few lines high.
    areaLayout_->setDirection(besideEditor ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    if (besideEditor) {
        personalList_->setMinimumHeight(personalList_->fontMetrics().height() * 4);
        personalList_->setMaximumHeight(QWIDGETSIZE_MAX);
        // The area is as wide as the button's hint or 160, whichever is more, plus 24.
        const int width = qMax(addWordButton_->sizeHint().width(), 160) + 24;
        area->setFixedWidth(width);
    } else {
        personalList_->setFixedHeight(110);
        area->setMinimumWidth(0);
        area->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

// ---- the right mouse button in the editor ---------------------------------

bool SpellingScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The keyboard's way: the Menu key or Shift+F10 on a marked word (the
    // word the caret is in, when nothing is selected) opens the suggestions
    // beside the caret.
    if (event->type() == QEvent::KeyPress && watched == parts_.editor && ready_) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
            ShowSpellingMenuAtCaret();
            return true;
        }
    }
    // Without a selection the event passes on, so the editor's usual menu opens; EnsurePrepared
    // may prepare here, and when it fails the event also passes on.
    if (event->type() == QEvent::ContextMenu && (watched == parts_.editor || watched == parts_.editor->viewport())
        && parts_.editor->textCursor().hasSelection() && EnsurePrepared()) {
        auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        ShowSpellingMenu(menuEvent->globalPos());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace corvane
