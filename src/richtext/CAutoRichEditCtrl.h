#pragma once

#include "richtext/CRichEditCtrl.h"

namespace corvane {

// The small rich-text field of the superbill screen, the decision tree dialog
// and the links window: the rich-text control plus its content as rich text
// (GetRTF, inherited), bold toggled on the selection and the selection's face.
class CAutoRichEditCtrl : public CRichEditCtrl {
    Q_OBJECT
public:
    explicit CAutoRichEditCtrl(QWidget *parent = nullptr);

    // Whether the selection (or the caret's format) is bold.
    bool SelectionIsBold() const;
    // Toggles bold on the selection: bold unless it is bold already.
    void SetSelectionBold();
    // Gives the selection the face (kept by name, shown in its stand-in).
    void SetFontName(const QString &faceName);
};

} // namespace corvane
