#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QWidget;

namespace corvane {

class CRichEditCtrl;
class SpellingSession;

// The controls of the patient record screen the spelling check works on.
struct SpellingScreenParts {
    QWidget *window = nullptr; // grows to show the personal dictionary
    CRichEditCtrl *editor = nullptr; // the note editor
    QCheckBox *checkSpelling = nullptr;
    QLabel *status = nullptr; // the status line above the editor
    QCheckBox *showDictionary = nullptr;
    QGroupBox *dictionaryArea = nullptr; // " Personal Dictionary ", filled here
};

// The spelling check of the patient record screen: marks unknown words of
// the note, offers suggestions for a selected word on a right click, and
// keeps the personal dictionary area (list, word field, add button).
//
// Marks and their removal are formatting, not typing: they do not count as
// unsaved changes of the note. Replacing a word by a suggestion does.
class SpellingScreen : public QObject {
    Q_OBJECT
public:
    SpellingScreen(const SpellingScreenParts &parts, SpellingSession &session, QObject *parent);

    // Loads the engine and the dictionaries of the data folder and fills
    // the personal list; run when the screen opens. Without a working
    // engine the two check boxes stay disabled.
    void PrepareSpelling();
    // Prepares the check unless that was done; returns ready(). The screen
    // prepares it once it has been drawn, so that it opens at once; a use
    // of the check before that prepares it first.
    bool EnsurePrepared();
    bool ready() const { return ready_; }
    bool prepared() const { return prepared_; }

    // "Check Spelling" clicked: checked marks unknown words, cleared
    // removes every underline and colour of the note.
    void CheckSpelling(bool checked);
    // The right mouse button over a selection: suggestions for it.
    void ShowSpellingMenu(const QPoint &globalPosition);
    // The Menu key or Shift+F10 in the editor: the same for the selection,
    // or for the word the caret is in, beside the caret.
    void ShowSpellingMenuAtCaret();
    void ChooseSuggestion(const QString &suggestion);
    // "Add to Dictionary" of the suggestion menu.
    void AddSelectionToDictionary();
    // "Add Word to Dictionary" of the personal dictionary area.
    void AddTypedWord();
    void LoadPersonalList();
    // A word chosen in the personal list: the delete menu for it.
    void ShowDeleteMenu(const QString &word, const QPoint &globalPosition);
    void DeletePersonalWord(const QString &word);
    void ShowPersonalDictionary(bool show);

    QMenu *suggestionMenu() const { return suggestionMenu_; }
    QMenu *deleteMenu() const { return deleteMenu_; }
    QListWidget *personalList() const { return personalList_; }
    QLineEdit *wordField() const { return wordField_; }
    QPushButton *addWordButton() const { return addWordButton_; }

    static constexpr int kMaxSuggestions = 20;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDictionaryArea();
    void placeDictionaryArea(bool besideEditor);
    void AddToPersonalDictionary(const QString &word);
    void setStatus(const QString &text);
    void personalSelectionChanged();

    SpellingScreenParts parts_;
    SpellingSession &session_;
    QMenu *suggestionMenu_ = nullptr;
    QMenu *deleteMenu_ = nullptr;
    QListWidget *personalList_ = nullptr;
    QLineEdit *wordField_ = nullptr;
    QPushButton *addWordButton_ = nullptr;
    QBoxLayout *areaLayout_ = nullptr;
    int cutHeight_ = 0;
    bool grown_ = false; // the window grew to show the area below the editor
    bool ready_ = false;
    bool prepared_ = false;
};

} // namespace corvane
