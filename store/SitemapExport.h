// The XML sitemap (Sitemaps protocol 0.9), the text sitemap and the URI list of the grid, built from a
// loaded page table and written through the charset writer. Call on the user-interface thread while no
// crawl runs; the page table is only read.
//
// The XML file is UTF-8 without a byte-order mark, the text files Windows-1252 ("ansi"). Every URI is
// written in the form it was requested in (RequestUriText): no control character reaches a file, and
// only a host name with a character that Windows-1252 lacks can make a text export fail, with the
// error box instead of a changed URI.
#pragma once

#include "model/PageRecord.h"
#include "model/PageTable.h"
#include "model/WebsiteSettings.h"
#include "store/CharsetWriter.h"
#include "store/ExportShell.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

enum class SitemapKind { Xml, Text };

enum class ExportResult { Cancelled, Written, Failed };

// The start URI, then the uri of every page of the table (in table order) that belongs in a sitemap:
// status 200, no meta refresh, a digest, internal, an HTML content type, not the start URI, and no
// digest equal to that of a page listed before it. The views point into `startUri` and `table`.
std::vector<std::u16string_view> SitemapUris(const PageTable& table, std::u16string_view startUri);

// & < > " ' as XML entities.
std::u16string EscapeXml(std::u16string_view text);

// The whole XML file: declaration, urlset, one url element per URI in its request form, CR LF line ends
// and none after the closing tag.
std::u16string BuildXmlSitemap(const std::vector<std::u16string_view>& uris);
// One URI in its request form per line, each line (the last too) ended by CR LF: the text sitemap and
// the URI list.
std::u16string BuildUriLines(const std::vector<std::u16string_view>& uris);

// Writes the sitemap of `table` for `startUri` to `path` in its charset. False when the text cannot
// be converted or the file cannot be written (`failure`, if given, says which); an existing file then
// stays as it was.
bool SaveSitemap(const std::filesystem::path& path, SitemapKind kind, const PageTable& table,
                 std::u16string_view startUri, SaveFailure* failure = nullptr);

// Writes the URI list of `rows` (their uris, in the order given) to `path` in Windows-1252. False when a
// URI cannot be converted or the file cannot be written (`failure`, if given, says which); an existing
// file then stays as it was.
bool SaveUriList(const std::filesystem::path& path, const std::vector<const PageRecord*>& rows,
                 SaveFailure* failure = nullptr);

// The charset name of a sitemap kind: "utf-8" for XML, "ansi" for text (also that of the URI list).
std::string_view SitemapCharset(SitemapKind kind);

// Asks XML or text (language texts 568/569), asks for the file, writes the sitemap of the current
// website, then opens the file; a failure shows language text 557, the path and its cause, caption 556.
ExportResult ExportSitemap(ExportShell& shell, const WebsiteSettings& settings, const PageTable& table);

// The URI list of the rows the grid shows, in their order: asks for the file, writes, opens it.
ExportResult ExportUriList(ExportShell& shell, const std::vector<const PageRecord*>& rows);

}  // namespace corvane
