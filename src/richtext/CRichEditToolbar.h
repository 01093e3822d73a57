#pragma once

#include <QColor>
#include <QToolBar>

class QActionGroup;
class QComboBox;
class QMenu;
class QToolButton;

namespace corvane {

struct RichCharFormat;

// The note editor's formatting toolbar: font name and size lists, "Bold",
// "Italic", "Underline", the three alignments, "Indent", "Outdent", "Bullet"
// and "Color" (a menu with "Automatic", sixteen colours and
// "More Colours..."). It only reports what the user chose; the editor acts.
class CRichEditToolbar : public QToolBar {
    Q_OBJECT
public:
    explicit CRichEditToolbar(QWidget *parent = nullptr);

    QComboBox *fontNameList() const { return fontNames_; }
    QComboBox *fontSizeList() const { return fontSizes_; }
    QAction *action(const QString &objectName) const;

    // Shows the format at the caret.
    void ShowFormat(const RichCharFormat &format, Qt::Alignment alignment, bool bullet);

signals:
    void fontNameChosen(const QString &face);
    void fontSizeChosen(double points);
    void boldClicked();
    void italicClicked();
    void underlineClicked();
    void alignmentChosen(Qt::Alignment alignment);
    void indentClicked();
    void outdentClicked();
    void bulletClicked();
    // An invalid colour stands for "Automatic".
    void colourChosen(const QColor &colour);
    void moreColoursClicked();

private:
    // The toolbar's parts, left to right.
    void addFontLists();
    void addStyleCommands();
    void addAlignments();
    void addIndentCommands();
    void addColourButton();
    QAction *addCommand(const QString &name, const QString &text, bool checkable);

    QComboBox *fontNames_ = nullptr;
    QComboBox *fontSizes_ = nullptr;
    QActionGroup *alignments_ = nullptr;
    QToolButton *colourButton_ = nullptr;
};

} // namespace corvane
