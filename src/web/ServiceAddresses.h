#pragma once

#include <QString>

namespace corvane {

// A text placed as a query value as typed, except the four characters that
// would change the address itself ('%', '&', '#', '+'): those are escaped so
// a term cannot end the query early or add keys of its own.
QString QueryText(const QString &text);

// The web search address: the search page with hl=en, num=, start=0,
// safe=off and q=%22term%22, in that order; blanks of the term stay as typed.
QString BuildSearchAddress(const QString &searchPage, const QString &term);

// The page translation address: hl=en, ie=UTF8, sl=en, tl=es and u=address.
QString BuildPageTranslationAddress(const QString &translationPage, const QString &address);

// What "Translate Current Web Page" does for the current state.
enum class PageTranslation {
    NotYet, // fewer than 2 pages shown since start: nothing happens
    Translate, // an outside web page: show it through the translation service
    LocalPage, // a document of the program: explain how to translate it
};

PageTranslation PageTranslationFor(int pagesShown, const QString &currentAddress);

// The explanation shown for a local page.
QString LocalPageTranslationMessage();

} // namespace corvane
