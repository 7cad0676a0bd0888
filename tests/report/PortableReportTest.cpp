/*
 * Tests the portable copy of the reports. PortableReportRewriter rewrites desktop markup piece by
 * piece, and GeneratePortableReportFiles writes every report into a chosen folder. The file tests
 * build a small crawl in the fixture, generate the reports, and read the UTF-16LE files back as
 * narrow text. They then check each src, href and url() reference.
 */
#include "report/PortableReport.h"
#include "report/ReportFiles.h"
#include "store/PathText.h"

#include "ReportTestSupport.h"
#include "support/TempFolder.h"

#include <fstream>
#include <iterator>
#include <regex>

namespace corvane::test {
namespace {

// The source tree stands in for the program folder: its res/ holds the images the reports use.
const std::u16string kProgramFolder = FromUtf8(CORVANE_SOURCE_DIR "/");

// The ASCII characters of a UTF-16LE report file, enough to look at its markup.
std::string AsciiOf(const std::filesystem::path& path)
{
    // Skips the two-byte byte-order mark and keeps the low byte of each unit whose high byte is
    // zero. Units above U+00FF are dropped, and a trailing odd byte is ignored.
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::string text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        if (bytes[i + 1] == 0)
            text += bytes[i];
    }
    return text;
}

// Collects capture group 1 of each match, in text order.
std::vector<std::string> Matches(const std::string& text, const std::regex& pattern)
{
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1].str());
    return found;
}

std::u16string Rewritten(std::initializer_list<std::u16string_view> pieces)
{
    // One rewriter serves every piece, so a link opened in one piece can close in a later one.
    // STYLE shows where the style text lands.
    PortableReportRewriter rewriter(u"STYLE");
    std::u16string out;
    for (const std::u16string_view piece : pieces)
        rewriter.Rewrite(piece, out);
    return out;
}

TEST(PortableReportRewriter, KeepsReportLinksAndImagesAndUnwrapsWhatOnlyTheProgramDoes)
{
    // The base element becomes a style element and oncontextmenu is dropped. A program-only link
    // such as opengrid vanishes with its contents, and closereport keeps only its text. Report
    // links point to file names, and each img becomes a span whose class names the picture. A >
    // inside a quoted title does not end the tag.
    const struct {
        std::u16string_view in;
        std::u16string_view out;
    } cases[] = {
        {u"<head><base href=\"file:///opt/corvane/res/\">\n</head>",
         u"<head><style type=\"text/css\">\nSTYLE</style>\n</head>"},
        {u"<html oncontextmenu=\"return false\">", u"<html>"},
        {u"<a href=\"http://corvane.invalid/opengrid\"><img src=\"grid.png\" title=\"Table\"></a> &nbsp;x",
         u" &nbsp;x"},
        {u"<h1><a href=\"http://corvane.invalid/closereport\">Reports</a> &gt; Site</h1>",
         u"<h1>Reports &gt; Site</h1>"},
        {u"<a href=\"http://corvane.invalid/reportanchors\"><img src=\"details.png\" title=\"a > b\"></a>",
         u"<a href=\"report.anchors.html\"><span class=\"i i-details\" title=\"a > b\"></span></a>"},
        {u"<a href=\"http://corvane.invalid/showreport\">Site</a>", u"<a href=\"report.html\">Site</a>"},
        {u"<tr><td><img src=\"ok.png\"></td><td>[T1]</td></tr>",
         u"<tr><td><span class=\"i i-ok\"></span></td><td>[T1]</td></tr>"},
        // Crawled texts arrive escaped and site links stay as they are.
        {u"<a href=\"http://s/a?b=%22\">&lt;img src=&quot;ok.png&quot;&gt; http://corvane.invalid/opengrid</a>",
         u"<a href=\"http://s/a?b=%22\">&lt;img src=&quot;ok.png&quot;&gt; http://corvane.invalid/opengrid</a>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rewritten({c.in}), c.out) << ToUtf8(c.in);
    // A left-out link may close in a later piece, after rows.
    EXPECT_EQ(Rewritten({u"<a href=\"http://corvane.invalid/sitemap\">", u"<img src=\"sitemap.png\">Map", u"</a>!"}),
              u"Map!");
}

class PortableReportFiles : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        website.projectFilePath = TextFromPath(folder.Path() / "site.kvel");
        Add(u"http://s/").md5 = u"m";
        PageRecord& gone = Add(u"http://s/gone", 404);
        PageRecord& moved = Add(u"http://s/moved", 301);
        PageRecord& fails = Add(u"http://s/fails", 500);
        Add(u"http://elsewhere/", 403).external = true;
        // Number runs before FindIdByUri is asked for the home page id. That id then goes into the
        // incoming links of the three error pages and the redirect's outgoing links.
        Number();
        const auto home = static_cast<std::uint32_t>(table.FindIdByUri(u"http://s/"));
        for (PageRecord* page : {&gone, &moved, &fails})
            page->linksIn.push_back(home);
        moved.linksOut.push_back(home);
    }

    TempFolder folder;
};

TEST_F(PortableReportFiles, ReferToNothingOutsideTheirFolderButCrawledPages)
{
    const std::filesystem::path out = folder.Path() / "artifact" / "links";
    ASSERT_TRUE(GeneratePortableReportFiles(table, website, kProgramFolder, out));

    // Group 1 holds a src or href value and group 2 a CSS url() argument; the loop takes whichever
    // matched.
    const std::regex reference(R"re((?:src|href)="([^"]*)"|url\(([^)]*)\))re");
    for (const WebsiteFile file : kReportFiles) {
        const std::filesystem::path path = out / PathFromText(PortableReportName(file));
        const std::string page = AsciiOf(path);
        ASSERT_FALSE(page.empty()) << path;
        std::size_t references = 0;
        for (auto it = std::sregex_iterator(page.begin(), page.end(), reference); it != std::sregex_iterator(); ++it) {
            const std::string target = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
            ++references;
            // Inlined pictures need no file, and web addresses must be pages of the crawl.
            // Anything else must be a bare file name, with no colon or slash, that exists in the
            // output folder.
            if (target.starts_with("data:image/png;base64,"))
                continue;
            if (target.starts_with("http://") || target.starts_with("https://")) {
                EXPECT_TRUE(table.Find(FromUtf8(target)) != nullptr) << path << ": " << target;
                continue;
            }
            EXPECT_EQ(target.find_first_of(":/\\"), std::string::npos) << path << ": " << target;
            EXPECT_TRUE(std::filesystem::exists(out / target)) << path << ": " << target;
        }
        EXPECT_GT(references, 0u) << path;
        // The portable pages lose the base element and the context-menu block.
        EXPECT_FALSE(page.find("<base") != std::string::npos || page.find("oncontextmenu") != std::string::npos)
            << path;
        // Every image the page shows has its picture inside the page.
        for (const std::string& image : Matches(page, std::regex(R"re(class="i i-(\w+)")re")))
            EXPECT_NE(page.find(".i-" + image + " {width:"), std::string::npos) << path << ": " << image;
    }

    // In the main report, the broken-links details link points at report.404.html. The ok picture
    // is inlined as a base64 PNG data URL in its CSS rule.
    const std::string main = AsciiOf(out / "report.html");
    EXPECT_NE(main.find("<a href=\"report.404.html\"><span class=\"i i-details\""), std::string::npos) << main;
    EXPECT_NE(main.find(".i-ok {width:16px; height:16px; background-image:url(data:image/png;base64,iVBOR"),
              std::string::npos);
    const std::string broken = AsciiOf(out / "report.404.html");
    EXPECT_NE(broken.find("<a href=\"report.html\">Site</a>"), std::string::npos) << broken;
    EXPECT_NE(broken.find("<span class=\"i i-lnk\"></span>"), std::string::npos) << broken;
}

TEST_F(PortableReportFiles, LeaveTheDesktopFilesAsTheyWere)
{
    // Desktop files are written first so the portable run can be shown to leave them untouched.
    // They keep their base address and the program link with its img.
    ASSERT_TRUE(GenerateReportFiles(table, website, kProgramFolder));
    const std::filesystem::path main = PathFromText(WebsiteFilePath(website.projectFilePath, WebsiteFile::MainReport));
    const std::string before = AsciiOf(main);
    ASSERT_TRUE(GeneratePortableReportFiles(table, website, kProgramFolder, folder.Path() / "portable"));

    EXPECT_EQ(AsciiOf(main), before);
    EXPECT_NE(before.find("<base href=\"file://" CORVANE_SOURCE_DIR "/res/\">"), std::string::npos);
    EXPECT_NE(before.find("<a href=\"http://corvane.invalid/reportbrokenlinks\"><img src=\"details.png\""),
              std::string::npos);
}

TEST_F(PortableReportFiles, AFolderThatCannotBeMadeFails)
{
    // A plain file named taken stands where a folder is needed, so taken/links cannot be made and
    // generation returns false.
    std::ofstream(folder.Path() / "taken") << "a file";
    EXPECT_FALSE(GeneratePortableReportFiles(table, website, kProgramFolder, folder.Path() / "taken" / "links"));
}

}  // namespace
}  // namespace corvane::test
