/*
 * Turns the desktop form of a report page into one that stands alone. PortableImageStyle reads
 * each kept PNG from the program's "res/" folder, takes its size from the PNG header and embeds it
 * as a base64 data: URI in a CSS class named after the image. A PortableReportRewriter keeps only
 * a view of that style sheet, so the string must outlive the rewriter. Rewrite finds each tag and
 * passes base, html, img and command-link tags to RewriteTag. Its insideDroppedLink_ flag carries
 * over from one piece to the next, so one rewriter must see a page's pieces in order.
 */
#include "report/PortableReport.h"

#include "report/CommandUrls.h"
#include "store/PathText.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

namespace corvane {

namespace {

// The command links of the report pages that have a report file of their own.
constexpr std::array<std::pair<std::u16string_view, WebsiteFile>, 8> kReportCommands{{
    {u"showreport", WebsiteFile::MainReport},
    {u"reportbrokenlinks", WebsiteFile::BrokenLinks},
    {u"reportredirects", WebsiteFile::Redirects},
    {u"reportclienterror", WebsiteFile::ClientErrors},
    {u"reportservererror", WebsiteFile::ServerErrors},
    {u"reportanchors", WebsiteFile::MissingAnchors},
    {u"reportinternal", WebsiteFile::FullInternalList},
    {u"reportexternal", WebsiteFile::FullExternalList},
}};

// The images a portable page keeps; the others stand only inside command links that it leaves out.
constexpr std::array<std::u16string_view, 5> kKeptImages = {u"ok", u"lnk", u"red", u"close", u"details"};

std::optional<WebsiteFile> ReportFileOfCommand(std::u16string_view command)
{
    const auto found = std::ranges::find(kReportCommands, command, &std::pair<std::u16string_view, WebsiteFile>::first);
    if (found == kReportCommands.end())
        return std::nullopt;
    return found->second;
}

bool EndsName(char16_t c)
{
    return c == u' ' || c == u'\n' || c == u'\t' || c == u'=' || c == u'>';
}

// The index of the ">" that closes the tag opening at `open`, past quoted values; npos when the piece ends first.
std::size_t TagEnd(std::u16string_view text, std::size_t open)
{
    // Holds the quote character of the value being read, or 0 outside quotes. Only the same
    // character closes a quote, so `<a title="x>y">` closes at its last ">", and an apostrophe
    // inside double quotes is plain text.
    char16_t quote = 0;
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i;
        }
    }
    return std::u16string_view::npos;
}

std::u16string_view TagName(std::u16string_view tag)
{
    // `tag` starts with "<", so the name runs from index 1 to the first character EndsName
    // accepts. "<img src=...>" gives "img". Since "/" does not end a name, "</a>" gives "/a",
    // which is what Rewrite compares against.
    std::size_t end = 1;
    while (end < tag.size() && !EndsName(tag[end]))
        ++end;
    return tag.substr(1, end - 1);
}

// The value of attribute `name` in `tag` ("<img src=\"x.png\" title=\"y\">"), quoted or not.
std::optional<std::u16string_view> AttributeValue(std::u16string_view tag, std::u16string_view name)
{
    // The scan starts after the tag name and stops before the closing ">", which `end` indexes.
    // Names are compared exactly, case included.
    std::size_t i = 1 + TagName(tag).size();
    const std::size_t end = tag.size() - 1;
    while (i < end) {
        if (EndsName(tag[i])) {
            ++i;
            continue;
        }
        const std::size_t nameStart = i;
        while (i < end && !EndsName(tag[i]))
            ++i;
        const std::u16string_view attribute = tag.substr(nameStart, i - nameStart);
        // A name without "=" (as in "<input checked>") is a bare attribute. A match gives an empty
        // value, which differs from the nullopt returned for an absent attribute. Otherwise the
        // scan goes on.
        if (i >= end || tag[i] != u'=') {
            if (attribute == name)
                return std::u16string_view();
            continue;
        }
        ++i;
        std::size_t valueStart = i;
        std::size_t valueEnd = 0;
        if (tag[i] == u'"' || tag[i] == u'\'') {
            valueStart = i + 1;
            // An unclosed quote gives npos, which min clamps to the closing ">", so the value runs
            // to the tag's end.
            valueEnd = std::min(tag.find(tag[i], valueStart), end);
            i = valueEnd + 1;
        } else {
            while (i < end && tag[i] != u' ' && tag[i] != u'\n' && tag[i] != u'\t')
                ++i;
            valueEnd = i;
        }
        if (attribute == name)
            return tag.substr(valueStart, valueEnd - valueStart);
    }
    return std::nullopt;
}

// The command of a link to the command host ("reportanchors", "opengrid", ...); nullopt for any other link.
std::optional<std::u16string_view> CommandOfLink(std::u16string_view tag)
{
    // Built once, on the first call. The returned command is the rest of the href and may still
    // carry a "?" query, which RewriteTag cuts off.
    static const std::u16string commandPrefix = CommandUrlPrefix();
    const std::optional<std::u16string_view> href = AttributeValue(tag, u"href");
    if (!href || !href->starts_with(commandPrefix))
        return std::nullopt;
    return href->substr(commandPrefix.size());
}

void AppendImageSpan(std::u16string_view tag, std::u16string& out)
{
    std::u16string_view image = AttributeValue(tag, u"src").value_or(u"");
    // "ok.png" becomes "ok", matching the ".i-ok" class that PortableImageStyle writes. A name
    // without "." stays whole, and a missing src gives the class "i-".
    image = image.substr(0, image.rfind(u'.'));
    out += u"<span class=\"i i-";
    out += image;
    out += u'"';
    if (const auto title = AttributeValue(tag, u"title")) {
        out += u" title=\"";
        out += *title;
        out += u'"';
    }
    out += u"></span>";
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Width and height from a PNG's header chunk; nullopt for anything that is no PNG.
std::optional<std::pair<std::uint32_t, std::uint32_t>> PngSize(std::string_view bytes)
{
    // Requires the 8-byte PNG signature and the IHDR chunk type at offset 12. Width and height
    // follow as big-endian numbers at offsets 16 and 20.
    if (bytes.size() < 24 || !bytes.starts_with("\x89PNG\r\n\x1A\n") || bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    const auto number = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = at; i < at + 4; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes[i]);
        return value;
    };
    return std::pair{number(16), number(20)};
}

void AppendBase64(std::u16string& out, std::string_view bytes)
{
    // EVP_EncodeBlock writes 4 characters for every 3 bytes or part of 3, with no line breaks,
    // plus a terminating NUL. For example, 5 bytes need 4 * ((5 + 2) / 3) + 1 = 9.
    std::string encoded(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.append(encoded.begin(), encoded.begin() + std::max(written, 0));
}

}  // namespace

std::u16string_view PortableReportName(WebsiteFile file)
{
    return kWebsiteFileSuffixes[static_cast<std::size_t>(file)].substr(1);
}

std::u16string PortableImageStyle(std::u16string_view programFolder)
{
    std::u16string style = u".i {display:inline-block; background-repeat:no-repeat;}\n";
    const std::filesystem::path folder = PathFromText(programFolder) / "res";
    for (const std::u16string_view image : kKeptImages) {
        const std::string bytes = ReadBytes(folder / PathFromText(std::u16string(image) + u".png"));
        const auto size = PngSize(bytes);
        // An image that cannot be read, or is not a PNG, gets no class, so its spans carry no
        // picture.
        if (!size)
            continue;
        style += u".i-";
        style += image;
        style += u" {width:" + ToText(size->first) + u"px; height:" + ToText(size->second) +
            u"px; background-image:url(data:image/png;base64,";
        AppendBase64(style, bytes);
        style += u");}\n";
    }
    style += u"@media print {.i {visibility:hidden;}}\n";
    return style;
}

void PortableReportRewriter::Rewrite(std::u16string_view piece, std::u16string& out)
{
    // Text and the tags that stay as they are (most of a page) are copied in runs, not tag by tag.
    std::size_t done = 0;
    // `done` marks the first character not yet copied to `out`, and `from` is where the next "<"
    // search starts. An unchanged tag only moves `from`, so it stays inside the pending run.
    std::size_t from = 0;
    for (std::size_t open = piece.find(u'<'); open != std::u16string_view::npos; open = piece.find(u'<', from)) {
        from = open + 1;
        const std::size_t close = TagEnd(piece, open);
        // A tag that the piece ends before closing is left unchanged and copied with the rest of
        // the piece.
        if (close == std::u16string_view::npos)
            break;
        const std::u16string_view tag = piece.substr(open, close + 1 - open);
        const std::u16string_view name = TagName(tag);
        const std::optional<std::u16string_view> command =
            name == u"a" ? CommandOfLink(tag) : std::optional<std::u16string_view>();
        // "</a>" is rewritten only while a dropped link is open; the closing tags of kept links
        // stay as they are.
        const bool rewritten =
            name == u"base" || name == u"html" || name == u"img" || command || (name == u"/a" && insideDroppedLink_);
        if (!rewritten)
            continue;
        out.append(piece.substr(done, open - done));
        RewriteTag(tag, name, command, out);
        done = from = close + 1;
    }
    out.append(piece.substr(done));
}

void PortableReportRewriter::RewriteTag(std::u16string_view tag, std::u16string_view name,
                                        std::optional<std::u16string_view> command, std::u16string& out)
{
    if (name == u"base") {
        out += u"<style type=\"text/css\">\n";
        out += imageStyle_;
        out += u"</style>";
    } else if (name == u"html") {
        // Without the attributes: the desktop's oncontextmenu would take a browser's menu away.
        out += u"<html>";
    } else if (name == u"img") {
        // Images inside a dropped link are left out with it; elsewhere each image becomes a span
        // of its class.
        if (!insideDroppedLink_)
            AppendImageSpan(tag, out);
    } else if (command) {
        // The command is cut at "?" before the look-up, so a report link's parameters are ignored.
        // The new tag keeps none of the original link's other attributes.
        if (const std::optional<WebsiteFile> file = ReportFileOfCommand(command->substr(0, command->find(u'?')))) {
            out += u"<a href=\"";
            out += PortableReportName(*file);
            out += u"\">";
        } else {
            // The opening tag is not written. Its text is copied as usual, while its images and
            // its "</a>" are dropped as long as the flag holds.
            insideDroppedLink_ = true;
        }
    } else {
        insideDroppedLink_ = false;  // the end of a left-out link
    }
}

}  // namespace corvane
