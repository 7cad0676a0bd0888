/*
 * Turns an embedded page template into the text that report pages fill. Only the part between the
 * start and end markers is kept, line ends become LF, and the result is trimmed. The head
 * placeholder is then replaced by a shared block of meta tags and CSS, whose base element points
 * at the program's res folder. FillPlaceholder and EscapeHtml put values into that text.
 */
#include "report/PageTemplates.h"

#include "report/EmbeddedTemplates.h"
#include "report/FileUrl.h"
#include "text/Utf16Text.h"

#include <algorithm>

namespace corvane {
namespace {

constexpr std::u16string_view kStartMarker = u"<VARDEL>";
constexpr std::u16string_view kEndMarker = u"</VARDEL>";
constexpr std::u16string_view kHeadPlaceholder = u"##HEAD##";

// Column headings wrap instead of ending in an ellipsis, so that each reads in full in either language.
constexpr std::u16string_view kHeadText =
    u"<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\">\n"
    u"<meta content=\"text/html; charset=utf-8\" http-equiv=\"Content-Type\">\n"
    u"<meta http-equiv=\"MSThemeCompatible\" content=\"yes\">\n"
    u"<base href=\"#APPDIR#res/\">\n"
    u"<style type=\"text/css\">\n"
    u"<!--\n"
    u"* {margin:0; padding:0; box-sizing:border-box;}\n"
    u"body {font-family: 'Segoe UI', Arial, sans-serif;background-color:#FFF;color:black;margin: 0;padding:2em; "
    u"font-size: 0.9em;}\n"
    u"table {border-spacing:0; width:100%; line-height:inherit; font-family:inherit; font-size:inherit; "
    u"font-weight:inherit; table-layout: fixed;}\n"
    u"p {margin:0.5em 0 0 0; padding:0;}\n"
    u"a:link {color: #1B60A1;text-decoration: none;}\n"
    u"a:visited {color: #1B60A1;}\n"
    u"a:active {color: #1B60A1;}\n"
    u"a:hover {color: #FF9900;}\n"
    u".but {display:inline-block; padding:0px 6px 1px 6px; font-size:90%; background-color:transparent; "
    u"text-transform: uppercase; border:1px solid #AAA;}\n"
    u".but:link {color:#000; text-decoration: none;}\n"
    u".but:visited {color:#000; text-decoration: none;}\n"
    u".but:active {color:#000; text-decoration: none;}\n"
    u".but:hover {color:#00BFFF; text-decoration: none; border:1px solid #00BFFF;}\n"
    u".tab {margin-top:0.5em;}\n"
    u".tab>tbody>tr>td {padding: 0.5em 2em 0.5em 0; vertical-align: top; border-top:1px solid #EEE; "
    u"white-space: nowrap;overflow:hidden;text-overflow: ellipsis;}\n"
    u".tab>tbody>tr {background-color: #FFF;}\n"
    u".tab>tbody>tr:nth-child(odd) {background-color: #FDFDFD;}\n"
    u".tab>tbody>tr:first-child>td {background-color: #FFF; border-top:0; border-bottom:1px solid #EEE; "
    u"font-size:120%; color:#666; font-family: 'Segoe UI Light', Arial, sans-serif; font-weight:300; "
    u"white-space: normal;}\n"
    u".tab>tbody>tr:last-child>td {border-bottom:1px solid #EEE;}\n"
    u".red {color: #FF4500;}\n"
    u".green {color: #6B8E23;}\n"
    u"@media print {\n"
    u"a:link {color: #000; text-decoration: none;}\n"
    u"a:visited {color: #000; text-decoration: none;}\n"
    u"a:active {color: #000; text-decoration: none;}\n"
    u"a:hover {color: #000; text-decoration: none;}\n"
    u"body {width:1200px; padding:0; font-size:10pt;}\n"
    u".but {visibility:hidden;}\n"
    u"img {visibility:hidden;}\n"
    u".red {color: #000;}\n"
    u".green {color: #000;}\n"
    u"}\n"
    u"-->\n"
    u"</style>";

}  // namespace

std::u16string HeadBlock(std::u16string_view programFolder)
{
    // The folder as a file URL, so that pictures resolve wherever the page is opened from.
    return ReplaceAll(kHeadText, u"#APPDIR#", FileUrl(programFolder));
}

std::u16string PreparePageTemplate(std::u16string_view templateText, std::u16string_view programFolder)
{
    std::u16string_view page = templateText;
    // The end marker is cut first, so only a start marker before it counts. A missing marker
    // leaves that side of the text as it is.
    if (const std::size_t end = page.find(kEndMarker); end != std::u16string_view::npos)
        page = page.substr(0, end);
    if (const std::size_t start = page.find(kStartMarker); start != std::u16string_view::npos)
        page = page.substr(start + kStartMarker.size());
    // Line ends become LF before trimming, so a template saved with CRLF yields the same text as
    // one saved with LF.
    std::u16string text = Trim(ReplaceAll(page, u"\r\n", u"\n"));
    // The head block is built only when the placeholder is present.
    if (text.find(kHeadPlaceholder) != std::u16string::npos)
        ReplaceAllInPlace(text, kHeadPlaceholder, HeadBlock(programFolder));
    return text;
}

std::u16string LoadPageTemplate(int number, std::u16string_view programFolder)
{
    const auto templates = EmbeddedTemplates();
    // The template is found by its number through a projection onto EmbeddedTemplate::number, and
    // the first match wins.
    const auto found = std::ranges::find(templates, number, &EmbeddedTemplate::number);
    // An unknown template number gives an empty string.
    if (found == templates.end())
        return {};
    // The stored templates are UTF-16 text with a byte-order mark; the sources are UTF-8 without one.
    return PreparePageTemplate(u"\uFEFF" + FromUtf8(found->utf8), programFolder);
}

void FillPlaceholder(std::u16string& page, std::u16string_view placeholder, std::u16string_view value)
{
    // Replaces every occurrence, including any inside values filled earlier.
    ReplaceAllInPlace(page, placeholder, value);
}

std::u16string EscapeHtml(std::u16string_view text)
{
    std::u16string escaped;
    // A space becomes &nbsp;, so runs of spaces keep their width and the text does not break at
    // them: "a  b" becomes "a&nbsp;&nbsp;b".
    AppendEscaped(escaped, text,
                  {{u'&', u"&amp;"}, {u'<', u"&lt;"}, {u'>', u"&gt;"}, {u'"', u"&quot;"}, {u' ', u"&nbsp;"}});
    return escaped;
}

}  // namespace corvane
