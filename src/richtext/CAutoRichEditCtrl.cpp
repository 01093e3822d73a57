/*
 * Adds bold toggling and face setting to the rich edit control, each as a masked RichCharFormat
 * that changes one property of the selection.
 */
#include "richtext/CAutoRichEditCtrl.h"

namespace corvane {

CAutoRichEditCtrl::CAutoRichEditCtrl(QWidget *parent)
    : CRichEditCtrl(parent)
{
}

bool CAutoRichEditCtrl::SelectionIsBold() const
{
    return GetSelectionCharFormat().bold;
}

void CAutoRichEditCtrl::SetSelectionBold()
{
    RichCharFormat f;
    f.mask = RichCharFormat::Bold;
    // The toggle follows the first selected character: a selection that starts bold becomes wholly
    // normal.
    f.bold = !SelectionIsBold();
    SetSelectionCharFormat(f);
}

void CAutoRichEditCtrl::SetFontName(const QString &faceName)
{
    RichCharFormat f;
    f.mask = RichCharFormat::Face;
    f.faceName = faceName;
    SetSelectionCharFormat(f);
}

} // namespace corvane
