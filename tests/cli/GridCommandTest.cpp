/*
 * Drives the grid and urilist commands through TempWorkspace::Run against one saved crawl result
 * and checks what they write: the aligned table, tab, comma and semicolon exports in several
 * charsets, JSON and plain URI lists. The GridCommand fixture adds one website, builds a PageTable
 * of four records in memory and saves it with SaveCrawlResult, so every command reads that file
 * and nothing is crawled. Row options choose the rows, while format, delimiter and charset choose
 * the encoding. Each misuse must end with exit code 2 and a single error line.
 */
#include "CliTestSupport.h"
#include "store/CrawlResultFile.h"
#include "store/ProjectFile.h"
#include "store/TextFileReading.h"
#include "store/Workspace.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace corvane::cli::test {
namespace {

using namespace std::string_literals;

// True when part occurs anywhere in text; an empty part always matches, since find returns 0 for
// it.
bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Splits text at each occurrence of end. A trailing separator adds no empty last line, so
// "a\r\nb\r\n" gives {"a", "b"}, but two separators in a row give an empty string between them;
// empty text gives no lines.
std::vector<std::string> Lines(const std::string& text, const std::string& end = "\n")
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t next = text.find(end, at);
        lines.push_back(text.substr(at, next - at));
        // With no separator left, next is npos and the substr above took the rest, so at jumps to
        // the end and the loop stops.
        at = next == std::string::npos ? text.size() : next + end.size();
    }
    return lines;
}

// A workspace with website 1 "Shop" and a saved crawl of four pages:
//   id 0 http://shop.example/       200, 5000 bytes, links to 1, 2, 3
//   id 1 http://shop.example/a      200, 1234 bytes, title with a quote and a comma
//   id 2 http://shop.example/b      404
//   id 3 https://ext.example/       external, never requested (SKIPEXTERNAL is on)
class GridCommand : public ::testing::Test {
protected:
    // EXPECT lets a failed step be reported while the constructor carries on; list.paths.at(0)
    // throws if enumeration found no website.
    GridCommand()
    {
        EXPECT_EQ(workspace.Run({"add", "Shop", "http://shop.example/"}).code, 0);
        WebsiteList list;
        EXPECT_TRUE(EnumerateWebsites(workspace.Folder(), list));
        WebsiteSettings settings;
        EXPECT_TRUE(Load(settings, list.paths.at(0)));
        PageTable table;
        // The link lists hold ids of the URI-sorted order: the bare home URI sorts before /a and
        // /b, and every http: URI before https: because ':' is below 's', giving ids 0 to 3 as
        // listed above.
        Add(table, u"http://shop.example/", 200, u"OK", 5000, u"Home", {}, {1, 2, 3});
        Add(table, u"http://shop.example/a", 200, u"OK", 1234, u"Say \"hi\", a", {0}, {});
        Add(table, u"http://shop.example/b", 404, u"Not Found", 12, u"", {0}, {});
        // The reference returned by Add lets the record be changed after insertion; with its
        // content type cleared, the table shows that cell blank rather than "-".
        PageRecord& external = Add(table, u"https://ext.example/", 0, u"", 0, u"", {0}, {});
        external.external = true;
        external.contentType.clear();
        table.NumberRecords();
        EXPECT_TRUE(SaveCrawlResult(table, settings, false));
    }

    // The table takes ownership of the record, and the returned reference points into the table.
    // Every record starts as text/html, and depth is 0 only for a page with no links in, otherwise
    // 1.
    static PageRecord& Add(PageTable& table, std::u16string uri, std::int32_t status, std::u16string statusText,
                           std::int64_t size, std::u16string title, IdList in, IdList out)
    {
        auto page = std::make_unique<PageRecord>();
        page->uri = std::move(uri);
        page->statusCode = status;
        page->statusText = std::move(statusText);
        page->contentType = u"text/html";
        page->size = size;
        page->title = std::move(title);
        page->linksIn = std::move(in);
        page->linksOut = std::move(out);
        page->depth = page->linksIn.empty() ? 0 : 1;
        return table.InsertSorted(std::move(page));
    }

    // A failed read is recorded as a non-fatal failure naming the path, so the test goes on and
    // its later comparison shows what was read.
    std::string ReadFile(const std::filesystem::path& path) const
    {
        std::string bytes;
        EXPECT_TRUE(ReadFileBytes(path, bytes)) << path;
        return bytes;
    }

    TempWorkspace workspace;
};

// Sizes group thousands with a dot and align right (5000 becomes 5.000), status joins code and
// text as "200 (OK)", and title-length counts characters, 11 for Say "hi", a. The verdict is ok
// for 200, broken for 404 and "-" for the page never requested.
TEST_F(GridCommand, TableShowsTheCellsOfTheWindow)
{
    const CliResult result = workspace.Run({"grid", "1"});
    ASSERT_EQ(result.code, 0) << result.err;
    // The external page was never requested: its status, size and links out are unknown ("-"), its depth
    // and links in are real.
    EXPECT_EQ(
        result.out,
        "All pages of Shop | 4 pages\n"
        "uri                    external  status           content-type   size  charset  depth  links-in  "
        "links-out  md5  title        title-length  description  description-length  keywords  keywords-length  "
        "meta-refresh  robots  canonical  verdict\n"
        "http://shop.example/   internal  200 (OK)         text/html     5.000  -            0         0          "
        "3  -    Home                    4  -                             -  -                       -  -          "
        "   -       -          ok\n"
        "http://shop.example/a  internal  200 (OK)         text/html     1.234  -            1         1          "
        "0  -    Say \"hi\", a            11  -                             -  -                       -  -       "
        "      -       -          ok\n"
        "http://shop.example/b  internal  404 (Not Found)  text/html        12  -            1         1          "
        "0  -    -                       -  -                             -  -                       -  -          "
        "   -       -          broken\n"
        "https://ext.example/   external  -                                  -  -            1         1          "
        "-  -    -                       -  -                             -  -                       -  -          "
        "   -       -          -\n");
}

// With --no-external, three rows remain and size:desc orders them 5000, 1234, 12. The ID column
// counts the written rows from 1, so /a is 2 here but 1 in the searched export below. Even TSV
// quotes a field that holds a quote, doubling each quote inside it.
TEST_F(GridCommand, FiltersSearchesAndSortChooseTheRows)
{
    const CliResult result =
        workspace.Run({"grid", "1", "--no-external", "--sort", "size:desc", "--format", "tsv", "--charset", "UTF-8"});
    ASSERT_EQ(result.code, 0) << result.err;
    // UTF-8 output starts with its three-byte byte order mark, which is cut off before the lines
    // are split at CRLF.
    ASSERT_TRUE(result.out.starts_with("\xEF\xBB\xBF")) << result.out;
    const std::vector<std::string> lines = Lines(result.out.substr(3), "\r\n");
    ASSERT_EQ(lines.size(), 4u) << result.out;
    EXPECT_TRUE(lines[0].starts_with("ID\tURI\tStatuscode\t")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("1\thttp://shop.example/\t200\tOK\tHome\t")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("2\thttp://shop.example/a\t200\tOK\t\"Say \"\"hi\"\", a\"\t")) << lines[2];
    EXPECT_TRUE(lines[3].starts_with("3\thttp://shop.example/b\t404\t")) << lines[3];

    // The title search ignores case, so SAY matches Say, and --no-status-4xx drops /b. That leaves
    // /a as the only row, under the header.
    const CliResult searched = workspace.Run(
        {"grid", "1", "--search-title", "SAY", "--no-status-4xx", "--format", "csv", "--charset", "us-ascii"});
    ASSERT_EQ(searched.code, 0) << searched.err;
    EXPECT_EQ(Lines(searched.out, "\r\n").size(), 2u) << searched.out;
    EXPECT_TRUE(Has(searched.out, "\r\n1,http://shop.example/a,200,OK,\"Say \"\"hi\"\", a\",text/html,,1234,"))
        << searched.out;
}

// With -o only the file path goes to standard output. The file holds raw values, so the external
// page, row 4, has status 0 and empty fields where the table showed "-".
TEST_F(GridCommand, CsvFileWithTheChosenDelimiter)
{
    const std::filesystem::path file = workspace.Folder() / "pages.csv";
    const CliResult result = workspace.Run(
        {"grid", "1", "--format", "csv", "--delimiter", ";", "--charset", "windows-1252", "-o", file.string()});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, file.string() + "\n");
    const std::string csv = ReadFile(file);
    EXPECT_TRUE(csv.starts_with("ID;URI;Statuscode;Status-Text;Title;")) << csv;
    EXPECT_TRUE(Has(csv, "\r\n4;https://ext.example/;0;;;;;0;;;1;1;0;;;;\r\n")) << csv;  // raw values
}

// With no settings the CSV export is UTF-16LE with a byte order mark and a comma delimiter: each
// of I, D and the comma is followed by a zero byte, which the s suffix keeps in the std::string.
// The config.ini written next sets the delimiter, spaces around it ignored, and the charset to
// UTF-8.
TEST_F(GridCommand, CsvDefaultsAreTheExportsRememberedChoice)
{
    const CliResult unicode = workspace.Run({"grid", "1", "--format", "csv"});
    ASSERT_EQ(unicode.code, 0) << unicode.err;
    EXPECT_TRUE(unicode.out.starts_with("\xFF\xFE"
                                        "I\0D\0,\0"s))
        << unicode.out.substr(0, 8);

    std::ofstream(workspace.Folder() / "config.ini") << "[CONFIG]\nCSVDEL= ; \nCSVCHARSET=UTF\n";
    const CliResult remembered = workspace.Run({"grid", "1", "--format", "csv"});
    ASSERT_EQ(remembered.code, 0) << remembered.err;
    EXPECT_TRUE(remembered.out.starts_with("\xEF\xBB\xBF"
                                           "ID;URI;"))
        << remembered.out.substr(0, 8);  // utf-8
}

// --links-out keeps the pages in the named page's out list, ids 1 to 3. Each object takes one
// line, all but the last ending in a comma. JSON ids are record ids, not row numbers, and the home
// page has no links in, so --links-in gives "[]".
TEST_F(GridCommand, JsonHoldsTheRecordFields)
{
    const CliResult result = workspace.Run({"grid", "1", "--format", "json", "--links-out", "http://shop.example/"});
    ASSERT_EQ(result.code, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 5u) << result.out;
    EXPECT_EQ(lines[0], "[");
    EXPECT_EQ(
        lines[1],
        "{\"id\":1,\"external\":false,\"uri\":\"http://shop.example/a\",\"statusCode\":200,\"statusText\":\"OK\","
        "\"contentType\":\"text/html\",\"md5\":\"\",\"size\":1234,\"errorCount\":0,\"linksIn\":[0],\"linksOut\":[],"
        "\"anchors\":[],\"title\":\"Say \\\"hi\\\", a\",\"charset\":\"\",\"depth\":1,\"description\":\"\","
        "\"keywords\":\"\",\"metaRefresh\":\"\",\"robots\":\"\",\"canonical\":\"\",\"verdict\":\"ok\","
        "\"rechecked\":false},");
    EXPECT_TRUE(lines[3].starts_with("{\"id\":3,\"external\":true,\"uri\":\"https://ext.example/\"")) << lines[3];
    EXPECT_EQ(lines[4], "]");

    const CliResult none = workspace.Run({"grid", "1", "--format", "json", "--links-in", "http://shop.example/"});
    EXPECT_EQ(none.out, "[]\n");
}

// urilist takes grid's row options. Of the home page's three targets, --no-status-4xx drops /b,
// and the external page stays because its status 0 is not 4xx.
TEST_F(GridCommand, UriListOfTheSameRows)
{
    const std::filesystem::path file = workspace.Folder() / "list.txt";
    const CliResult result =
        workspace.Run({"urilist", "1", "--links-out", "http://shop.example/", "--no-status-4xx", "-o", file.string()});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(ReadFile(file), "http://shop.example/a\r\nhttps://ext.example/\r\n");
}

// --delimiter belongs to CSV alone, --charset is refused for JSON, --links-in and --links-out
// exclude each other, page names compare with case, and an output file in a folder that does not
// exist is a mistake too.
TEST_F(GridCommand, MistakesGiveOneLineAndExitCodeTwo)
{
    const std::vector<std::vector<std::string>> mistakes = {
        {"grid"},
        {"grid", "2"},
        {"grid", "1", "--format", "xml"},
        {"grid", "1", "--delimiter", "|", "--format", "csv"},
        {"grid", "1", "--delimiter", ";"},  // a table has no delimiter
        {"grid", "1", "--format", "tsv", "--delimiter", ","},
        {"grid", "1", "--format", "json", "--charset", "utf-8"},
        {"grid", "1", "--format", "csv", "--charset", "latin9"},
        {"grid", "1", "--sort", "colour"},
        {"grid", "1", "--sort", "size:up"},
        {"grid", "1", "--sort", ""},  // the blank column has no name
        {"grid", "1", "--links-in", "http://shop.example/", "--links-out", "http://shop.example/"},
        {"grid", "1", "--links-in", "http://shop.example/A"},  // no such page: case matters
        {"grid", "1", "--links-in"},
        {"grid", "1", "--no-such-flag"},
        {"urilist", "1", "--format", "csv"},
        {"urilist", "1", "-o", (workspace.Folder() / "missing" / "list.txt").string()},
    };
    for (const auto& words : mistakes) {
        const CliResult result = workspace.Run(words);
        std::string joined;
        for (const std::string& word : words)
            joined += word + " ";
        EXPECT_EQ(result.code, 2) << joined;
        EXPECT_TRUE(result.err.starts_with("corvane: ")) << joined << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << joined << result.err;
    }
}

// The command reads this latest result, whose only title Grüße holds a character US-ASCII cannot
// encode. It must exit 2, write nothing to standard output and name the charset in the error.
TEST_F(GridCommand, UnmappableCharacterFailsWithoutOutput)
{
    // The URI of the table is ASCII; a title that US-ASCII cannot hold comes from a second crawl.
    WebsiteList list;
    ASSERT_TRUE(EnumerateWebsites(workspace.Folder(), list));
    WebsiteSettings settings;
    ASSERT_TRUE(Load(settings, list.paths.at(0)));
    PageTable table;
    Add(table, u"http://shop.example/", 200, u"OK", 1, u"Grüße", {}, {});
    table.NumberRecords();
    ASSERT_TRUE(SaveCrawlResult(table, settings, false));

    const CliResult result = workspace.Run({"grid", "1", "--format", "csv", "--charset", "us-ascii"});
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(Has(result.err, "us-ascii")) << result.err;
}

// Both commands refuse a website with no saved crawl, with exit 2 and this exact message.
TEST(GridCommandWithoutCrawl, SaysToCrawlFirst)
{
    TempWorkspace workspace;
    ASSERT_EQ(workspace.Run({"add", "New", "http://new.example/"}).code, 0);
    for (const char* command : {"grid", "urilist"}) {
        const CliResult result = workspace.Run({command, "1"});
        EXPECT_EQ(result.code, 2);
        EXPECT_EQ(result.err, "corvane: website 1 has no crawl result yet; run 'corvane crawl 1' first\n");
    }
}

TEST(GridCommandHelp, ListsTheRowOptions)
{
    TempWorkspace workspace;
    const CliResult help = workspace.Run({"help"});
    for (const char* flag :
         {"--no-internal", "--no-external", "--no-status-below-300", "--no-status-3xx", "--no-status-4xx",
          "--no-status-5xx", "--html-only", "--search-keywords", "--links-out", "urilist N"})
        EXPECT_TRUE(Has(help.out, flag)) << flag;
}

}  // namespace
}  // namespace corvane::cli::test
