#pragma once

namespace corvane {

class WebNavigator;

// Both show their page in the main web view of `navigator`; without one they
// do nothing.

// "Translate Document": the translation service's home page, where the user
// pastes the text.
void TranslateDocument(WebNavigator *navigator);

// "Translate Current Web Page": the current outside page through the page
// translation service; a local document gets an explanation instead, and
// right after start (fewer than 2 pages shown) nothing happens.
void TranslateCurrentWebPage(WebNavigator *navigator);

} // namespace corvane
