/*
 * Runs crawls against a local FixtureSite and checks the machine-readable outputs the commands
 * write. AddSite serves a home page with one broken link and one link to a missing anchor.
 * ExpectValid checks each file against a JSON schema or the JUnit validator, and for any other
 * format only that the file is not empty. The tests cover --output and --fail-on on crawl, report
 * rebuilding the same findings from the saved crawl result, diff comparing the last two crawls,
 * and the script under scripts run twice with the environment a CI job would pass it.
 */
#include "CliTestSupport.h"
#include "support/FixtureSite.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace corvane::cli::test {
namespace {

using corvane::test::FixtureSite;
using corvane::test::ProgramResult;

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A home page with a broken link, a missing anchor and a good page.
void AddSite(FixtureSite& site)
{
    site.Add("/",
             {200, "text/html",
              "<head><title>Home</title></head><a href=\"a.html\">a</a> <a href=\"gone.html\">gone</a> "
              "<a href=\"a.html#nowhere\">anchor</a>",
              ""});
    site.Add("/a.html", {200, "text/html", "<head><title>A</title></head><p id=\"here\">a</p>", ""});
}

void ExpectValid(const std::filesystem::path& file, const std::string& format)
{
    ProgramResult check;
    if (format == "json")
        check = corvane::test::ValidateJson(CORVANE_FIXTURES, "findings.schema.json", file.string());
    else if (format == "sarif")
        check = corvane::test::ValidateJson(CORVANE_FIXTURES, "sarif-schema-2.1.0.json", file.string());
    else if (format == "junit")
        check = corvane::test::ValidateJunit(CORVANE_FIXTURES, file.string());
    else
        check.code = std::filesystem::file_size(file) > 0 ? 0 : 1;
    // On failure the validator's output and the whole file are printed.
    EXPECT_EQ(check.code, 0) << file << ": " << check.output << "\n" << ReadFile(file);
}

TEST(CrawlOutputs, ACrawlWritesEachFormatAndReportWritesTheSameFindingsAgain)
{
    FixtureSite site;
    AddSite(site);
    TempWorkspace workspace;
    std::vector<std::string> words = {"crawl", site.Url("/"), "--quiet"};
    // Four --output options go into one crawl, each written as format=path.
    for (const std::string format : {"json", "junit", "sarif", "markdown"}) {
        words.push_back("--output");
        words.push_back(format + "=" + (workspace.Folder() / ("links." + format)).string());
    }
    const CliResult crawl = workspace.Run(words);
    // The crawl exits 1 because links fail, yet every file is still written and announced on
    // standard output.
    EXPECT_EQ(crawl.code, 1) << crawl.err;
    for (const std::string format : {"json", "junit", "sarif", "markdown"}) {
        const std::filesystem::path file = workspace.Folder() / ("links." + format);
        EXPECT_TRUE(Has(crawl.out, "output: " + file.string() + "\n")) << crawl.out;
        ExpectValid(file, format);
    }
    const std::string json = ReadFile(workspace.Folder() / "links.json");
    EXPECT_TRUE(Has(json, "\"kind\": \"broken\",\n      \"uri\": \"" + site.Url("/gone.html") + "\"")) << json;
    // Where the home page writes each failing link survives the crawl result file that `report` reads.
    EXPECT_TRUE(Has(json,
                    "\"detail\": \"#nowhere\",\n      \"referrers\": [{\"uri\": \"" + site.Url("/") +
                        "\", \"line\": 1, \"column\": 94, \"text\": \"anchor\"}]"))
        << json;
    EXPECT_TRUE(Has(ReadFile(workspace.Folder() / "links.junit"), "failures=\"2\"")) << "home and gone.html";

    const std::filesystem::path again = workspace.Folder() / "again.json";
    // report reads the crawl result saved above and must write byte-identical JSON; it exits 0
    // although the findings still hold failing links.
    const CliResult report = workspace.Run({"report", "1", "--output", "json=" + again.string()});
    EXPECT_EQ(report.code, 0) << report.err;
    EXPECT_EQ(ReadFile(again), json);

    // github=- writes annotation lines to standard output, with each colon of the page URL written
    // as %3A in the file value.
    const CliResult github = workspace.Run({"report", "1", "--output", "github=-"});
    EXPECT_TRUE(Has(github.out,
                    "::error file=http%3A//127.0.0.1%3A" + std::to_string(site.Port()) + "/" +
                        ",line=1,col=65,title=Failing link 404 Not Found::Link to " + site.Url("/gone.html") +
                        " answers 404 Not Found (link text \"gone\")\n"))
        << github.out;
}

// The options are checked before any crawl starts: each misuse exits 2, names the option, and the
// fixture site records no request. An output without =path, or with an empty path, counts as
// misuse.
TEST(CrawlOutputs, AMistakenOutputOrFailOnIsAUsageErrorBeforeAnythingIsCrawled)
{
    FixtureSite site;
    AddSite(site);
    TempWorkspace workspace;
    const std::vector<std::string> mistakes[] = {
        {"--output", "xml=out.xml"}, {"--output", "json"}, {"--output", "json="}, {"--fail-on", "old"}};
    for (const std::vector<std::string>& mistake : mistakes) {
        std::vector<std::string> words = {"crawl", site.Url("/"), "--quiet"};
        words.insert(words.end(), mistake.begin(), mistake.end());
        const CliResult result = workspace.Run(words);
        EXPECT_EQ(result.code, 2) << mistake[1];
        EXPECT_TRUE(Has(result.err, mistake[0])) << result.err;
    }
    EXPECT_TRUE(site.Requests().empty());
    EXPECT_EQ(workspace.Run({"report", "1", "--output", "sarif"}).code, 2);
}

// diff needs two saved crawls: with no website it exits 2, and after one crawl it exits 1 and says
// so. --fail-on new fails a crawl only for problems the previous crawl did not have.
TEST(DiffCommand, ComparesTheLastTwoCrawlsAndFailOnNewIgnoresOldProblems)
{
    FixtureSite site;
    AddSite(site);
    TempWorkspace workspace;
    const CliResult never = workspace.Run({"diff", "1"});
    EXPECT_EQ(never.code, 2) << never.err;  // no website yet

    EXPECT_EQ(workspace.Run({"crawl", site.Url("/"), "--quiet", "--fail-on", "new"}).code, 1);  // all new
    const CliResult once = workspace.Run({"diff", "1"});
    EXPECT_EQ(once.code, 1);
    EXPECT_TRUE(Has(once.err, "crawled once")) << once.err;

    // The same site again: nothing new, though the old problems stay.
    EXPECT_EQ(workspace.Run({"crawl", "1", "--quiet", "--fail-on", "new"}).code, 0);
    // Without --fail-on, the same problems still make the crawl exit 1.
    EXPECT_EQ(workspace.Run({"crawl", "1", "--quiet"}).code, 1);
    const CliResult same = workspace.Run({"diff", "1"});
    EXPECT_EQ(same.code, 0) << same.err;
    EXPECT_TRUE(Has(same.out, "new: 0, fixed: 0, ")) << same.out;
    EXPECT_TRUE(Has(same.out, "page changes: 0\n")) << same.out;

    // A new broken link, a fixed one and a changed title.
    site.Add("/",
             {200, "text/html",
              "<head><title>Home again</title></head><a href=\"a.html\">a</a> <a href=\"lost.html\">lost</a> "
              "<a href=\"a.html#nowhere\">anchor</a>",
              ""});
    // a.html now links to lost.html and has no id left, so #nowhere stays missing, and lost.html,
    // which is not served, becomes one new broken link with two referrers.
    site.Add("/a.html", {200, "text/html", "<head><title>A</title></head><a href=\"lost.html\">lost</a>", ""});
    // Exit 1: lost.html was not broken in the previous crawl.
    EXPECT_EQ(workspace.Run({"crawl", "1", "--quiet", "--fail-on", "new"}).code, 1);
    const std::filesystem::path json = workspace.Folder() / "changes.json";
    // Against the previous crawl, gone.html is fixed and lost.html is new. The three page changes
    // are lost.html appearing, gone.html disappearing and the home title changing. diff exits 0
    // here, as it did with nothing changed.
    const CliResult changed = workspace.Run({"diff", "1", "--output", "json=" + json.string()});
    EXPECT_EQ(changed.code, 0) << changed.err;
    const std::string home = site.Url("/");
    for (const std::string& line : {
             std::string("new: 1, fixed: 1, "),
             std::string("page changes: 3\n"),
             "new broken " + site.Url("/lost.html") + " (404 Not Found)\n    linked from " + home +
                 "\n    linked from " + site.Url("/a.html") + "\n",
             "fixed broken " + site.Url("/gone.html") + " (404 Not Found)\n    linked from " + home + "\n",
             "still missing-anchor " + site.Url("/a.html") + " #nowhere (200 OK)\n",
             "new-page " + site.Url("/lost.html") + ":  -> 404 Not Found\n",
             "removed-page " + site.Url("/gone.html") + ": 404 Not Found -> \n",
             "title " + home + ": Home -> Home again\n",
         })
        EXPECT_TRUE(Has(changed.out, line)) << line << "\nin:\n" << changed.out;
    ExpectValid(json, "json");
    EXPECT_TRUE(Has(ReadFile(json), "\"baseline\": \"new\"")) << ReadFile(json);

    // Deleting the website takes the previous crawl result with it.
    EXPECT_EQ(workspace.Run({"delete", "1", "--yes"}).code, 0);
    for (const auto& entry : std::filesystem::directory_iterator(workspace.Folder()))
        EXPECT_FALSE(entry.path().string().ends_with(".root")) << entry.path();
}

// The script runs twice with the program, site address and output folders in its environment. The
// first run finds every problem new and exits 1, writing the four findings files, the summary and
// the report pages. The second finds nothing new, exits 0 and adds changes.json and changes.md.
TEST(CiExample, TheCommittedJobRunsAgainstAFixtureSite)
{
    FixtureSite site;
    AddSite(site);
    corvane::test::TempFolder folder;
    const std::map<std::string, std::string> environment = {
        {"CORVANE", CORVANE_BINARY},
        {"SITE_URL", site.Url("/")},
        {"REPORT_DIR", (folder / "report").string()},
        {"CORVANE_WORKSPACE", (folder / "workspace").string()},
        {"GITHUB_STEP_SUMMARY", (folder / "summary.md").string()},
    };
    const std::string script = std::string(CORVANE_SOURCE_DIR) + "/scripts/ci-example.sh";

    const ProgramResult first = corvane::test::RunProgram({"sh", script}, environment);
    EXPECT_EQ(first.code, 1) << first.output;  // the first crawl: every problem is new
    for (const auto& [file, format] : std::vector<std::pair<std::string, std::string>>{
             {"links.junit.xml", "junit"}, {"links.sarif", "sarif"}, {"links.json", "json"}, {"links.md", "markdown"}})
        ExpectValid(folder / "report" / file, format);
    EXPECT_TRUE(Has(ReadFile(folder / "summary.md"), "## Vardel Corvane: ")) << ReadFile(folder / "summary.md");
    // The report pages are among the artifacts and open without the program.
    for (const char* page : {"report.html", "report.404.html", "report.full.internal.html"})
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / "report" / page)) << page;

    const ProgramResult second = corvane::test::RunProgram({"sh", script}, environment);
    EXPECT_EQ(second.code, 0) << second.output;  // the same problems again: nothing new
    ExpectValid(folder / "report" / "changes.json", "json");
    EXPECT_TRUE(Has(ReadFile(folder / "report" / "changes.md"), "**0** new, **0** fixed"));
}

// Given SITE_DIR, the script reads the pages from the fixture folder but records them under
// SITE_URL. Pages that are missing on disk are reported.
TEST(CiExample, TheCommittedJobChecksABuiltFolder)
{
    corvane::test::TempFolder folder;
    const std::map<std::string, std::string> environment = {
        {"CORVANE", CORVANE_BINARY},
        {"SITE_DIR", std::string(CORVANE_SOURCE_DIR) + "/tests/fixtures/folder-site"},
        {"SITE_URL", "https://www.example.org/"},
        {"REPORT_DIR", (folder / "report").string()},
        {"CORVANE_WORKSPACE", (folder / "workspace").string()},
    };
    const ProgramResult first =
        corvane::test::RunProgram({"sh", std::string(CORVANE_SOURCE_DIR) + "/scripts/ci-example.sh"}, environment);
    EXPECT_EQ(first.code, 1) << first.output;  // the fixture's missing pages and anchors, all new
    ExpectValid(folder / "report" / "links.sarif", "sarif");
    const std::string json = ReadFile(folder / "report" / "links.json");
    ExpectValid(folder / "report" / "links.json", "json");
    // Recorded under the deployed address, read from disk.
    EXPECT_TRUE(Has(json, "\"https://www.example.org/guide/old.html\"")) << json;
    EXPECT_TRUE(Has(json, "Not found on disk")) << json;
}

}  // namespace
}  // namespace corvane::cli::test
