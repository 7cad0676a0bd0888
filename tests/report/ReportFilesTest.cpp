/*
 * Tests GenerateReportFiles and DetailReportsWithEntries on small crawls built in each test. Every
 * written file is read back through a checker that demands a byte-order mark, UTF-16LE and CR LF
 * line ends. It is then compared, with LF line ends, to what the report builders return. The tests
 * also cover a write that fails midway, a missing project file, which detail reports have entries,
 * and hostile texts that must come out escaped or percent-encoded.
 */
#include "report/ReportFiles.h"
#include "report/DetailReports.h"
#include "report/MainReport.h"
#include "store/PathText.h"
#include "store/Workspace.h"

#include "ReportTestSupport.h"
#include "support/TempFolder.h"

#include <fstream>
#include <iterator>

namespace corvane::test {
namespace {

constexpr std::u16string_view kProgramFolder = u"/opt/corvane/";

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The page text of a report file, after checking its form: byte-order mark, UTF-16LE, CR LF only.
std::u16string ReadReportFile(const std::filesystem::path& path)
{
    const std::string bytes = ReadBytes(path);
    EXPECT_TRUE(bytes.starts_with("\xFF\xFE")) << path;
    EXPECT_EQ(bytes.size() % 2, 0u) << path;
    // Bytes after the byte-order mark pair up low byte first into UTF-16 units; a trailing odd
    // byte is skipped.
    std::u16string text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        text +=
            static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    // Every LF must follow a CR, so an LF at position 0 fails too. The pairs then become LF so the
    // text compares with the builders' Text().
    for (std::size_t i = text.find(u'\n'); i != text.npos; i = text.find(u'\n', i + 1))
        EXPECT_TRUE(i > 0 && text[i - 1] == u'\r') << path << " has a line feed without carriage return at " << i;
    return ReplaceAll(text, u"\r\n", u"\n");
}

class ReportFiles : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // WebsiteFilePath derives every report path from this project path. The project file
        // itself is never written, so folder counts see report files only.
        website.projectFilePath = TextFromPath(folder / "site.kvel");
    }
    std::filesystem::path FileOf(WebsiteFile file) const
    {
        return PathFromText(WebsiteFilePath(website.projectFilePath, file));
    }

    TempFolder folder;
};

TEST_F(ReportFiles, EightFilesHoldTheirPagesAsUtf16WithCrLf)
{
    PageRecord& page = Add(u"http://s/");
    // A non-ASCII letter plus a character outside the BMP, which needs a surrogate pair in UTF-16.
    page.title = u"Grüße \U0001F600";
    page.md5 = u"m";
    Add(u"http://s/gone", 404);
    Number();

    ASSERT_TRUE(GenerateReportFiles(table, website, kProgramFolder));

    EXPECT_EQ(ReadReportFile(FileOf(WebsiteFile::MainReport)), BuildMainReport(table, website, kProgramFolder).Text());
    // Kept in kReportFiles order after the main report, so details[i] belongs to kReportFiles[i +
    // 1].
    const DetailReport details[] = {DetailReport::BrokenLinks,     DetailReport::Redirects,
                                    DetailReport::ClientErrors,    DetailReport::ServerErrors,
                                    DetailReport::MissingAnchors,  DetailReport::FullInternalList,
                                    DetailReport::FullExternalList};
    for (std::size_t i = 0; i < std::size(details); ++i)
        EXPECT_EQ(ReadReportFile(FileOf(kReportFiles[i + 1])),
                  BuildDetailReport(details[i], table, website, kProgramFolder).Text())
            << i;
    EXPECT_TRUE(Contains(ReadReportFile(FileOf(WebsiteFile::FullInternalList)), u"http://s/gone"));
    // Nothing is left beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 8);
}

TEST_F(ReportFiles, AFileThatCannotBeWrittenStopsTheRunThereAndLeavesTheRestAlone)
{
    Add(u"http://s/");
    Number();
    // A folder at the Redirects path makes that write fail, while ServerErrors, due later, already
    // holds old bytes.
    std::filesystem::create_directory(FileOf(WebsiteFile::Redirects));
    std::ofstream(FileOf(WebsiteFile::ServerErrors)) << "old";

    // The main report and broken links are written, and the run stops at Redirects. Nothing after
    // it is touched, so the folder holds four entries: two reports, the Redirects folder and the
    // old ServerErrors file.
    EXPECT_FALSE(GenerateReportFiles(table, website, kProgramFolder));

    EXPECT_TRUE(Contains(ReadReportFile(FileOf(WebsiteFile::MainReport)), u"http://s/"));
    EXPECT_TRUE(Contains(ReadReportFile(FileOf(WebsiteFile::BrokenLinks)), T(423)));
    EXPECT_TRUE(std::filesystem::is_directory(FileOf(WebsiteFile::Redirects)));
    EXPECT_EQ(ReadBytes(FileOf(WebsiteFile::ServerErrors)), "old");
    for (const WebsiteFile file : {WebsiteFile::ClientErrors, WebsiteFile::MissingAnchors,
                                   WebsiteFile::FullInternalList, WebsiteFile::FullExternalList})
        EXPECT_FALSE(std::filesystem::exists(FileOf(file))) << static_cast<int>(file);
    // No temporary file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 4);
}

TEST_F(ReportFiles, NothingIsWrittenWithoutAProjectFile)
{
    // With an empty project path there is nowhere to write, so the call fails and the folder stays
    // empty.
    website.projectFilePath.clear();
    EXPECT_FALSE(GenerateReportFiles(table, website, kProgramFolder));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 0);
}

TEST_F(ReportFiles, DetailPagesThatListSomethingAreNamedByTheirMainReportSection)
{
    PageRecord& start = Add(u"http://s/");
    start.anchors = {u"#lost||LF||0"};
    Add(u"http://s/gone", 404);
    Add(u"http://s/moved", 301);
    Add(u"http://other/", 200).external = true;
    Number();

    // Only reports with entries come back, in file order, each with its section text and path.
    // Here the 404 page counts under broken links, not client errors.
    const std::vector<DetailReportFile> files = DetailReportsWithEntries(table, website);
    const std::pair<std::u16string, WebsiteFile> expected[] = {{T(407), WebsiteFile::BrokenLinks},
                                                               {T(408), WebsiteFile::Redirects},
                                                               {T(432), WebsiteFile::MissingAnchors},
                                                               {T(404), WebsiteFile::FullInternalList},
                                                               {T(405), WebsiteFile::FullExternalList}};
    ASSERT_EQ(files.size(), std::size(expected));
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(files[i].section, expected[i].first) << i;
        EXPECT_EQ(files[i].path, WebsiteFilePath(website.projectFilePath, expected[i].second)) << i;
    }

    // Client and server errors, and no external page.
    table.Find(u"http://s/gone")->statusCode = 410;
    table.Find(u"http://s/moved")->statusCode = 503;
    table.Find(u"http://other/")->external = false;
    start.anchors.clear();
    std::vector<std::u16string> sections;
    for (const DetailReportFile& file : DetailReportsWithEntries(table, website))
        sections.push_back(file.section);
    EXPECT_EQ(sections, (std::vector<std::u16string>{T(415), T(416), T(404)}));
}

// Everything a hostile site or a hand-edited file can put into a record or the settings, as markup.
TEST_F(ReportFiles, TextsFromOutsideNeverBecomeMarkup)
{
    const std::u16string script = u"<script>alert(\"x\")</script>";
    const std::u16string refresh =
        u"<meta http-equiv=\"refresh\" content=\"0; url=http://corvane.invalid/rundetails\">";
    // A script, a refresh meta aiming at a program address, and both quote characters, put into
    // every field below.
    const std::u16string hostile = script + refresh + u"'\"";
    website.NAME = hostile;
    website.LAST = hostile;
    website.URI = u"http://s/\"><script>x</script>";
    // Each limit of 5 is shorter than every hostile text.
    website.MAXTITLE = 5;
    website.MAXDESC = 5;
    website.MAXKEYWORDS = 5;
    for (const std::u16string path : {u"a", u"b"}) {
        PageRecord& page = Add(u"http://s/" + path, path == u"a" ? 404 : 301);
        page.statusText = hostile;
        page.contentType = u"text/html; charset=utf-8" + hostile;
        page.title = hostile;
        page.description = hostile;
        page.keywords = hostile;
        page.metaRefresh = hostile;
        page.charset = hostile;
        page.md5 = hostile + path;
        page.anchors = {hostile + u"||LF||0"};
    }
    for (const int code : {200, 410, 503}) {
        PageRecord& page = Add(u"http://s/c" + ToText(code), code);
        page.statusText = hostile;
        page.contentType = hostile;
        page.external = code == 503;
        page.linksIn = {0, 1};
    }
    PageRecord& mail = Add(u"mailto:a\"onclick=\"b<script>c</script>", 0);
    mail.external = true;
    Number();
    const auto mailId = static_cast<std::uint32_t>(mail.id);
    // The mailto target is linked into a's incoming and b's outgoing links only after numbering,
    // when its id is known.
    table.Find(u"http://s/a")->linksIn = {mailId};
    table.Find(u"http://s/b")->linksOut = {mailId};

    ASSERT_TRUE(GenerateReportFiles(table, website, kProgramFolder));
    for (const WebsiteFile file : kReportFiles) {
        const std::u16string page = ReadReportFile(FileOf(file));
        // No file may hold a script, a refresh, a quote-started attribute, or the site address cut
        // short at its quote; the URI appears only percent-encoded.
        EXPECT_FALSE(Contains(page, u"<script")) << static_cast<int>(file);
        EXPECT_FALSE(Contains(page, u"<meta http-equiv=\"refresh\"")) << static_cast<int>(file);
        EXPECT_FALSE(Contains(page, u"\"onclick")) << static_cast<int>(file);
        EXPECT_FALSE(Contains(page, u"href=\"http://s/\"")) << static_cast<int>(file);
        EXPECT_TRUE(Contains(page, u"<a href=\"http://s/%22%3E%3Cscript%3Ex%3C/script%3E\">"))
            << static_cast<int>(file);
    }
    // The texts are there, shown as text.
    const std::u16string main = ReadReportFile(FileOf(WebsiteFile::MainReport));
    // The texts appear escaped, with spaces as &nbsp;, and the broken-links page shows the mailto
    // address percent-encoded.
    EXPECT_TRUE(Contains(main, u"&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;&lt;meta&nbsp;http-equiv="));
    EXPECT_TRUE(Contains(ReadReportFile(FileOf(WebsiteFile::BrokenLinks)),
                         u"<a href=\"mailto:a%22onclick=%22b%3Cscript%3Ec%3C/script%3E\">"));
}

}  // namespace
}  // namespace corvane::test
