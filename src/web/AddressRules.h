#pragma once

#include <QString>
#include <QUrl>

namespace corvane {

// How an address handed to the navigation service becomes a URL: an absolute
// file path (a data-folder document) is a local file, anything else is taken
// as typed, with a scheme guessed only when it has none.
QUrl AddressToUrl(const QString &address);

// True for addresses of the outside web (http and https), the only pages a
// web translation service can reach.
bool IsExternalWebAddress(const QString &address);

// What the web view does with a navigation of its main frame.
enum class NavigationPolicy {
    ShowInView, // the view loads it
    HandToDesktop, // the desktop's own handler (a mail program) takes it
    Refuse, // nothing happens: unknown schemes are never run
};

NavigationPolicy PolicyForUrl(const QUrl &url);

} // namespace corvane
