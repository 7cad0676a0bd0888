/*
 * Checks the HTML reports that a crawl writes beside the project file and that the report command
 * rebuilds from the saved crawl result. Each page is read as raw bytes and, through AsciiOf,
 * searched as ASCII for markup. The tests require that markup from links and Location headers
 * never reaches a page unescaped, that report reproduces each page byte for byte, and that
 * --portable-reports writes a second, self-contained set. Exit code 1 marks a website without
 * crawl result, 2 a usage mistake.
 */
#include "CliTestSupport.h"
#include "support/FixtureSite.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace corvane::cli::test {
namespace {

using corvane::test::FixtureSite;

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The suffixes are appended to the project path; index 0 is the main report and index 2 the
// redirect page, as the first test reads them.
constexpr const char* kReportSuffixes[] = {
    ".report.html",     ".report.404.html",     ".report.3xx.html",           ".report.4xx.html",
    ".report.5xx.html", ".report.anchors.html", ".report.full.internal.html", ".report.full.external.html",
};

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The ASCII characters of a UTF-16LE file, enough to look for markup.
std::string AsciiOf(const std::string& utf16)
{
    std::string text;
    for (std::size_t i = 2; i + 1 < utf16.size(); i += 2) {
        if (utf16[i + 1] == 0)
            text += utf16[i];
    }
    return text;
}

// The one project file of the workspace.
std::filesystem::path ProjectFile(const TempWorkspace& workspace)
{
    for (const auto& entry : std::filesystem::directory_iterator(workspace.Folder())) {
        if (entry.path().extension() == ".kvel")
            return entry.path();
    }
    return {};
}

// The home page links to an href holding a script tag, a redirect whose Location holds a quote and
// a script tag, and a redirect to a mailto address holding a quote and an attribute. All of them
// must arrive escaped in every report.
TEST(ReportCommand, ACrawlWritesTheEightReportsAndReportWritesTheSameAgain)
{
    FixtureSite site;
    site.Add("/",
             {200, "text/html",
              "<title>Home</title><a href=\"ok.html\">ok</a> <a href=\"gone.html\">gone</a>"
              " <a href=\"q?a=<script>x</script>\">script</a> <a href=\"moved\">moved</a>"
              " <a href=\"mail\">mail</a>",
              ""});
    site.Add("/ok.html", {200, "text/html", "<title>Home</title><p>fine</p>", ""});
    // Redirect targets reach the page table as the Location header wrote them, quotes and markup included.
    site.Add("/moved", {301, "text/html", "", site.Url("/x\"y<script>alert(1)</script>")});
    site.Add("/mail", {302, "text/html", "", "mailto:x\"onmouseover=\"alert(1)"});
    TempWorkspace workspace;

    const CliResult crawl = workspace.Run({"crawl", site.Url("/"), "--quiet"});
    EXPECT_EQ(crawl.code, 1) << crawl.err;
    const std::filesystem::path project = ProjectFile(workspace);
    ASSERT_FALSE(project.empty());
    // The detail pages that list something follow the main report, in the order they are written; the
    // client and server error and missing anchor pages hold only their all-right rows. No language file
    // is loaded here, so the lines carry no section names.
    const std::string details = project.string() + ".report.404.html\n" + project.string() + ".report.3xx.html\n" +
        project.string() + ".report.full.internal.html\n" + project.string() + ".report.full.external.html\n";
    EXPECT_TRUE(crawl.out.ends_with("report: " + project.string() + ".report.html\n" + details)) << crawl.out;
    std::vector<std::string> written;
    for (const char* suffix : kReportSuffixes) {
        written.push_back(ReadBytes(project.string() + suffix));
        // Every page is UTF-16LE and starts with its byte order mark and then <!; the length 6
        // keeps the zero bytes in the string.
        EXPECT_TRUE(written.back().starts_with(std::string("\xFF\xFE<\0!\0", 6))) << suffix;
        const std::string page = AsciiOf(written.back());
        EXPECT_FALSE(Has(page, "<script")) << suffix << page;
        EXPECT_FALSE(Has(page, "\"onmouseover")) << suffix << page;
    }

    EXPECT_TRUE(Has(AsciiOf(written[0]), "<a href=\"" + site.Url("/gone.html") + "\">"));
    // Inside an href, < becomes %3C, > %3E and a quote %22, so a value can neither close the
    // attribute nor open a tag.
    EXPECT_TRUE(Has(AsciiOf(written[0]), "<a href=\"" + site.Url("/q?a=%3Cscript") + "\">"));
    const std::string redirects = AsciiOf(written[2]);
    EXPECT_TRUE(Has(redirects, "<a href=\"" + site.Url("/x%22y%3Cscript%3Ealert(1)%3C/script%3E") + "\">"))
        << redirects;
    EXPECT_TRUE(Has(redirects, "<a href=\"mailto:x%22onmouseover=%22alert(1)\">")) << redirects;

    // Removing the pages first makes sure the comparison checks files that report wrote itself.
    for (const char* suffix : kReportSuffixes)
        std::filesystem::remove(project.string() + suffix);
    const CliResult report = workspace.Run({"report", "1"});
    EXPECT_EQ(report.code, 0) << report.err;
    // report prints the same paths that crawl listed, without the "report: " prefix.
    EXPECT_EQ(report.out, project.string() + ".report.html\n" + details);
    for (std::size_t i = 0; i < std::size(kReportSuffixes); ++i)
        EXPECT_EQ(ReadBytes(project.string() + kReportSuffixes[i]), written[i]) << kReportSuffixes[i];
}

// --portable-reports writes the eight pages into a folder, named without the project path and
// leading dot, and they link to each other by relative names. The desktop main page uses the
// program's own link host, which no portable page may hold, nor any file link. Rebuilding with
// report gives identical bytes.
TEST(ReportCommand, PortableReportsGoIntoTheirFolderBesideTheDesktopFiles)
{
    FixtureSite site;
    site.Add("/", {200, "text/html", "<title>Home</title><a href=\"gone.html\">gone</a>", ""});
    TempWorkspace workspace;
    const std::filesystem::path crawled = workspace.Folder() / "artifact";
    const CliResult crawl = workspace.Run({"crawl", site.Url("/"), "--quiet", "--portable-reports", crawled.string()});
    EXPECT_EQ(crawl.code, 1) << crawl.err;
    EXPECT_TRUE(crawl.out.ends_with("portable reports: " + (crawled / "report.html").string() + "\n")) << crawl.out;
    const std::filesystem::path project = ProjectFile(workspace);
    const std::string desktopMain = AsciiOf(ReadBytes(project.string() + ".report.html"));
    EXPECT_TRUE(Has(desktopMain, "http://corvane.invalid/reportbrokenlinks")) << desktopMain;

    const std::filesystem::path rebuilt = workspace.Folder() / "again";
    const CliResult report = workspace.Run({"report", "1", "--portable-reports", rebuilt.string()});
    EXPECT_EQ(report.code, 0) << report.err;
    EXPECT_TRUE(report.out.ends_with("portable reports: " + (rebuilt / "report.html").string() + "\n")) << report.out;
    for (const char* suffix : kReportSuffixes) {
        const std::string name = std::string(suffix).substr(1);
        const std::string page = AsciiOf(ReadBytes(crawled / name));
        EXPECT_FALSE(Has(page, "corvane.invalid") || Has(page, "file://")) << name << page;
        EXPECT_EQ(ReadBytes(rebuilt / name), ReadBytes(crawled / name)) << name;
    }
    EXPECT_TRUE(Has(AsciiOf(ReadBytes(crawled / "report.html")), "<a href=\"report.404.html\">"));

    // A folder that cannot be made is a failure of the command, named.
    std::ofstream(workspace.Folder() / "taken") << "a file";
    // A folder path under a regular file cannot be created, so report exits 2 naming the problem;
    // --portable-reports without a folder exits 2 as well.
    const CliResult blocked =
        workspace.Run({"report", "1", "--portable-reports", (workspace.Folder() / "taken" / "x").string()});
    EXPECT_EQ(blocked.code, 2);
    EXPECT_TRUE(Has(blocked.err, "cannot write the portable reports into")) << blocked.err;
    EXPECT_EQ(workspace.Run({"report", "1", "--portable-reports"}).code, 2);
}

// A missing crawl result is a failure with exit 1 and no standard output, not a usage error. A
// .root file holding only the two byte order mark bytes still gives exit 1.
TEST(ReportCommand, AWebsiteWithoutCrawlResultIsNoUsageError)
{
    TempWorkspace workspace;
    ASSERT_EQ(workspace.Run({"add", "Site", "http://127.0.0.1:9/"}).code, 0);
    const CliResult result = workspace.Run({"report", "1"});
    EXPECT_EQ(result.code, 1);
    EXPECT_TRUE(Has(result.err, "website 1 has no crawl result yet; run 'corvane crawl 1' first")) << result.err;
    EXPECT_EQ(result.out, "");

    std::ofstream(ProjectFile(workspace).string() + ".root", std::ios::binary) << "\xFF\xFE";
    EXPECT_EQ(workspace.Run({"report", "1"}).code, 1);
}

// A missing website number, an unknown option, a website that does not exist and a number that is
// not numeric each exit 2.
TEST(ReportCommand, UsageMistakesExitWithTwo)
{
    TempWorkspace workspace;
    ASSERT_EQ(workspace.Run({"add", "Site", "http://127.0.0.1:9/"}).code, 0);
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"report"}, {"report", "1", "--xml"}, {"report", "2"}, {"report", "one"}}) {
        const CliResult result = workspace.Run(words);
        EXPECT_EQ(result.code, 2) << words.size() << ' ' << words.back();
        EXPECT_TRUE(result.err.starts_with("corvane: ")) << result.err;
    }
}

}  // namespace
}  // namespace corvane::cli::test
