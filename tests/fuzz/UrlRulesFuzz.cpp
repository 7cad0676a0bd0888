// Feeds arbitrary texts to the URL rules. Checks that nothing crashes and that every canonical URI
// (from Canonicalize, Resolve or the link rules) is short enough, free of raw unsafe characters, and
// canonicalises to itself.
#include "FuzzInput.h"
#include "engine/UrlRules.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace corvane {
namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckCanonical(const std::u16string& uri)
{
    if (uri.empty())
        return;
    Require(uri.size() <= kMaxUriLength);
    for (const char16_t c : uri)
        Require(c > u' ' && c < 0x7F && std::u16string_view(u"\"<>\\^`{|}").find(c) == std::u16string_view::npos);
    Require(Canonicalize(uri) == uri);
}

WebsiteSettings FuzzSettings(bool httpAndS, std::u16string_view start = u"http://h.example/")
{
    WebsiteSettings settings;
    settings.URI = start;
    settings.HTTPANDS = httpAndS;
    settings.BLACKLIST = {u"logout"};
    settings.INCLUDES = {u"cdn"};
    settings.EXCLUDES = {u"/private"};
    return settings;
}

void CheckUrlRules(const std::u16string& input)
{
    // The first line is the page, the rest the link; without a line break the page is a fixed one.
    const std::size_t lineEnd = input.find(u'\n');
    const std::u16string_view page =
        lineEnd == std::u16string::npos ? u"http://h.example/a/b?q" : std::u16string_view(input).substr(0, lineEnd);
    const std::u16string_view link =
        lineEnd == std::u16string::npos ? std::u16string_view(input) : std::u16string_view(input).substr(lineEnd + 1);

    CheckCanonical(Canonicalize(input));
    CheckCanonical(Resolve(page, link));

    // A website on the web, the same with http and https as one, and a folder read from disk.
    static const WebsiteSettings kSettings[3] = {FuzzSettings(false), FuzzSettings(true),
                                                 FuzzSettings(false, u"file:///srv/site/")};
    const WebsiteSettings& settings = kSettings[input.empty() ? 0 : input.back() % 3];
    const std::u16string linkText = LinkFromRawText(link, page, settings);
    const bool canonicalised = !linkText.starts_with(u"mailto:") && !linkText.starts_with(u"ftp://");
    if (canonicalised)
        CheckCanonical(linkText);
    const CutLinkResult cut = CutLink(linkText);
    Require(cut.fragment.empty() || cut.fragment.size() > 1);
    Require(linkText.size() >= cut.uri.size() + cut.fragment.size());
    IsExternal(cut.uri, settings);
    PassesSchemeGate(cut.uri);
}

}  // namespace
}  // namespace corvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    corvane::CheckUrlRules(corvane::FuzzText(data, size));
    return 0;
}
