#pragma once

#include <QString>

namespace corvane {

// Puts the text on the clipboard as plain text and confirms it with the
// timed box "<text> copied to clipboard". Failures are reported with
// "Cannot open the Clipboard" (no clipboard) or "Unable to set Clipboard
// data" (the window system did not take the text); false then.
bool CopyTextToClipboard(const QString &text);

} // namespace corvane
