/*
 * Turns typed text into a website URI: it trims the text, escapes three characters and puts http
 * in front when no scheme is given, then canonicalises the result for the stored start.
 */
#include "ui/WebsiteUri.h"

#include "engine/UrlRules.h"
#include "text/Utf16Text.h"

namespace corvane {

std::u16string CleanWebsiteUri(std::u16string_view entered)
{
    std::u16string uri = Trim(entered);
    ReplaceAllInPlace(uri, u">", u"%3E");
    ReplaceAllInPlace(uri, u"<", u"%3C");
    ReplaceAllInPlace(uri, u"\"", u"%22");
    if (!StartsWithNoCase(uri, u"http://") && !StartsWithNoCase(uri, u"https://"))
        uri.insert(0, u"http://");
    return uri;
}

std::u16string StartUriFromEntry(std::u16string_view entered)
{
    return Canonicalize(CleanWebsiteUri(entered));
}

}  // namespace corvane
