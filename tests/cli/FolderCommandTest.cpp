/*
 * Tests crawling a folder on disk instead of a web site. The fixture writes two linked pages, one
 * page no link reaches, a text file and a log file into a folder named with a space, under a fresh
 * temporary folder. The tests cover missing files and orphans, and the same folder given as a path
 * or a file: URI. They also cover a deployed --site-url used in sitemaps, annotations naming the
 * source file and line, and folders refused with exit 2.
 */
#include "CliTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace corvane::cli::test {
namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class FolderCommandTest : public ::testing::Test {
protected:
    FolderCommandTest()
    {
        corvane::test::WriteTestFile(site_ / "index.html",
                                     "<title>Home</title><a href=\"/guide/\">guide</a> <a href=\"gone.html\">gone</a>");
        corvane::test::WriteTestFile(site_ / "guide" / "index.html", "<title>Guide</title><a href=\"../\">home</a>");
        corvane::test::WriteTestFile(site_ / "old" / "draft.html", "<title>Draft</title>");
        corvane::test::WriteTestFile(site_ / "notes.txt", "no web type? it has one: text/plain");
        // build.log must be neither linked nor reported as an orphan, unlike notes.txt.
        corvane::test::WriteTestFile(site_ / "build.log", "not served to browsers");
    }

    corvane::test::TempFolder temp_;
    fs::path site_ = fs::canonical(temp_.Path()) / "my site";
    TempWorkspace workspace_;
};

TEST_F(FolderCommandTest, CrawlsAFolderFromDiskAndListsTheFilesNoLinkReaches)
{
    const fs::path json = workspace_.Folder() / "links.json";
    // `json=` writes the findings to a file, while `--orphans` prints each file no link reaches on
    // standard output.
    const CliResult result =
        workspace_.Run({"crawl", site_.string(), "--quiet", "--orphans", "--output", "json=" + json.string()});
    // The missing page makes the crawl fail, as a 404 of a web site does.
    EXPECT_EQ(result.code, 1) << result.err;
    std::ifstream file(json);
    const std::string findings((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(Has(findings, "Not found on disk")) << findings;
    // The space in "my site" appears as %20 in the file URI.
    EXPECT_TRUE(Has(findings, "file://" + site_.parent_path().string() + "/my%20site/gone.html")) << findings;
    // notes.txt and old/draft.html are orphans. Both index pages are reached by links, and
    // build.log is not mentioned at all.
    EXPECT_TRUE(Has(result.out, "orphan: notes.txt\n")) << result.out;
    EXPECT_TRUE(Has(result.out, "orphan: old/draft.html\n")) << result.out;
    EXPECT_FALSE(Has(result.out, "orphan: index.html")) << result.out;
    EXPECT_FALSE(Has(result.out, "orphan: guide/index.html")) << result.out;
    EXPECT_FALSE(Has(result.out, "build.log")) << result.out;

    // The same folder named as a file: URI is the same website.
    EXPECT_EQ(workspace_.Run({"crawl", "file://" + site_.string(), "--quiet"}).code, 1);
    const CliResult list = workspace_.Run({"list"});
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 1) << list.out;
}

TEST_F(FolderCommandTest, ADeployedAddressNamesThePagesAndItsSitemap)
{
    // Writing gone.html removes the only broken link, so this crawl exits 0.
    corvane::test::WriteTestFile(site_ / "gone.html", "<title>Back</title>");
    const CliResult result =
        workspace_.Run({"crawl", "file://" + site_.string() + "/", "--quiet", "--site-url", "https://www.example.org"});
    EXPECT_EQ(result.code, 0) << result.err << result.out;
    // SITEURL is stored with a trailing slash added to the address as given.
    EXPECT_TRUE(Has(workspace_.Run({"show", "1"}).out, "SITEURL\thttps://www.example.org/\n"));
    const fs::path sitemap = workspace_.Folder() / "sitemap.txt";
    ASSERT_EQ(workspace_.Run({"sitemap", "1", "--txt", "-o", sitemap.string()}).code, 0);
    std::ifstream file(sitemap);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The guide folder's page is named under the deployed address.
    EXPECT_TRUE(Has(text, "https://www.example.org/guide/")) << text;
}

TEST_F(FolderCommandTest, AnnotationsNameTheSourceFileAndTheLine)
{
    const fs::path sarif = workspace_.Folder() / "links.sarif";
    // `github=-` writes annotation lines to standard output, and `sarif=` writes a SARIF file.
    const CliResult result = workspace_.Run(
        {"crawl", site_.string(), "--quiet", "--output", "github=-", "--output", "sarif=" + sarif.string()});
    EXPECT_EQ(result.code, 1) << result.err;
    // The missing page is linked from the home page, which the folder's address answers with index.html.
    EXPECT_TRUE(Has(result.out, "::error file=index.html,line=1,col=") &&
                Has(result.out, ",title=Failing link 404 Not found on disk::"))
        << result.out;
    std::ifstream file(sarif);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(Has(text, "\"artifactLocation\": {\"uri\": \"index.html\"}, \"region\": {\"startLine\": 1")) << text;

    // Relative to the repository that holds the folder: the folder's name comes first, escaped in SARIF.
    const CliResult fromRoot = workspace_.Run({"report", "1", "--source-root", site_.parent_path().string(), "--output",
                                               "github=-", "--output", "sarif=" + sarif.string()});
    EXPECT_TRUE(Has(fromRoot.out, "::error file=my site/index.html,line=1")) << fromRoot.out;
    std::ifstream again(sarif);
    const std::string relative((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(Has(relative, "\"uri\": \"my%20site/index.html\"")) << relative;
}

TEST_F(FolderCommandTest, AFolderThatCannotBeCheckedIsAUsageError)
{
    struct Case {
        std::vector<std::string> words;
        std::string message;
    };
    const std::string file = (site_ / "index.html").string();
    // Each case must exit 2 with its message. c.words[1] names the failing case, which is "docs"
    // for the add case.
    const Case cases[] = {
        {{"crawl", (site_ / "nowhere").string()}, "does not exist"},
        {{"crawl", "./no-such-folder-here"}, "does not exist"},
        {{"crawl", file}, "is a file, not a folder"},
        {{"add", "docs", file}, "is a file, not a folder"},
        {{"crawl", site_.string(), "--site-url", "ftp://example.org/"}, "must be an http:// or https:// address"},
        {{"crawl", "https://www.example.org/", "--orphans"}, "is no folder"},
        {{"crawl", site_.string(), "--source-root", file}, "option --source-root needs a folder"},
    };
    for (const Case& c : cases) {
        const CliResult result = workspace_.Run(c.words);
        EXPECT_EQ(result.code, 2) << c.words[1];
        EXPECT_TRUE(Has(result.err, c.message)) << result.err;
    }
    // Nothing was registered by the refused commands.
    EXPECT_TRUE(Has(workspace_.Run({"list"}).out, "no websites")) << workspace_.Run({"list"}).out;
}

TEST_F(FolderCommandTest, AddRegistersAFolder)
{
    const CliResult added = workspace_.Run({"add", "docs", site_.string()});
    EXPECT_EQ(added.code, 0) << added.err;
    const CliResult shown = workspace_.Run({"show", "docs"});
    EXPECT_TRUE(Has(shown.out, "URI\tfile://")) << shown.out;
    EXPECT_TRUE(Has(shown.out, "/my%20site/\n")) << shown.out;
}

}  // namespace
}  // namespace corvane::cli::test
