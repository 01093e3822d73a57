/*
 * Carries out the two translate commands through the navigator. The page command lets
 * PageTranslationFor pick between doing nothing, opening the page through the page translation
 * service, or showing an explanation.
 */
#include "web/Translation.h"

#include "platform/Messages.h"
#include "web/ServiceAddresses.h"
#include "web/WebNavigator.h"
#include "web/WebSettings.h"

namespace corvane {

void TranslateDocument(WebNavigator *navigator)
{
    if (navigator)
        navigator->ShowInBrowser(TranslationServiceAddress());
}

void TranslateCurrentWebPage(WebNavigator *navigator)
{
    if (!navigator)
        return;
    const QString current = navigator->GetCurrentAddress();
    // pagesShown counts finished ShowInBrowser calls, so with 0 or 1 the NotYet case returns at
    // once.
    switch (PageTranslationFor(navigator->pagesShown(), current)) {
    case PageTranslation::NotYet:
        return;
    case PageTranslation::Translate:
        navigator->ShowInBrowser(BuildPageTranslationAddress(PageTranslationAddress(), current));
        return;
    case PageTranslation::LocalPage:
        ShowImportantMessage(LocalPageTranslationMessage());
        return;
    }
}

} // namespace corvane
