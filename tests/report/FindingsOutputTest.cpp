/*
 * Writes findings reports as JSON, JUnit XML, SARIF, Markdown and GitHub workflow commands, and
 * checks each file against its schema and against expected fragments. MakeReports builds three
 * reports from the shared fixtures: a plain crawl, a diff of the previous crawl against the
 * current one, and a crawl whose texts carry markup, control units and a lone surrogate. Each test
 * writes through WriteAndValidate, which saves the file in the fixture's TempFolder, runs the
 * matching validator and returns the raw bytes. Has and CountOf then look for exact fragments, so
 * whitespace, key order and escaping are all pinned.
 */
#include "report/FindingsOutput.h"
#include "FindingsTestSupport.h"
#include "report/FindingsDiff.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"
#include "text/Utf16Text.h"

#include <gtest/gtest.h>

#include <fstream>

namespace corvane::test {
namespace {

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::size_t CountOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    // The next search starts after the whole match, so only non-overlapping hits count: "aaa"
    // holds "aa" once.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The report of the current crawl, the diff against the previous one, and a crawl whose texts come
// from a hostile server: markup, quotes, control characters, a non-character and an unpaired surrogate.
struct Reports {
    FindingsReport crawl;
    FindingsReport diff;
    FindingsReport hostile;
};

Reports MakeReports()
{
    PageTable previous = PreviousCrawl();
    PageTable current = CurrentCrawl();
    // The hostile status text mixes a closing tag, a CDATA end, a quoted attribute, the control
    // units 0x01 and ESC, a line feed, an entity and U+FFFE; the third URI holds the unpaired high
    // surrogate 0xD800.
    PageTable hostile = MakeTable({
        {.uri = u"http://s/"},
        {.uri = u"http://s/bad",
         .title = u"T|<b>*x*</b>",
         .statusCode = 404,
         .statusText = u"</failure>]]><x a=\"1\">\x01\x1b[31m\n&amp;\xFFFE",
         .linksIn = {0}},
        {.uri = u"http://s/\xD800odd", .statusCode = 500, .statusText = u"\"quoted\" \\ back", .linksIn = {0, 1}},
    });
    Reports reports;
    reports.crawl = BuildFindings(current, SmallSite());
    reports.diff = DiffCrawls(previous, current, SmallSite());
    WebsiteSettings website = SmallSite();
    // The site name needs escaping in every format, and LAST is the crawl time that the reports
    // print in ISO 8601 form.
    website.NAME = u"<Name> & \"co\"";
    website.LAST = u"14.12.2026 01:02:03";
    reports.hostile = BuildFindings(hostile, website);
    return reports;
}

class FindingsOutput : public ::testing::Test {
protected:
    // Writes the document and checks it against its schema; returns its text.
    std::string WriteAndValidate(OutputFormat format, const FindingsReport& report, const std::string& name)
    {
        const std::filesystem::path path = folder_ / name;
        // EXPECT rather than ASSERT, so the file is still read and validated and its text appears
        // in any failure message.
        EXPECT_TRUE(WriteFindingsFile(path, format, report));
        std::ifstream file(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ProgramResult check;
        // JSON and SARIF go through a JSON schema validator and JUnit through its own check;
        // Markdown and GitHub output have no schema, so code 0 counts as a pass.
        if (format == OutputFormat::Json)
            check = ValidateJson(CORVANE_FIXTURES, "findings.schema.json", path.string());
        else if (format == OutputFormat::Sarif)
            check = ValidateJson(CORVANE_FIXTURES, "sarif-schema-2.1.0.json", path.string());
        else if (format == OutputFormat::Junit)
            check = ValidateJunit(CORVANE_FIXTURES, path.string());
        else
            check.code = 0;
        EXPECT_EQ(check.code, 0) << name << ":\n" << check.output << "\n" << text;
        return text;
    }

    TempFolder folder_;
    // gtest creates one fixture object per test, so each test gets its own folder and freshly
    // built reports.
    Reports reports_ = MakeReports();
};

TEST_F(FindingsOutput, EveryFormatOfEveryReportConformsToItsSchema)
{
    const std::pair<OutputFormat, const char*> formats[] = {{OutputFormat::Json, "json"},
                                                            {OutputFormat::Junit, "junit"},
                                                            {OutputFormat::Sarif, "sarif"},
                                                            {OutputFormat::Markdown, "markdown"},
                                                            {OutputFormat::Github, "github"}};
    const std::pair<const FindingsReport*, const char*> reports[] = {
        {&reports_.crawl, "crawl"}, {&reports_.diff, "diff"}, {&reports_.hostile, "hostile"}};
    // Fifteen files in all: five formats times three reports, each named report.format.
    for (const auto& [format, formatName] : formats) {
        for (const auto& [report, reportName] : reports)
            WriteAndValidate(format, *report, std::string(reportName) + "." + formatName);
    }
    EXPECT_EQ(ParseOutputFormat("sarif"), OutputFormat::Sarif);
    // Only the known lower-case names parse; an unknown one gives nullopt.
    EXPECT_EQ(ParseOutputFormat("xml"), std::nullopt);
}

TEST_F(FindingsOutput, JsonHoldsEveryFindingWithItsReferrers)
{
    const std::string json = WriteAndValidate(OutputFormat::Json, reports_.crawl, "crawl.json");
    EXPECT_TRUE(Has(json, "\"schemaVersion\": 2,\n  \"type\": \"crawl\"")) << json;
    EXPECT_TRUE(Has(json, "\"crawled\": \"2026-12-14T01:02:03\"")) << json;
    // /gone has two referrers, / and /a; a referrer with no known place has null line and column
    // and an empty text.
    EXPECT_TRUE(Has(json,
                    "\"kind\": \"broken\",\n      \"uri\": \"http://s/gone\",\n      \"external\": false,\n"
                    "      \"unverified\": false,\n      \"status\": 404,\n      \"statusText\": \"Not Found\",\n      "
                    "\"detail\": \"\",\n"
                    "      \"referrers\": [{\"uri\": \"http://s/\", \"line\": null, \"column\": null, \"text\": \"\"}, "
                    "{\"uri\": \"http://s/a\", \"line\": null, \"column\": null, \"text\": \"\"}]"))
        << json;
    EXPECT_TRUE(Has(json, "\"records\": 6")) << json;
    // A crawl report has no baseline field; only a diff marks findings as new or fixed.
    EXPECT_FALSE(Has(json, "baseline"));

    const std::string diff = WriteAndValidate(OutputFormat::Json, reports_.diff, "diff.json");
    EXPECT_EQ(CountOf(diff, "\"baseline\": \"new\""), 2u) << diff;
    EXPECT_EQ(CountOf(diff, "\"baseline\": \"fixed\""), 2u) << diff;
    EXPECT_TRUE(Has(diff, "\"change\": \"removed-page\",\n      \"uri\": \"http://s/removed\"")) << diff;

    const std::string hostile = WriteAndValidate(OutputFormat::Json, reports_.hostile, "hostile.json");
    // JSON escapes the quotes, the control units and the line feed, but it keeps the markup, the
    // entity and U+FFFE, which it writes as the UTF-8 bytes EF BF BE.
    EXPECT_TRUE(Has(hostile, "\"statusText\": \"</failure>]]><x a=\\\"1\\\">\\u0001\\u001b[31m\\n&amp;\xEF\xBF\xBE\""))
        << hostile;
    // A lone surrogate has no UTF-8 form, so it is written as U+FFFD, the bytes EF BF BD.
    EXPECT_TRUE(Has(hostile, "\"uri\": \"http://s/\xEF\xBF\xBDodd\"")) << hostile;  // the lone surrogate as U+FFFD
}

TEST_F(FindingsOutput, JunitFailsEachPageThatIsBrokenOrLinksToABrokenPage)
{
    const std::string xml = WriteAndValidate(OutputFormat::Junit, reports_.crawl, "crawl.xml");
    // One test case per internal page, and each page with any problem counts as one failure.
    EXPECT_TRUE(Has(xml, "tests=\"6\" failures=\"4\"")) << xml;
    // "/" links to /gone and /b and asked for the missing #x; /a links to /gone; /b and /gone are broken.
    EXPECT_TRUE(Has(xml,
                    "<testcase name=\"http://s/\" classname=\"corvane.internal-pages\" time=\"0\">\n"
                    "      <failure type=\"broken\" message=\"3 problems\">404 Not Found http://s/gone\n"
                    "missing anchor #x on http://s/a\n410 Gone http://s/b\n</failure>"))
        << xml;
    // A page with no problems is a self-closed testcase with no failure element.
    EXPECT_TRUE(Has(xml, "<testcase name=\"http://s/new\" classname=\"corvane.internal-pages\" time=\"0\"/>")) << xml;
    EXPECT_TRUE(Has(xml, "timestamp=\"2026-12-14T01:02:03\" hostname=\"s\"")) << xml;

    // In a diff only what is new fails.
    const std::string diff = WriteAndValidate(OutputFormat::Junit, reports_.diff, "diff.xml");
    EXPECT_TRUE(Has(diff, "failures=\"3\"")) << diff;
    EXPECT_FALSE(Has(diff, "http://s/b\n")) << diff;

    const std::string hostile = WriteAndValidate(OutputFormat::Junit, reports_.hostile, "hostile.xml");
    // XML escapes <, >, " and &, so the written &amp; becomes &amp;amp;. The control units 0x01
    // and ESC, which XML 1.0 cannot hold, become U+FFFD.
    EXPECT_TRUE(Has(hostile, "&lt;/failure&gt;]]&gt;&lt;x a=&quot;1&quot;&gt;\xEF\xBF\xBD\xEF\xBF\xBD[31m\n&amp;amp;"))
        << hostile;
    EXPECT_TRUE(Has(hostile, "name=\"&lt;Name&gt; &amp; &quot;co&quot;\"")) << hostile;
}

TEST_F(FindingsOutput, SarifHasOneResultPerBrokenLinkAtTheReferringPage)
{
    const std::string sarif = WriteAndValidate(OutputFormat::Sarif, reports_.crawl, "crawl.sarif");
    // /gone from two pages, #x from one, /b from one.
    EXPECT_EQ(CountOf(sarif, "\"ruleId\": "), 4u) << sarif;
    // The result is placed at the referring page /a, not at the broken target. ruleIndex points
    // into the run's list of rules.
    EXPECT_TRUE(
        Has(sarif,
            "{\"ruleId\": \"broken\", \"ruleIndex\": 0, \"level\": \"error\",\n"
            "         \"message\": {\"text\": \"Link to http://s/gone answers 404 Not Found\"},\n"
            "         \"locations\": [{\"physicalLocation\": {\"artifactLocation\": {\"uri\": \"http://s/a\"}}}]}"))
        << sarif;
    // Missing anchors are warnings at rule index 3, while broken links are errors at index 0.
    EXPECT_TRUE(Has(sarif, "\"ruleId\": \"missing-anchor\", \"ruleIndex\": 3, \"level\": \"warning\"")) << sarif;
    EXPECT_FALSE(Has(sarif, "baselineState"));

    const std::string diff = WriteAndValidate(OutputFormat::Sarif, reports_.diff, "diff.sarif");
    // Diff results carry a baselineState: new for new findings, absent for fixed ones and
    // unchanged for those still there.
    EXPECT_EQ(CountOf(diff, "\"baselineState\": \"new\""), 3u) << diff;
    EXPECT_EQ(CountOf(diff, "\"baselineState\": \"absent\""), 2u) << diff;
    EXPECT_EQ(CountOf(diff, "\"baselineState\": \"unchanged\""), 1u) << diff;
}

TEST_F(FindingsOutput, AnUnverifiedLinkIsMarkedAndFailsNoOutput)
{
    PageTable table = MakeTable({
        {.uri = u"http://s/", .statusText = u"OK"},
        {.uri = u"http://x/me", .statusCode = 403, .statusText = u"Forbidden", .linksIn = {0}},
        {.uri = u"http://x/gone", .statusCode = 404, .statusText = u"Not Found", .linksIn = {0}},
    });
    for (const char16_t* uri : {u"http://x/me", u"http://x/gone"})
        table.Find(uri)->external = true;
    const FindingsReport report = BuildFindings(table, SmallSite());

    const std::string json = WriteAndValidate(OutputFormat::Json, report, "unverified.json");
    // The 403 from the external page is marked unverified; the external 404 is not, so it stays a
    // real failure.
    EXPECT_TRUE(Has(json, "\"uri\": \"http://x/me\",\n      \"external\": true,\n      \"unverified\": true")) << json;
    EXPECT_TRUE(Has(json, "\"uri\": \"http://x/gone\",\n      \"external\": true,\n      \"unverified\": false"))
        << json;
    const std::string xml = WriteAndValidate(OutputFormat::Junit, report, "unverified.xml");
    EXPECT_TRUE(Has(xml, "failures=\"1\"")) << xml;  // "/" for its link to /gone only
    // The unverified link is left out of the JUnit output entirely, not just kept from failing.
    EXPECT_FALSE(Has(xml, "http://x/me")) << xml;
    const std::string sarif = WriteAndValidate(OutputFormat::Sarif, report, "unverified.sarif");
    // In SARIF the unverified link becomes a note, so the 404 is the only error.
    EXPECT_TRUE(Has(sarif,
                    "\"level\": \"note\",\n         \"message\": {\"text\": \"Link to http://x/me answers 403 "
                    "Forbidden (unverified"))
        << sarif;
    EXPECT_EQ(CountOf(sarif, "\"level\": \"error\""), 1u) << sarif;
    const std::string markdown = WriteAndValidate(OutputFormat::Markdown, report, "unverified.md");
    // In Markdown it shows as a client-error row, with the parentheses of "(unverified)"
    // backslash-escaped.
    EXPECT_TRUE(Has(markdown, "| client-error | 403 Forbidden \\(unverified\\) |")) << markdown;
}

TEST_F(FindingsOutput, MarkdownSummarisesAndEscapesPageTexts)
{
    const std::string crawl = WriteAndValidate(OutputFormat::Markdown, reports_.crawl, "crawl.md");
    EXPECT_TRUE(Has(crawl, "## Vardel Corvane: Small site\n")) << crawl;
    EXPECT_TRUE(Has(crawl,
                    "**6** internal pages, **0** external; **1** broken links (404), **1** missing anchors, "
                    "**1** client errors, **0** server errors"))
        << crawl;
    // URIs sit in backticks, and referrers beyond the first fold into an escaped count: "(+1)"
    // stands for /a.
    EXPECT_TRUE(Has(crawl, "| broken | 404 Not Found | `http://s/gone` |  | `http://s/` \\(\\+1\\) |")) << crawl;

    const std::string diff = WriteAndValidate(OutputFormat::Markdown, reports_.diff, "diff.md");
    // The diff summary counts new, fixed and unchanged link problems apart from page changes.
    EXPECT_TRUE(Has(diff, "**2** new, **2** fixed, **1** link problems still there, **7** page changes")) << diff;
    EXPECT_TRUE(Has(diff, "| removed-page | `http://s/removed` | 200 OK |  |")) << diff;

    const std::string hostile = WriteAndValidate(OutputFormat::Markdown, reports_.hostile, "hostile.md");
    EXPECT_TRUE(Has(hostile, "## Vardel Corvane: \\<Name\\> \\& \\\"co\\\"\n")) << hostile;
    for (std::size_t at = hostile.find('<'); at != std::string::npos; at = hostile.find('<', at + 1))
        EXPECT_EQ(hostile[at - 1], '\\') << hostile;  // no markup of the page's own
    EXPECT_FALSE(Has(hostile, "\x1b")) << hostile;
    // Control units are shown as escaped <U+XXXX> codes, so the ESC never reaches the file and
    // cannot start a terminal colour sequence.
    EXPECT_TRUE(Has(hostile, "\\<U\\+0001\\>\\<U\\+001B\\>\\[31m")) << hostile;
}

// Pages whose texts are a megabyte each, or made of nothing but characters that are written longer
// than they are: the summary stays below what a CI job summary takes, with each value cut short, the
// invisible controls shown as codes, and URIs as code spans that no character of theirs can end.
TEST_F(FindingsOutput, MarkdownStaysSmallWhateverTheCrawl)
{
    std::vector<PageSpec> pages = {{.uri = u"http://s/"}};
    // 1 << 20 is 1,048,576 units, so one such title alone is already larger than the limit checked
    // below.
    const std::u16string huge(1 << 20, u'T');
    std::u16string invisible;
    // 2000 rounds give 1000 right-to-left overrides (U+202E) and 1000 runs of line separator, next
    // line, DEL and the cell, code-span and markup characters '|', '`' and '<'.
    for (int i = 0; i < 2000; ++i)
        invisible += i % 2 ? u"\u202E" : u"\u2028\u0085\u007F|`<";
    for (int i = 0; i < 25; ++i) {
        const std::u16string number = ToText(i);
        // Odd pages get the megabyte title and even pages get the invisible text plus their
        // number, so each title is distinct; the first four pages answer 404.
        pages.push_back({.uri = u"http://s/" + number + u"/" + invisible.substr(0, 2000),
                         .md5 = u"digest" + number,
                         .title = i % 2 ? huge : invisible + number,  // duplicates: their title is shown
                         .description = invisible + number,
                         .statusCode = i < 4 ? 404 : 200,
                         .statusText = invisible,
                         .linksIn = {0}});
    }
    PageTable previous = MakeTable({{.uri = u"http://s/"}});
    PageTable current = MakeTable(pages);
    for (const auto& [name, report] : {std::pair{"crawl.md", BuildFindings(current, SmallSite())},
                                       std::pair{"diff.md", DiffCrawls(previous, current, SmallSite())}}) {
        const std::string markdown = WriteAndValidate(OutputFormat::Markdown, report, name);
        // The whole file stays under 1 << 20 bytes, even though half the pages each have a title
        // of that many units.
        EXPECT_LT(markdown.size(), 1u << 20) << name;
        EXPECT_TRUE(Has(markdown, "T\u2026 |")) << name;  // a cut title ends with its ellipsis
        EXPECT_TRUE(Has(markdown, "\\<U\\+202E\\>")) << name;
        // In URIs, '|', '`' and '<' are percent-encoded as %7C, %60 and %3C, so nothing in a URI
        // can close its code span or cell.
        EXPECT_TRUE(Has(markdown, "%7C%60%3C")) << name;
        for (const char* raw : {"\u202E", "\u2028", "\u0085", "\x7F"})
            EXPECT_FALSE(Has(markdown, raw)) << name;
        // Every table row has as many cells as its header: nothing split or joined one.
        std::size_t columns = 0;
        // Only lines starting with '|' are table rows. Any other line resets the count, so the
        // header of each table sets the cell count for its rows; a bar after a backslash is
        // escaped text, not a border.
        for (std::size_t at = 0; at < markdown.size();) {
            const std::size_t end = markdown.find('\n', at);
            const std::string line = markdown.substr(at, end - at);
            at = end == std::string::npos ? markdown.size() : end + 1;
            if (!line.starts_with('|')) {
                columns = 0;
                continue;
            }
            std::size_t bars = 0;
            for (std::size_t i = 0; i < line.size(); ++i)
                bars += line[i] == '|' && (i == 0 || line[i - 1] != '\\');
            if (columns == 0)
                columns = bars;
            EXPECT_EQ(bars, columns) << line.substr(0, 200);
        }
    }
}

// A crawl whose failing links carry where they are written: /gone (404) is linked from / at 3:14 with a
// text that needs escaping in every format, and from /a where the place is unknown (an old result file).
FindingsReport SitedReport()
{
    PageTable table = CurrentCrawl();
    PageRecord& gone = *table.Find(u"http://s/gone");
    // Line and column 0 with an empty text are written as an unknown place: null in JSON, no
    // region in SARIF, and no line or col in the GitHub output.
    gone.referrerSites.Add(0, 0, u"");  // linksIn {1, 0}: /a first
    gone.referrerSites.Add(3, 14, u"a <b> & \"c\", 50%: d\r\ne");
    table.Find(u"http://s/a")->anchors = {u"", u"#x||LF||0||LF||7,2,to x"};
    return BuildFindings(table, SmallSite());
}

TEST_F(FindingsOutput, EachFormatSaysWhereAFailingLinkIsWritten)
{
    const FindingsReport report = SitedReport();
    struct Case {
        OutputFormat format;
        const char* name;
        std::vector<std::string> parts;
    };
    // Each format escapes the link text its own way: JSON with backslashes, JUnit with entities,
    // Markdown with backslashes, and GitHub by percent-encoding %, CR and LF while leaving quotes
    // raw.
    const Case cases[] = {
        {OutputFormat::Json,
         "sited.json",
         {"{\"uri\": \"http://s/\", \"line\": 3, \"column\": 14, \"text\": \"a <b> & \\\"c\\\", 50%: d\\r\\ne\"}",
          "{\"uri\": \"http://s/a\", \"line\": null, \"column\": null, \"text\": \"\"}",
          "\"detail\": \"#x\",\n      \"referrers\": [{\"uri\": \"http://s/\", \"line\": 7, \"column\": 2, \"text\": "
          "\"to x\"}]"}},
        {OutputFormat::Sarif,
         "sited.sarif",
         {"{\"uri\": \"http://s/\"}, \"region\": {\"startLine\": 3, \"startColumn\": 14}}",
          "{\"uri\": \"http://s/a\"}}}]", "\"region\": {\"startLine\": 7, \"startColumn\": 2}"}},
        {OutputFormat::Junit,
         "sited.xml",
         {"404 Not Found http://s/gone at line 3, column 14 (link text &quot;a &lt;b&gt; &amp; &quot;c&quot;, 50%: d",
          "missing anchor #x on http://s/a at line 7, column 2 (link text &quot;to x&quot;)"}},
        {OutputFormat::Markdown, "sited.md", {"`http://s/` line 3, column 14 \u201ca \\<b\\> \\& "}},
        {OutputFormat::Github,
         "sited.github",
         {"::error file=http%3A//s/,line=3,col=14,title=Failing link 404 Not Found::Link to http://s/gone answers "
          "404 Not Found (link text \"a <b> & \"c\", 50%25: d%0D%0Ae\")\n",
          "::error file=http%3A//s/a,title=Failing link 404 Not Found::Link to http://s/gone answers 404 Not Found\n",
          "::warning file=http%3A//s/,line=7,col=2,title=Missing anchor #x::Link to http://s/a#x: the page has no "
          "anchor #x (link text \"to x\")\n"}},
    };
    for (const Case& c : cases) {
        const std::string text = WriteAndValidate(c.format, report, c.name);
        for (const std::string& part : c.parts)
            EXPECT_TRUE(Has(text, part)) << c.name << " lacks " << part << " in:\n" << text;
    }
}

TEST_F(FindingsOutput, GithubCommandsEscapeTheirPropertiesAndMessage)
{
    // Uses the hostile report, whose status text holds markup, quotes, control units and a line
    // feed.
    const std::string github = FindingsAsGithub(reports_.hostile);
    // A status text with a line feed, "%" or ":" can neither end the command nor pass for another property.
    std::size_t lines = 0;
    // The loop steps from one line start to the next; every line must begin with "::", so no
    // message text ever opens a line of its own.
    for (std::size_t at = 0; at < github.size(); at = github.find('\n', at) + 1, ++lines)
        EXPECT_EQ(github.compare(at, 2, "::"), 0) << github.substr(at);
    // The number of lines equals the number of line feeds, so every command ends with one.
    EXPECT_EQ(lines, CountOf(github, "\n"));
    // In the title property only the line feed is percent-encoded; markup, quotes and control
    // units stay raw.
    EXPECT_TRUE(Has(github, "title=Failing link 404 </failure>]]><x a=\"1\">\x01\x1b[31m%0A&amp;")) << github;
    // The GitHub output of a diff leaves out fixed findings, so the fixed page never appears.
    EXPECT_EQ(FindingsAsGithub(reports_.diff).find("http://s/fixed"), std::string::npos);
    EXPECT_EQ(ParseOutputFormat("github"), OutputFormat::Github);
}

}  // namespace
}  // namespace corvane::test
