#pragma once

namespace corvane {

// "Translate Document": the translation service's home page, where the user
// pastes the text.
void TranslateDocument();

// "Translate Current Web Page": the current outside page through the page
// translation service; a local document gets an explanation instead, and
// right after start (fewer than 2 pages shown) nothing happens.
void TranslateCurrentWebPage();

} // namespace corvane
