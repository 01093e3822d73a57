#include "app/Clipboard.h"

#include "app/CMyInfoDialog.h"
#include "platform/Messages.h"

#include <QClipboard>
#include <QGuiApplication>

namespace corvane {

bool CopyTextToClipboard(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        ShowImportantMessage(QStringLiteral("Cannot open the Clipboard"));
        return false;
    }
    // Setting the text replaces whatever the clipboard held; emptying it first
    // would only invite clipboard managers, which restore emptied contents,
    // to report a failure that is none.
    clipboard->setText(text, QClipboard::Clipboard);
    // Reading back is the only way to learn that the window system refused
    // the data; claiming a copy that did not happen would mislead.
    if (clipboard->text(QClipboard::Clipboard) != text) {
        ShowImportantMessage(QStringLiteral("Unable to set Clipboard data"));
        return false;
    }
    ShowTimedInfoBox(QStringLiteral("%1 copied to clipboard").arg(text));
    return true;
}

} // namespace corvane
