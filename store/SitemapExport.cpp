/*
 * Builds the XML sitemap, the text sitemap and the URI list as UTF-16 text and writes them with
 * SaveTextInCharset. ExportSitemap asks for the kind and then the path. BuildSitemap picks the
 * URIs with SitemapUris and formats them with BuildXmlSitemap or BuildUriLines. SaveAndOpen writes
 * the file and then opens it, or shows the error box. SaveSitemap and SaveUriList run the same
 * build and write steps without any dialog. CharsetOf is the single source of the charset for all
 * of them, so the encoding a file is written in matches the one its text was built for.
 */
#include "store/SitemapExport.h"

#include "store/CharsetWriter.h"
#include "store/ExportFailure.h"
#include "store/LanguageTexts.h"
#include "text/RequestUri.h"
#include "text/Utf16Text.h"

#include <unordered_set>

namespace corvane {

namespace {

// Language texts of the export dialogs.
constexpr int kTextFilesFilter = 555;
constexpr int kSitemapKindQuestion = 568;
constexpr int kSitemapKindCaption = 569;
constexpr int kXmlFilesFilter = 570;

constexpr std::u16string_view kLineEnd = u"\r\n";

// The start URI is excluded here because SitemapUris always puts it first. A page needs a
// non-empty md5 so that digest de-duplication can apply to it. The content type only has to
// contain "text/html", so "text/html; charset=utf-8" qualifies too.
bool BelongsInSitemap(const PageRecord& page, std::u16string_view startUri)
{
    return page.statusCode == 200 && page.metaRefresh.empty() && !page.md5.empty() && !page.external &&
        page.contentType.find(u"text/html") != std::u16string::npos && page.uri != startUri;
}

// The default extension, the suggested file name and the filter text of the save dialog follow the
// chosen kind.
SaveFileRequest SitemapFileRequest(SitemapKind kind)
{
    if (kind == SitemapKind::Xml)
        return {u"xml", u"sitemap.xml", LanguageText(kXmlFilesFilter)};
    return {u"txt", u"sitemap.txt", LanguageText(kTextFilesFilter)};
}

// Writes the file and then opens it, or shows the error box.
ExportResult SaveAndOpen(ExportShell& shell, const std::filesystem::path& path, std::u16string_view text,
                         std::string_view charset)
{
    // A failed write shows the charset with the path and the cause, and does not open the file.
    SaveFailure failure;
    if (!SaveTextInCharset(path, text, charset, ByteOrderMark::Omit, &failure)) {
        ShowSaveFailure(shell, path, failure, FromUtf8(charset));
        return ExportResult::Failed;
    }
    shell.OpenFile(path);
    return ExportResult::Written;
}

// The text sitemap and the URI list.
constexpr std::string_view kTextFileCharset = "ansi";

// SaveSitemap, SitemapCharset and ExportSitemap all take their charset from here.
std::string_view CharsetOf(SitemapKind kind)
{
    return kind == SitemapKind::Xml ? "utf-8" : kTextFileCharset;
}

// The views point into the rows' uri strings and are used only while building the text.
std::u16string UriListText(const std::vector<const PageRecord*>& rows)
{
    std::vector<std::u16string_view> uris;
    uris.reserve(rows.size());
    for (const PageRecord* row : rows)
        uris.push_back(row->uri);
    return BuildUriLines(uris);
}

std::u16string BuildSitemap(SitemapKind kind, const PageTable& table, std::u16string_view startUri)
{
    const std::vector<std::u16string_view> uris = SitemapUris(table, startUri);
    return kind == SitemapKind::Xml ? BuildXmlSitemap(uris) : BuildUriLines(uris);
}

}  // namespace

// The first page seen with a given md5 wins. For example, if "/a" and "/a?x" share a digest, only
// "/a" is listed. The start URI is listed even when the table does not contain it.
std::vector<std::u16string_view> SitemapUris(const PageTable& table, std::u16string_view startUri)
{
    std::vector<std::u16string_view> uris{startUri};
    std::unordered_set<std::u16string_view> listedDigests;
    for (const PageRecord& page : table) {
        if (BelongsInSitemap(page, startUri) && listedDigests.insert(page.md5).second)
            uris.push_back(page.uri);
    }
    return uris;
}

std::u16string EscapeXml(std::u16string_view text)
{
    std::u16string out;
    // Each of the five characters is replaced by its entity, and every other character is copied
    // unchanged.
    AppendEscaped(out, text,
                  {{u'&', u"&amp;"}, {u'<', u"&lt;"}, {u'>', u"&gt;"}, {u'"', u"&quot;"}, {u'\'', u"&apos;"}});
    return out;
}

std::u16string BuildXmlSitemap(const std::vector<std::u16string_view>& uris)
{
    std::u16string xml;
    // The declaration names UTF-8 because CharsetOf writes XML in "utf-8".
    xml += u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    xml += kLineEnd;
    xml += u"<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">";
    xml += kLineEnd;
    for (std::u16string_view uri : uris) {
        xml += u"\t<url>";
        xml += kLineEnd;
        xml += u"\t\t<loc>";
        // The request form is escaped afterwards, so a "&" in a query string becomes "&amp;"
        // inside loc.
        xml += EscapeXml(RequestUriText(uri));
        xml += u"</loc>";
        xml += kLineEnd;
        xml += u"\t</url>";
        xml += kLineEnd;
    }
    // No line end follows the closing tag, unlike every line before it.
    xml += u"</urlset>";
    return xml;
}

std::u16string BuildUriLines(const std::vector<std::u16string_view>& uris)
{
    std::u16string text;
    for (std::u16string_view uri : uris) {
        text += RequestUriText(uri);
        // Every line gets CR LF, including the last one.
        text += kLineEnd;
    }
    return text;
}

bool SaveSitemap(const std::filesystem::path& path, SitemapKind kind, const PageTable& table,
                 std::u16string_view startUri, SaveFailure* failure)
{
    return SaveTextInCharset(path, BuildSitemap(kind, table, startUri), CharsetOf(kind), ByteOrderMark::Omit, failure);
}

bool SaveUriList(const std::filesystem::path& path, const std::vector<const PageRecord*>& rows, SaveFailure* failure)
{
    return SaveTextInCharset(path, UriListText(rows), kTextFileCharset, ByteOrderMark::Omit, failure);
}

std::string_view SitemapCharset(SitemapKind kind)
{
    return CharsetOf(kind);
}

ExportResult ExportSitemap(ExportShell& shell, const WebsiteSettings& settings, const PageTable& table)
{
    // Yes chooses XML and No chooses text.
    const SitemapKind kind = shell.AskYesNo(LanguageText(kSitemapKindQuestion), LanguageText(kSitemapKindCaption))
        ? SitemapKind::Xml
        : SitemapKind::Text;
    const std::optional<std::filesystem::path> path = shell.AskSaveFilePath(SitemapFileRequest(kind));
    // Cancelling the save dialog returns before anything is built or written.
    if (!path)
        return ExportResult::Cancelled;
    // The website's address from SiteAddress serves as the start URI, so it heads the list.
    return SaveAndOpen(shell, *path, BuildSitemap(kind, table, SiteAddress(settings)), CharsetOf(kind));
}

ExportResult ExportUriList(ExportShell& shell, const std::vector<const PageRecord*>& rows)
{
    const std::optional<std::filesystem::path> path =
        shell.AskSaveFilePath({u"txt", u"urilist.txt", LanguageText(kTextFilesFilter)});
    if (!path)
        return ExportResult::Cancelled;
    return SaveAndOpen(shell, *path, UriListText(rows), kTextFileCharset);
}

}  // namespace corvane
