#pragma once

#include <QString>

namespace corvane {

// The outside web services and the page time-out are settings (section
// "Web"); these are their keys and defaults.
inline constexpr char kSearchAddressKey[] = "Web/SearchAddress";
inline constexpr char kTranslationAddressKey[] = "Web/TranslationAddress";
inline constexpr char kPageTranslationAddressKey[] = "Web/PageTranslationAddress";
inline constexpr char kPageTimeoutKey[] = "Web/PageTimeoutMs";

inline constexpr char kDefaultSearchAddress[] = "https://www.google.com/search";
inline constexpr char kDefaultTranslationAddress[] = "https://translate.google.com/";
inline constexpr char kDefaultPageTranslationAddress[] = "https://translate.google.com/translate_n";
inline constexpr int kDefaultPageTimeoutMs = 30000;

// The search page of the web search service.
QString SearchServiceAddress();
// The home page of the translation service, where the user pastes text.
QString TranslationServiceAddress();
// The page of the translation service that translates a whole web page.
QString PageTranslationAddress();
// How long the navigation service waits for a page (at least 1 ms).
int PageTimeoutMs();

} // namespace corvane
