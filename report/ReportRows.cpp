/*
 * Builds the table rows of the report pages as HTML appended to a caller's string. Texts from
 * crawled pages pass through EscapeHtml, and URIs pass through AppendHref inside href. Labels,
 * first cells and language texts are inserted as given. A URI on the command host is written as
 * text only, never as a link, so every command link on a page is one the program wrote. Most rows
 * end through AppendLinkCell, which closes the row.
 */
#include "report/ReportRows.h"

#include "report/CommandUrls.h"
#include "report/PageTemplates.h"
#include "report/ReportTexts.h"
#include "store/LanguageTexts.h"
#include "text/Utf16Text.h"

#include <algorithm>

namespace corvane {

namespace {

bool BreaksHref(char16_t c)
{
    // Control characters, space, DEL, the double quote and angle brackets: the units that would
    // end or break a quoted href.
    return c <= u' ' || c == u'\x7F' || c == u'"' || c == u'<' || c == u'>';
}

void AppendRedCell(std::u16string& out, std::u16string_view text)
{
    out += u"<td class=\"red\">";
    out += EscapeHtml(text);
    out += u"</td>";
}

void AppendLinkCell(std::u16string& out, std::u16string_view uri)
{
    out += u"<td>";
    AppendPageLink(out, uri);
    out += u"</td></tr>\n";
}

}  // namespace

void AppendHref(std::u16string& out, std::u16string_view uri)
{
    if (std::ranges::none_of(uri, BreaksHref)) {
        out += uri;
        return;
    }
    constexpr std::u16string_view kHex = u"0123456789ABCDEF";
    for (const char16_t c : uri) {
        if (BreaksHref(c)) {
            out += u'%';
            // Every breaking unit is at most 0x7F, so two hex digits cover it: a space becomes
            // "%20" and '"' becomes "%22". Units above 0x7F are copied as they are.
            out += kHex[(c >> 4) & 0xF];
            out += kHex[c & 0xF];
        } else {
            out += c;
        }
    }
}

void AppendPageLink(std::u16string& out, std::u16string_view uri)
{
    // Shown as escaped text without a link, so crawled data cannot produce a command link.
    if (PointsAtCommandHost(uri)) {
        out += EscapeHtml(uri);
        return;
    }
    out += u"<a href=\"";
    AppendHref(out, uri);
    out += u"\">";
    out += EscapeHtml(uri);
    out += u"</a>";
}

std::u16string PageLink(std::u16string_view uri)
{
    std::u16string link;
    AppendPageLink(link, uri);
    return link;
}

RowColour RedirectColour(const PageRecord& page)
{
    // Only 301 is green; every other status, 302 included, is plain.
    return page.statusCode == 301 ? RowColour::Green : RowColour::Plain;
}

void AppendStatusRow(std::u16string& rows, RowColour colour, const PageRecord& page)
{
    switch (colour) {
    case RowColour::Plain: rows += u"<tr><td>"; break;
    case RowColour::Red: rows += u"<tr><td class=\"red\">"; break;
    case RowColour::Green: rows += u"<tr><td class=\"green\">"; break;
    }
    rows += ToText(page.statusCode);
    rows += u" (";
    // The reason phrase comes from the server as it is.
    rows += EscapeHtml(page.statusText);
    rows += u")</td>";
    AppendLinkCell(rows, page.uri);
}

void AppendTextRow(std::u16string& rows, std::u16string_view text, std::u16string_view uri)
{
    rows += u"<tr>";
    AppendRedCell(rows, text);
    AppendLinkCell(rows, uri);
}

void AppendTwoTextRow(std::u16string& rows, std::u16string_view first, std::u16string_view second,
                      std::u16string_view uri)
{
    rows += u"<tr>";
    AppendRedCell(rows, first);
    AppendRedCell(rows, second);
    AppendLinkCell(rows, uri);
}

void AppendLengthRow(std::u16string& rows, std::u16string_view text, std::u16string_view uri)
{
    rows += u"<tr><td><span class=\"red\">[";
    const std::u16string length = ToText(static_cast<std::int64_t>(text.size()));
    // Pads the length to three digits: 7 gives "[007]" and 1234 gives "[1234]". The length counts
    // UTF-16 units.
    rows.append(length.size() < 3 ? 3 - length.size() : 0, u'0');
    rows += length;
    rows += u"]</span> ";
    rows += EscapeHtml(text);
    rows += u"</td>";
    AppendLinkCell(rows, uri);
}

void AppendAllRightRow(std::u16string& rows, std::u16string_view label, bool wide)
{
    // `label` is inserted unescaped; `wide` lets the image cell span two columns.
    rows += wide ? u"<tr><td colspan=\"2\"><img src=\"ok.png\"></td><td>" : u"<tr><td><img src=\"ok.png\"></td><td>";
    rows += label;
    rows += u"</td></tr>\n";
}

void AppendSummaryRow(std::u16string& rows, std::u16string_view firstCell, const std::array<std::int64_t, 5>& numbers)
{
    rows += u"<tr><td>";
    rows += firstCell;
    rows += u"</td>";
    for (const std::int64_t number : numbers) {
        rows += u"<td>";
        rows += GroupDigits(number);
        rows += u"</td>";
    }
    rows += u"</tr>\n";
}

void AppendSiteNote(std::u16string& rows, const LinkSite& site)
{
    // A site whose line is 0 has no position, and nothing is written for it.
    if (site.line == 0)
        return;
    rows += u" <span style=\"color:#666; font-family:monospace;\">";
    rows += ToText(site.line);
    rows += u':';
    rows += ToText(site.column);
    rows += u"</span>";
    if (!site.text.empty()) {
        rows += u" \u201C";
        rows += EscapeHtml(site.text);
        rows += u"\u201D";
    }
}

void AppendLinkListRow(std::u16string& rows, const IdList& ids, LinkListKind kind, const PageTable& table,
                       std::int32_t maxLinks, const std::vector<LinkSite>& sites)
{
    if (ids.empty())
        return;
    const bool referrers = kind == LinkListKind::Referrers;
    rows += u"<tr><td><img src=\"";
    rows += referrers ? u"lnk.png" : u"red.png";
    rows += u"\"></td><td>";
    rows += LanguageText(referrers ? report_text::kLinkedFrom : report_text::kRedirectsTo);
    // Positions past maxLinks add nothing, so the walk stops at the "+N" line; a negative limit shows
    // neither links nor that line.
    const std::int64_t shown = std::clamp<std::int64_t>(maxLinks, -1, static_cast<std::int64_t>(ids.size()));
    // With 10 ids, maxLinks 3 shows 3 links and "+7". A maxLinks of 0 shows only "+10", and 20
    // shows all 10 links with no "+N" line.
    for (std::int64_t c = 0; c < shown; ++c) {
        rows += u"<br>";
        AppendPageLink(rows, table.FindUriById(ids[static_cast<std::size_t>(c)]));
        // Sites pair with ids by position; links past the end of `sites` get no note.
        if (static_cast<std::size_t>(c) < sites.size())
            AppendSiteNote(rows, sites[static_cast<std::size_t>(c)]);
    }
    if (shown >= 0 && shown < static_cast<std::int64_t>(ids.size())) {
        rows += u"<br>+";
        rows += ToText(static_cast<std::int64_t>(ids.size()) - shown);
    }
    rows += u"</td></tr>\n";
}

void AppendAnchorRow(std::u16string& rows, std::u16string_view fragment, std::u16string_view pageUri,
                     std::u16string_view referrerUri, const LinkSite& site)
{
    rows += u"<tr>";
    AppendRedCell(rows, fragment);
    rows += u"<td>";
    AppendPageLink(rows, pageUri);
    rows += u"<br>";
    rows += LanguageText(report_text::kLinkedFrom);
    rows += u' ';
    AppendPageLink(rows, referrerUri);
    AppendSiteNote(rows, site);
    // Unlike the other rows, this one ends without a line break.
    rows += u"</td></tr>";
}

void AppendFullRow(std::u16string& rows, const PageRecord& page)
{
    const std::u16string& unknown = LanguageText(report_text::kUnknownValue);
    rows += u"<tr><td>";
    // A status or size of 0 is shown as the language's unknown text; the depth is always shown as
    // a number.
    rows += page.statusCode == 0 ? unknown : ToText(page.statusCode);
    rows += u"</td><td>";
    rows += EscapeHtml(page.contentType);
    rows += u"</td><td>";
    rows += page.size == 0 ? unknown : GroupDigits(page.size);
    rows += u"</td><td>";
    rows += ToText(page.depth);
    rows += u"</td>";
    AppendLinkCell(rows, page.uri);
}

}  // namespace corvane
