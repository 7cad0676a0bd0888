/*
 * Turns raw attribute texts into link URIs and decides what a URI is to the crawl. LinkFromRawText
 * filters the text, then picks by prefix. Only mailto and ftp links skip Canonicalize, and texts
 * without a web prefix go through ResolveOnSite. CutLink, IsExternal and PassesSchemeGate work on
 * the texts that result, and IsExternal compares them with settings.URI as plain text.
 */
#include "engine/UrlRules.h"

#include "text/Utf16Text.h"

#include <algorithm>

namespace corvane {

namespace {

bool ContainsAny(std::u16string_view text, const std::vector<std::u16string>& entries)
{
    // Each entry is a case-sensitive substring test, so an empty entry matches every text.
    return std::any_of(entries.begin(), entries.end(),
                       [text](const std::u16string& entry) { return text.find(entry) != std::u16string_view::npos; });
}

// "mailto:" and "ftp://" links are kept as written after their prefix, which is written lower-case.
std::u16string PrefixedLink(std::u16string_view prefix, std::u16string_view rest)
{
    if (rest.empty())
        return {};
    std::u16string link;
    link.reserve(prefix.size() + rest.size());
    link += prefix;
    link += rest;
    return link;
}

void RemovePrefixNoCase(std::u16string_view& text, std::u16string_view prefix)
{
    if (StartsWithNoCase(text, prefix))
        text.remove_prefix(prefix.size());
}

}  // namespace

std::u16string LinkFromRawText(std::u16string_view raw, std::u16string_view pageUri, const WebsiteSettings& settings)
{
    const std::u16string_view text = TrimView(raw);
    // The length is checked after trimming and before any scheme test, so an overlong text is
    // never canonicalised or resolved.
    if (text.empty() || text.size() > kMaxRawLinkLength || StartsWithNoCase(text, u"data:") ||
        ContainsAny(text, settings.BLACKLIST))
        return {};
    if (StartsWithNoCase(text, u"mailto:"))
        return PrefixedLink(u"mailto:", text.substr(7));
    if (StartsWithNoCase(text, u"ftp://"))
        return PrefixedLink(u"ftp://", text.substr(6));
    if (StartsWithNoCase(text, u"http://") || StartsWithNoCase(text, u"https://"))
        return Canonicalize(text);
    return ResolveOnSite(pageUri, text, settings);
}

std::u16string ResolveOnSite(std::u16string_view pageUri, std::u16string_view link, const WebsiteSettings& settings)
{
    link = TrimView(link);
    if (link.starts_with(u'/') && !link.starts_with(u"//") && IsFileUri(pageUri) && IsFileUri(settings.URI))
        return Resolve(settings.URI, link.substr(1));
    return Resolve(pageUri, link);
}

void AddRawLink(std::u16string_view raw, std::u16string_view pageUri, const WebsiteSettings& settings, LinkList& links,
                LinkSite site)
{
    std::u16string link = LinkFromRawText(raw, pageUri, settings);
    if (!link.empty())
        links.Add(std::move(link), std::move(site));
}

CutLinkResult CutLink(std::u16string_view link)
{
    std::u16string_view uri = TrimView(link);
    std::u16string_view fragment;
    if (const std::size_t hash = uri.find(u'#'); hash != std::u16string_view::npos) {
        fragment = uri.substr(hash);
        uri = uri.substr(0, hash);
        // A lone "#" gives no fragment, so "a.html#" cuts to "a.html".
        if (fragment.size() == 1)
            fragment = {};
    }
    if (uri.ends_with(u'?'))
        uri.remove_suffix(1);
    return {uri, fragment};
}

bool IsExternal(std::u16string_view uri, const WebsiteSettings& settings)
{
    if (StartsWithNoCase(uri, u"mailto:") || StartsWithNoCase(uri, u"ftp://"))
        return true;
    std::u16string_view working = uri;
    std::u16string_view start = settings.URI;
    if (settings.HTTPANDS) {
        for (std::u16string_view* copy : {&working, &start}) {
            RemovePrefixNoCase(*copy, u"http://");
            RemovePrefixNoCase(*copy, u"https://");
        }
    }
    // EXCLUDES and INCLUDES test the full uri, not the text with its prefix removed.
    if (ContainsAny(uri, settings.EXCLUDES))
        return true;
    if (working.starts_with(start))
        return false;
    return !ContainsAny(uri, settings.INCLUDES);
}

bool IsFileUri(std::u16string_view uri)
{
    return StartsWithNoCase(uri, u"file:");
}

bool PassesSchemeGate(std::u16string_view uri)
{
    // The test is on the prefix without letter case, so file: and every other scheme fail.
    return StartsWithNoCase(uri, u"http://") || StartsWithNoCase(uri, u"https://") ||
        StartsWithNoCase(uri, u"mailto:") || StartsWithNoCase(uri, u"ftp://");
}

}  // namespace corvane
