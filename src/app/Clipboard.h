#pragma once

#include <QString>

namespace corvane {

// Puts the text on the clipboard as plain text and confirms it with the
// timed box "<text> copied to clipboard". Failures are reported with
// "Cannot open the Clipboard", "Cannot empty the Clipboard" or "Unable to set
// Clipboard data"; false then.
bool CopyTextToClipboard(const QString &text);

} // namespace corvane
