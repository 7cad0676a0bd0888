/*
 * Tests the sitemap and URI list exports. SitemapUris picks which crawled pages go into a sitemap.
 * SaveSitemap writes that list as XML or as plain lines. ExportSitemap asks Yes/No for XML or
 * text, asks for a path, writes the file, then either opens it or shows an error. All dialogs go
 * through ScriptedShell, which records each request. SetUp loads only the language texts the
 * export uses, so captions, filters and messages can be compared exactly.
 */
#include "store/SitemapExport.h"
#include "store/AtomicFile.h"
#include "store/LanguageTexts.h"
#include "store/TextFileReading.h"
#include "support/TempFolder.h"
#include "text/Utf16Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace corvane {
namespace {

constexpr std::u16string_view kStart = u"https://example.com/";

// Builds a checked page record that would stay in a sitemap by default: status 200 and an HTML
// content type. Each caller changes one field to test one exclusion rule.
std::unique_ptr<PageRecord> Page(std::u16string uri, std::u16string md5, std::int32_t status = 200,
                                 std::u16string contentType = u"text/html; charset=utf-8")
{
    auto page = std::make_unique<PageRecord>();
    page->uri = std::move(uri);
    page->md5 = std::move(md5);
    page->statusCode = status;
    page->contentType = std::move(contentType);
    page->checked = true;
    return page;
}

// A crawl with one page for every reason to leave a page out, and the pages that stay in.
PageTable CrawlWithEveryKindOfPage()
{
    PageTable table;
    table.InsertSorted(Page(std::u16string(kStart), u"START", 404));  // listed as the start URI only
    table.InsertSorted(Page(u"https://example.com/a", u"A"));
    table.InsertSorted(Page(u"https://example.com/a-copy", u"A"));  // same content as /a, larger uri
    table.InsertSorted(Page(u"https://example.com/b?x=1&y='2'", u"B"));
    table.InsertSorted(Page(u"https://example.com/c", u"START"));  // the start page's digest does not count
    table.InsertSorted(Page(u"https://example.com/moved", u"M", 301));
    table.InsertSorted(Page(u"https://example.com/gone", u"G", 404));
    table.InsertSorted(Page(u"https://example.com/style.css", u"CSS", 200, u"text/css"));
    table.InsertSorted(Page(u"https://example.com/no-digest", u""));
    auto refresh = Page(u"https://example.com/refresh", u"R");
    refresh->metaRefresh = u"0; url=/a";
    table.InsertSorted(std::move(refresh));
    auto external = Page(u"https://other.example/", u"E");
    external->external = true;
    table.InsertSorted(std::move(external));
    return table;
}

// Only the start URI, /a, /b and /c remain. The table also holds a copy with duplicate content, a
// redirect, a 404 page, CSS, a page with no digest, a meta refresh and an external page; none of
// these appear. Each line ends in CRLF.
const std::string kExpectedText = "https://example.com/\r\n"
                                  "https://example.com/a\r\n"
                                  "https://example.com/b?x=1&y='2'\r\n"
                                  "https://example.com/c\r\n";

// The ampersand and apostrophes in /b become &amp; and &apos;, and nothing follows the closing
// urlset tag.
const std::string kExpectedXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\r\n"
    "\t<url>\r\n\t\t<loc>https://example.com/</loc>\r\n\t</url>\r\n"
    "\t<url>\r\n\t\t<loc>https://example.com/a</loc>\r\n\t</url>\r\n"
    "\t<url>\r\n\t\t<loc>https://example.com/b?x=1&amp;y=&apos;2&apos;</loc>\r\n\t</url>\r\n"
    "\t<url>\r\n\t\t<loc>https://example.com/c</loc>\r\n\t</url>\r\n"
    "</urlset>";

std::string ReadBytes(const std::filesystem::path& path)
{
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(path, bytes)) << path;
    return bytes;
}

// Answers the dialogs as scripted and records what the export asked for.
class ScriptedShell : public ExportShell {
public:
    // answerYes picks XML over text; a chosenPath of nullopt acts as a cancelled save dialog.
    bool answerYes = true;
    std::optional<std::filesystem::path> chosenPath;

    std::vector<SaveFileRequest> requests;
    std::u16string question;
    std::u16string errorText;
    std::u16string errorCaption;
    std::vector<std::filesystem::path> opened;

    bool AskYesNo(std::u16string_view text, std::u16string_view caption) override
    {
        // Text and caption are joined with "|" so one comparison checks both.
        question = std::u16string(text) + u"|" + std::u16string(caption);
        return answerYes;
    }
    std::optional<std::filesystem::path> AskSaveFilePath(const SaveFileRequest& request) override
    {
        requests.push_back(request);
        return chosenPath;
    }
    void ShowError(std::u16string_view text, std::u16string_view caption) override
    {
        errorText = text;
        errorCaption = caption;
    }
    void OpenFile(const std::filesystem::path& file) override { opened.push_back(file); }
};

class SitemapExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Loads only the numbered texts the export reads, so the expected filters, captions and
        // error prefix match these strings exactly.
        LoadLanguageBytes(EncodeUtf16LeWithBom(u"0555=Text files|*.txt||\r\n0556=Export\r\n0557=Cannot write\r\n"
                                               u"0568=XML sitemap?\r\n0569=Sitemap\r\n0570=XML files|*.xml||\r\n"
                                               u"0820=lacks a character:\r\n"));
        // The settings URI is the start URI that heads every sitemap.
        settings.URI = kStart;
    }

    test::TempFolder folder;
    WebsiteSettings settings;
    PageTable table = CrawlWithEveryKindOfPage();
    ScriptedShell shell;
};

TEST_F(SitemapExportTest, FilterKeepsStartUriFirstAndOneUriPerContent)
{
    // SitemapUris returns views into the table and into kStart, so both must outlive the result.
    const std::vector<std::u16string_view> uris = SitemapUris(table, kStart);
    const std::vector<std::u16string_view> expected{kStart, u"https://example.com/a",
                                                    u"https://example.com/b?x=1&y='2'", u"https://example.com/c"};
    EXPECT_EQ(uris, expected);
}

TEST_F(SitemapExportTest, EmptyTableGivesOnlyTheStartUri)
{
    // With no crawled pages, the start URI is still listed.
    EXPECT_EQ(SitemapUris(PageTable{}, kStart), std::vector<std::u16string_view>{kStart});
}

TEST_F(SitemapExportTest, XmlSitemapAnswersYes)
{
    shell.answerYes = true;
    shell.chosenPath = folder / "sitemap.xml";
    // Answering Yes gives an xml save request named sitemap.xml. Once written, the file is opened
    // once through the shell.
    EXPECT_EQ(ExportSitemap(shell, settings, table), ExportResult::Written);

    EXPECT_EQ(shell.question, u"XML sitemap?|Sitemap");
    ASSERT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(shell.requests[0].defaultExtension, u"xml");
    EXPECT_EQ(shell.requests[0].defaultFileName, u"sitemap.xml");
    EXPECT_EQ(shell.requests[0].filter, u"XML files|*.xml||");
    EXPECT_EQ(ReadBytes(folder / "sitemap.xml"), kExpectedXml);
    EXPECT_EQ(shell.opened, std::vector<std::filesystem::path>{folder / "sitemap.xml"});
}

TEST_F(SitemapExportTest, TextSitemapAnswersNo)
{
    shell.answerYes = false;
    shell.chosenPath = folder / "sitemap.txt";
    EXPECT_EQ(ExportSitemap(shell, settings, table), ExportResult::Written);

    ASSERT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(shell.requests[0].defaultExtension, u"txt");
    EXPECT_EQ(shell.requests[0].defaultFileName, u"sitemap.txt");
    EXPECT_EQ(shell.requests[0].filter, u"Text files|*.txt||");
    EXPECT_EQ(ReadBytes(folder / "sitemap.txt"), kExpectedText);
    EXPECT_EQ(shell.opened.size(), 1u);
}

TEST_F(SitemapExportTest, UrisAreWrittenAsTheyWereRequested)
{
    // A non-ASCII character is written percent-encoded as its UTF-8 bytes (ü becomes %C3%BC).
    // Control characters, CR, LF and space are percent-encoded too, and the lone surrogate becomes
    // %EF%BF%BD.
    table.InsertSorted(Page(u"https://example.com/ü", u"U"));
    table.InsertSorted(Page(u"https://example.com/x\x01y\r\nz w\xD800", u"W"));  // from a hostile Location
    ASSERT_TRUE(SaveSitemap(folder / "s.xml", SitemapKind::Xml, table, kStart));
    const std::string xml = ReadBytes(folder / "s.xml");
    EXPECT_NE(xml.find("<loc>https://example.com/%C3%BC</loc>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<loc>https://example.com/x%01y%0D%0Az%20w%EF%BF%BD</loc>"), std::string::npos) << xml;
    // No raw control byte other than tab, CR and LF may reach the file.
    EXPECT_TRUE(std::all_of(xml.begin(), xml.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\r' || c == '\n';
    }));
    ASSERT_TRUE(SaveSitemap(folder / "s.txt", SitemapKind::Text, table, kStart));
    const std::string text = ReadBytes(folder / "s.txt");
    EXPECT_NE(text.find("https://example.com/%C3%BC\r\n"), std::string::npos);
    EXPECT_NE(text.find("https://example.com/x%01y%0D%0Az%20w%EF%BF%BD\r\n"), std::string::npos);
}

TEST_F(SitemapExportTest, CancelWritesNothing)
{
    // Cancelling the path dialog writes no file, opens nothing and shows no error.
    shell.chosenPath = std::nullopt;
    EXPECT_EQ(ExportSitemap(shell, settings, table), ExportResult::Cancelled);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    EXPECT_TRUE(shell.opened.empty());
    EXPECT_TRUE(shell.errorText.empty());
}

TEST_F(SitemapExportTest, UnwritablePathShowsTheErrorBox)
{
    shell.chosenPath = folder / "no-such-folder" / "sitemap.xml";
    EXPECT_EQ(ExportSitemap(shell, settings, table), ExportResult::Failed);
    // The error text is the "Cannot write" text, the path, then a line with the system's error
    // message; the caption is the Export text.
    EXPECT_EQ(shell.errorText,
              u"Cannot write " + FromUtf8(shell.chosenPath->string()) + u"\nNo such file or directory");
    EXPECT_EQ(shell.errorCaption, u"Export");
    EXPECT_TRUE(shell.opened.empty());
}

// A host name is not percent-encoded, so a character outside Windows-1252 cannot be written. The
// export fails, the earlier file is left unchanged, and the error ends with the "lacks a
// character" text.
TEST_F(SitemapExportTest, UriOutsideWindows1252FailsAndKeepsTheOldFile)
{
    const auto path = folder / "sitemap.txt";
    ASSERT_TRUE(WriteFileAtomically(path, "old\r\n"));
    settings.URI = u"https://日本.example/";  // a host name is not encoded for the file
    shell.answerYes = false;
    shell.chosenPath = path;
    EXPECT_EQ(ExportSitemap(shell, settings, table), ExportResult::Failed);
    EXPECT_EQ(ReadBytes(path), "old\r\n");
    EXPECT_TRUE(shell.errorText.ends_with(u"\nlacks a character: ansi")) << ToUtf8(shell.errorText);
}

TEST_F(SitemapExportTest, UriListHoldsTheShownRowsInTheirOrder)
{
    const PageRecord* css = table.Find(u"https://example.com/style.css");
    const PageRecord* gone = table.Find(u"https://example.com/gone");
    const PageRecord* external = table.Find(u"https://other.example/");
    shell.chosenPath = folder / "urilist.txt";
    // ExportUriList applies no sitemap filtering: the external page, CSS and 404 rows are written
    // in the order given.
    EXPECT_EQ(ExportUriList(shell, {external, css, gone}), ExportResult::Written);

    ASSERT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(shell.requests[0].defaultFileName, u"urilist.txt");
    EXPECT_EQ(shell.requests[0].filter, u"Text files|*.txt||");
    EXPECT_EQ(ReadBytes(folder / "urilist.txt"),
              "https://other.example/\r\nhttps://example.com/style.css\r\nhttps://example.com/gone\r\n");
    EXPECT_EQ(shell.opened.size(), 1u);
}

TEST_F(SitemapExportTest, EmptyGridGivesAnEmptyList)
{
    shell.chosenPath = folder / "urilist.txt";
    EXPECT_EQ(ExportUriList(shell, {}), ExportResult::Written);
    // An empty row list still counts as Written and produces an empty file.
    EXPECT_EQ(ReadBytes(folder / "urilist.txt"), "");
}

}  // namespace
}  // namespace corvane
