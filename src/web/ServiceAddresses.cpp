/*
 * Builds the addresses sent to the web search and page translation services and decides whether a
 * page can be translated. Each builder appends a fixed query to the service page. Only the
 * characters that would break that query are escaped.
 */
#include "web/ServiceAddresses.h"

#include "web/AddressRules.h"

namespace corvane {

namespace {
QString WithQuery(const QString &page, const QString &query)
{
    // A page that already has a query gets '&', otherwise '?': "s?a=1" plus "q" becomes "s?a=1&q".
    return page + (page.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + query;
}
} // namespace

QString QueryText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Only %, &, # and + are escaped; spaces and every other character pass unchanged. Example:
    // "C++ & C" becomes "C%2B%2B %26 C".
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '%':
            out += QLatin1String("%25");
            break;
        case '&':
            out += QLatin1String("%26");
            break;
        case '#':
            out += QLatin1String("%23");
            break;
        case '+':
            out += QLatin1String("%2B");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString BuildSearchAddress(const QString &searchPage, const QString &term)
{
    return WithQuery(
        searchPage, QLatin1String("hl=en&num=&start=0&safe=off&q=%22") + QueryText(term) + QLatin1String("%22"));
}

QString BuildPageTranslationAddress(const QString &translationPage, const QString &address)
{
    return WithQuery(translationPage, QLatin1String("hl=en&ie=UTF8&sl=en&tl=es&u=") + QueryText(address));
}

PageTranslation PageTranslationFor(int pagesShown, const QString &currentAddress)
{
    // With 0 or 1 pages shown, nothing is translated yet. From 2 on, the current address decides.
    if (pagesShown < 2)
        return PageTranslation::NotYet;
    return IsExternalWebAddress(currentAddress) ? PageTranslation::Translate : PageTranslation::LocalPage;
}

QString LocalPageTranslationMessage()
{
    return QStringLiteral("Translate only works for external links (Web Pages).\n"
                          "To translate an internal document\n"
                          "please use the 'Translate document' menu item,\n"
                          "and copy (Ctrl-C) the document\n"
                          "and then paste it (Ctrl-V) into the text field.");
}

} // namespace corvane
