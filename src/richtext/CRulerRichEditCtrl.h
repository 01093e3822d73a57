#pragma once

#include "richtext/CRichEditCtrl.h"

#include <QWidget>

#include <functional>

namespace corvane {

class CRichEditToolbar;

// The note editor: the rich-text control under its formatting toolbar. The
// program works on the control (GetRichEditCtrl) for content, selection and
// layout; the Do... operations are what the toolbar's commands do.
class CRulerRichEditCtrl : public QWidget {
    Q_OBJECT
public:
    // Picks a colour for "More Colours..."; an invalid colour cancels.
    using ColourChooser = std::function<QColor(const QColor &initial, QWidget *parent)>;

    explicit CRulerRichEditCtrl(QWidget *parent = nullptr);
    ~CRulerRichEditCtrl() override;

    CRichEditCtrl &GetRichEditCtrl() { return *edit_; }
    const CRichEditCtrl &GetRichEditCtrl() const { return *edit_; }
    CRichEditToolbar *toolbar() const { return toolbar_; }

    // Replaces the content: rich text as formatted text, anything else plain.
    void SetRTF(const QString &text) { edit_->SetRTF(text); }
    QString GetRTF() const { return edit_->GetRTF(); }

    void ShowToolbar(bool show);
    bool IsToolbarVisible() const;

    void DoBold();
    void DoItalic();
    void DoUnderline();
    void DoLeftAlign() { edit_->SetParagraphAlignment(Qt::AlignLeft); }
    void DoCenterAlign() { edit_->SetParagraphAlignment(Qt::AlignHCenter); }
    void DoRightAlign() { edit_->SetParagraphAlignment(Qt::AlignRight); }
    // Moves the selected paragraphs half an inch right or left (not past the
    // left edge).
    void DoIndent() { shiftParagraphs(+1); }
    void DoOutdent() { shiftParagraphs(-1); }
    // Makes the selected paragraphs bulleted, or plain when they are already.
    void DoBullet();
    void SetCurrentFontName(const QString &faceName);
    void SetCurrentFontSize(double points);
    // An invalid colour sets the automatic colour.
    void SetCurrentFontColor(const QColor &colour);
    void DoMoreColours();
    void SetColourChooser(ColourChooser chooser) { chooser_ = std::move(chooser); }

    // Half an inch, in layout pixels.
    static constexpr double kIndentStep = 48;

signals:
    void contentChanged();

private:
    void shiftParagraphs(int direction);
    void showFormatAtCaret();

    CRichEditToolbar *toolbar_ = nullptr;
    CRichEditCtrl *edit_ = nullptr;
    ColourChooser chooser_;
    QColor lastColour_ = Qt::black;
};

} // namespace corvane
