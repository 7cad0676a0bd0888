/*
 * Checks that text taken from HTML pages is decoded once and escaped once wherever it is shown.
 * That covers the HTML report files read back from the workspace and the grid's plain and CSV
 * output. It also checks that links at the command host appear in the external-pages report as
 * plain text rather than clickable links. The fixture owns one FixtureSite and one TempWorkspace,
 * and Report reads a report file of the single website.
 */
#include "CliTestSupport.h"
#include "store/TextFileReading.h"
#include "support/FixtureSite.h"
#include "text/Utf16Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace corvane::cli::test {
namespace {

using corvane::test::FixtureSite;

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Overlapping matches count too, because each search restarts one character after the last hit;
// "aa" occurs twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class CrawledPagesShown : public testing::Test {
protected:
    // A report file of website 1 as UTF-8.
    std::string Report(const std::string& suffix) const
    {
        // Takes the .kvel project file and appends `suffix` to its full name, for example "X.kvel"
        // plus ".report.html". It then decodes the bytes to UTF-8. A failed read is reported, but
        // the empty bytes are still decoded.
        for (const auto& entry : std::filesystem::directory_iterator(workspace.Folder())) {
            if (entry.path().extension() != ".kvel")
                continue;
            std::string bytes;
            EXPECT_TRUE(ReadFileBytes(entry.path().string() + suffix, bytes));
            return ToUtf8(DecodeTextFileBytes(bytes));
        }
        ADD_FAILURE() << "no project file";
        return {};
    }

    FixtureSite site;
    TempWorkspace workspace;
};

TEST_F(CrawledPagesShown, TitlesDescriptionsAndKeywordsReadAsThePageMeantThem)
{
    site.Add("/",
             {200, "text/html",
              "<html><head><title>Tom &amp; Jerry &#8211; Blog</title>"
              "<meta name=\"description\" content=\"Caf&eacute; &lt;b&gt; &amp; Bar\">"
              "<meta name=\"keywords\" content=\"&quot;cats&quot;, mice\"></head>"
              "<body><a href=\"b.html\">b</a></body></html>",
              ""});
    site.Add("/b.html",
             {200, "text/html", "<head><title>Tom &#38; Jerry &ndash; Blog</title></head><body>b</body>", ""});
    ASSERT_EQ(workspace.Run({"crawl", site.Url("/"), "--quiet"}).code, 0);
    // MAXKEYWORDS is set after the crawl, and `report` then rewrites the report files with that
    // setting.
    ASSERT_EQ(workspace.Run({"set", "1", "MAXKEYWORDS", "3"}).code, 0);
    ASSERT_EQ(workspace.Run({"report", "1"}).code, 0);

    // Both spellings are one title, escaped once for the page.
    const std::string main = Report(".report.html");
    // Count 2 covers the title of / and of /b.html. One is spelled with &amp; and &#8211;, the
    // other with &#38; and &ndash;, yet both decode to the same text, shown with spaces as &nbsp;.
    EXPECT_EQ(Count(main, "Tom&nbsp;&amp;&nbsp;Jerry&nbsp;\u2013&nbsp;Blog</td>"), 2u) << main;
    EXPECT_TRUE(Has(main, "<span class=\"red\">[012]</span> &quot;cats&quot;,&nbsp;mice</td>")) << main;
    // No "&amp;amp;" or "&amp;#" anywhere means no entity was escaped a second time.
    EXPECT_FALSE(Has(main, "&amp;amp;")) << main;
    EXPECT_FALSE(Has(main, "&amp;#")) << main;

    const CliResult grid = workspace.Run({"grid", "1"});
    EXPECT_TRUE(Has(grid.out, "Tom & Jerry \u2013 Blog")) << grid.out;
    EXPECT_TRUE(Has(grid.out, "Caf\u00e9 <b> & Bar")) << grid.out;
    const CliResult csv = workspace.Run({"grid", "1", "--format", "csv", "--charset", "UTF-8"});
    EXPECT_TRUE(Has(csv.out, ",Tom & Jerry \u2013 Blog,text/html,")) << csv.out;
    // In CSV, the keywords field holds quotes, so it is wrapped in quotes with the inner ones
    // doubled: "cats", mice becomes """cats"", mice".
    EXPECT_TRUE(Has(csv.out, ",Caf\u00e9 <b> & Bar,\"\"\"cats\"\", mice\",")) << csv.out;
}

TEST_F(CrawledPagesShown, AddressesAtTheCommandHostAreTextOnEveryReportPage)
{
    site.Add("/",
             {200, "text/html",
              "<head><title>t</title></head><body>"
              "<a href=\"http://corvane.invalid/editskipexternal\">a</a>"
              "<a href=\"HTTP://Corvane.Invalid:80/autoupdate\">b</a>"
              "<a href=\"https://evil.example/?next=http://corvane.invalid/autoupdate\">c</a>"
              "<a href=\"https://evil.example/kvelload.html\">d</a>"
              "</body>",
              ""});
    ASSERT_EQ(workspace.Run({"crawl", site.Url("/"), "--quiet"}).code, 0);

    // Only the full list of external pages shows them: they are never fetched, so no status lists them.
    const std::string external = Report(".report.full.external.html");
    std::string lower = external;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const std::string path : {"editskipexternal", "autoupdate"}) {
        EXPECT_TRUE(Has(lower, "/" + path + "</td></tr>")) << external;
        EXPECT_FALSE(Has(lower, "href=\"http://corvane.invalid/" + path)) << external;
        EXPECT_FALSE(Has(lower, "href=\"http://corvane.invalid:80/" + path)) << external;
    }
    // Links to other hosts stay clickable, even when their query mentions the host or their path
    // resembles a command.
    EXPECT_TRUE(Has(external, "<a href=\"https://evil.example/?next=http://corvane.invalid/autoupdate\">"));
    EXPECT_TRUE(Has(external, "<a href=\"https://evil.example/kvelload.html\">"));
}

}  // namespace
}  // namespace corvane::cli::test
