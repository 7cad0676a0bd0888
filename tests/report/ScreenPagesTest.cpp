/*
 * Tests the screen pages: the website list, the report list, a website's details page and the
 * about page. Each test saves real project files into a temporary workspace through CreateNew and
 * Save, backdating their write times so the list order is known, then calls a builder with the
 * fixture's ApplicationPaths, WebsiteList and current WebsiteSettings. Assertions check the HTML
 * text, the PageButtons flags, and what the builder did to the list and to the current website.
 * Language text n reads "[n]" except text 21, which holds the home page address; TearDown empties
 * that global table again.
 */
#include "report/ScreenPages.h"

#include "engine/UriCanonical.h"
#include "report/PageTemplates.h"
#include "store/LanguageTexts.h"
#include "store/PathText.h"
#include "store/ProjectFile.h"
#include "support/TempFolder.h"
#include "text/Utf16Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Language text n reads "[n]", so every text on a page shows which number it came from.
std::u16string T(int n)
{
    // Unlike the report tests' helper, this one writes "[n]" without a T.
    return u"[" + ToText(n) + u"]";
}

// Stored as language text 21; the about page shows it as a link and as a button target.
constexpr std::u16string_view kHomePage = u"https://www.vardel.example/";

void LoadNumberedLanguageTexts()
{
    std::string file;
    for (int n = 0; n < 1000; ++n) {
        // Skipped here so that the file holds a single 0021 line, the one appended below.
        if (n == 21)
            continue;
        char line[32];
        std::snprintf(line, sizeof line, "%04d=[%d]\n", n, n);
        file += line;
    }
    // The about page reads its home page address from text 21.
    file += "0021=" + ToUtf8(kHomePage) + "\n";
    LoadLanguageBytes(file);
}

// On failure, prints the missing piece and the whole page.
testing::AssertionResult Contains(std::u16string_view page, std::u16string_view piece)
{
    if (page.find(piece) != std::u16string_view::npos)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "missing: " << ToUtf8(piece) << "\nin page:\n" << ToUtf8(page);
}

// Passes only when no # is followed by one or more capitals or digits and then another #; a lone
// #, ## or a colour like #FF7060; pass.
testing::AssertionResult HasNoPlaceholderLeft(std::u16string_view page)
{
    const auto isWordCharacter = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'); };
    for (std::size_t hash = page.find(u'#'); hash != std::u16string_view::npos; hash = page.find(u'#', hash + 1)) {
        std::size_t end = hash + 1;
        while (end < page.size() && isWordCharacter(page[end]))
            ++end;
        // end > hash + 1 requires at least one word character, so ## is never reported.
        if (end > hash + 1 && end < page.size() && page[end] == u'#')
            return testing::AssertionFailure() << "unfilled " << ToUtf8(page.substr(hash, end + 1 - hash));
    }
    return testing::AssertionSuccess();
}

std::u16string Command(std::u16string_view path)
{
    // Builds the address of a command at the command host; links to it trigger program actions.
    return u"http://corvane.invalid/" + std::u16string(path);
}

class ScreenPagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        LoadNumberedLanguageTexts();
        // The workspace path ends with a separator because of the appended empty component.
        paths_.programFolder = "/opt/corvane/";
        paths_.workspaceFolder = workspace_.Path() / "";
        paths_.configFile = paths_.workspaceFolder / "config.ini";
    }
    // The language table is global; later tests of this program expect it as they found it, empty.
    void TearDown() override { LoadLanguageBytes({}); }

    // A saved website; the smaller `age`, the newer its project file and the further up the list it stands.
    std::u16string AddWebsite(std::u16string_view name, std::u16string_view uri, std::u16string_view last, int age,
                              const std::function<void(WebsiteSettings&)>& edit = {})
    {
        WebsiteSettings website;
        EXPECT_TRUE(CreateNew(website, paths_.workspaceFolder));
        website.NAME = name;
        website.URI = uri;
        website.LAST = last;
        if (edit)
            edit(website);
        EXPECT_TRUE(Save(website));
        // Every file is set an hour in the past plus age seconds, so a smaller age gives a newer
        // file that lists first.
        fs::last_write_time(PathFromText(website.projectFilePath),
                            fs::file_time_type::clock::now() - std::chrono::hours(1) - std::chrono::seconds(age));
        return website.projectFilePath;
    }

    // Temporary workspace holding the project files of one test.
    test::TempFolder workspace_;
    ApplicationPaths paths_;
    // List that the list builders fill; tests check its paths and names.
    WebsiteList list_;
    // Current website that the builders may load or clear.
    WebsiteSettings current_;
};

using ListPageBuilder = ScreenPage (*)(const ApplicationPaths&, WebsiteList&, WebsiteSettings&);

// One list page: its builder, its heading text number, whether it offers an add link, and its
// expected buttons.
struct EmptyListCase {
    const char* name;
    ListPageBuilder build;
    int heading;
    bool hasAddLink;
    PageButtons buttons;
    friend void PrintTo(const EmptyListCase& c, std::ostream* os) { *os << c.name; }
};

class EmptyListPage : public ScreenPagesTest, public testing::WithParamInterface<EmptyListCase> {};

TEST_P(EmptyListPage, OffersToAddAWebsiteAndLeavesTheCurrentWebsiteAlone)
{
    const EmptyListCase& c = GetParam();
    const std::u16string emptyRow =
        u"<tr><td colspan=\"3\"><a href=\"" + Command(u"addwebsite") + u"\">" + T(104) + u"</a></td></tr>";
    const std::u16string addLink =
        u"<a href=\"" + Command(u"addwebsite") + u"\"><img src=\"add.png\"> " + T(100) + u"</a>";
    // An empty existing workspace and a missing folder must give the same page.
    for (const bool folderExists : {true, false}) {
        SCOPED_TRACE(folderExists ? "empty workspace" : "missing workspace");
        if (!folderExists)
            paths_.workspaceFolder = workspace_.Path() / "missing" / "";
        // Set before each build so that the checks below prove an empty list leaves the current
        // website untouched.
        current_.projectFilePath = u"/kept.kvel";
        current_.NAME = u"Kept";

        const ScreenPage page = c.build(paths_, list_, current_);

        // The heading text differs per page: 99 or 401.
        EXPECT_TRUE(Contains(page.html, u"font-weight:300;\">" + T(c.heading) + u"</h1>"));
        // Three header cells, then only the row offering to add a website, then the end of the
        // table.
        EXPECT_TRUE(Contains(page.html,
                             u"<td style=\"width:25%;\">" + T(101) + u"</td><td style=\"width:50%;\">" + T(102) +
                                 u"</td><td style=\"width:25%;\">" + T(103) + u"</td></tr>\n" + emptyRow +
                                 u"\n</table>"));
        EXPECT_EQ(page.html.find(addLink) != std::u16string::npos, c.hasAddLink);
        EXPECT_TRUE(HasNoPlaceholderLeft(page.html));
        EXPECT_EQ(page.buttons, c.buttons);
        EXPECT_EQ(list_.size(), 0u);
        EXPECT_EQ(current_.projectFilePath, u"/kept.kvel");
        EXPECT_EQ(current_.NAME, u"Kept");
    }
}

// The website list has heading 99, an add link and buttons {false, true, true}; the report list
// has heading 401, no add link and {true, true, false}.
INSTANTIATE_TEST_SUITE_P(
    BothListPages, EmptyListPage,
    testing::Values(EmptyListCase{"WebsiteList", &BuildWebsiteListPage, 99, true, {false, true, true}},
                    EmptyListCase{"ReportList", &BuildReportListPage, 401, false, {true, true, false}}),
    [](const auto& info) { return info.param.name; });

TEST_F(ScreenPagesTest, WebsiteListPageHasARowPerWebsiteAndEndsWithNoWebsiteCurrent)
{
    const std::u16string crawled = AddWebsite(u"A & B", u"http://a.example/", u"08/20/2015 10:15:30", 0);
    const std::u16string neverCrawled = AddWebsite(u"Never", u"http://b.example/", u"", 10);
    // Loaded first so that the test shows the builder clearing it.
    Load(current_, neverCrawled);

    const ScreenPage page = BuildWebsiteListPage(paths_, list_, current_);

    // The newest project (age 0) is row 0, and the index in each command selects it.
    const std::u16string firstRow =
        u"<tr>\n"
        u"<td><a href=\"http://corvane.invalid/editwebsite?0\">A&nbsp;&amp;&nbsp;B</a></td>\n"
        u"<td>URI: <a href=\"http://a.example/\">http://a.example/</a><br>[117] 08/20/2015&nbsp;10:15:30</td>\n"
        u"<td><p><a href=\"http://corvane.invalid/runwebsite?0\"><img src=\"analyze.png\" title=\"[105]\"></a> &nbsp;"
        u"<a href=\"http://corvane.invalid/editwebsite?0\"><img src=\"edit.png\" title=\"[106]\"></a> &nbsp;"
        u"<a href=\"http://corvane.invalid/deletewebsite?0\"><img src=\"delete.png\" title=\"[107]\"></a> &nbsp;"
        u"<a href=\"http://corvane.invalid/reportwebsite?0\"><img src=\"report.png\" title=\"[116]\"></a></p></td>\n"
        u"</tr>\n";
    // The never-crawled website has no report icon, since nothing was crawled for it.
    const std::u16string secondRow =
        u"<tr>\n"
        u"<td><a href=\"http://corvane.invalid/editwebsite?1\">Never</a></td>\n"
        u"<td>URI: <a href=\"http://b.example/\">http://b.example/</a><br>[117] </td>\n"
        u"<td><p><a href=\"http://corvane.invalid/runwebsite?1\"><img src=\"analyze.png\" title=\"[105]\"></a> &nbsp;"
        u"<a href=\"http://corvane.invalid/editwebsite?1\"><img src=\"edit.png\" title=\"[106]\"></a> &nbsp;"
        u"<a href=\"http://corvane.invalid/deletewebsite?1\"><img src=\"delete.png\" title=\"[107]\"></a></td>\n"
        u"</tr>\n";
    EXPECT_TRUE(Contains(page.html, T(103) + u"</td></tr>\n" + firstRow + secondRow + u"\n</table>"));
    EXPECT_EQ(page.html.find(u"reportwebsite?1"), std::u16string::npos);
    EXPECT_TRUE(Contains(page.html, u"<a href=\"" + Command(u"addwebsite") + u"\"><img src=\"add.png\"> [100]</a>"));
    EXPECT_TRUE(HasNoPlaceholderLeft(page.html));
    EXPECT_EQ(page.buttons, (PageButtons{false, true, true}));

    // The list keeps paths newest first, and names as saved, unescaped.
    EXPECT_EQ(list_.paths, (std::vector<std::u16string>{crawled, neverCrawled}));
    EXPECT_EQ(list_.names, (std::vector<std::u16string>{u"A & B", u"Never"}));
    // With websites present, the builder leaves no website current.
    EXPECT_EQ(current_.projectFilePath, u"");
    EXPECT_EQ(current_.NAME, u"");
    EXPECT_EQ(current_.URI, u"");
}

// Only websites with a crawl time get rows, while indexes keep counting the full list, so Third is
// ?2.
TEST_F(ScreenPagesTest, ReportListPageListsOnlyCrawledWebsites)
{
    AddWebsite(u"A & B", u"http://a.example/", u"08/20/2015 10:15:30", 0);
    AddWebsite(u"Never", u"http://b.example/", u"", 10);
    AddWebsite(u"Third", u"http://c.example/", u"01/02/2016 03:04:05", 20);

    const ScreenPage page = BuildReportListPage(paths_, list_, current_);

    const std::u16string firstRow =
        u"<tr>\n"
        u"<td><a href=\"http://corvane.invalid/reportwebsite?0\">A&nbsp;&amp;&nbsp;B</a></td>\n"
        u"<td>URI: <a href=\"http://a.example/\">http://a.example/</a><br>[117] 08/20/2015&nbsp;10:15:30</td>\n"
        u"<td><p><a href=\"http://corvane.invalid/reportwebsite?0\"><img src=\"details.png\" title=\"[400]\"></a>"
        u" &nbsp;"
        u"<a href=\"http://corvane.invalid/opengrid?0\"><img src=\"grid.png\" title=\"[412]\"></a>&nbsp;"
        u"<a href=\"http://corvane.invalid/sitemap?0\"><img src=\"sitemap.png\" title=\"[466]\"></a></p></td>\n"
        u"</tr>\n";
    EXPECT_TRUE(Contains(page.html,
                         T(103) + u"</td></tr>\n" + firstRow + u"<tr>\n<td><a href=\"" + Command(u"reportwebsite?2") +
                             u"\">Third</a></td>\n"));
    // No command carries index 1, the never-crawled website.
    EXPECT_EQ(page.html.find(u"?1\""), std::u16string::npos);
    EXPECT_EQ(page.html.find(u"Never"), std::u16string::npos);
    EXPECT_EQ(page.html.find(u"addwebsite"), std::u16string::npos);
    EXPECT_TRUE(HasNoPlaceholderLeft(page.html));
    EXPECT_EQ(page.buttons, (PageButtons{true, true, false}));

    // The list still holds all three websites, skipped one included.
    EXPECT_EQ(list_.names, (std::vector<std::u16string>{u"A & B", u"Never", u"Third"}));
    EXPECT_EQ(current_.projectFilePath, u"");
}

// The last, never-crawled website is left loaded with its settings (THREADS 3), although the page
// has no row for it.
TEST_F(ScreenPagesTest, ReportListPageLeavesANeverCrawledLastWebsiteLoaded)
{
    AddWebsite(u"Crawled", u"http://a.example/", u"08/20/2015 10:15:30", 0);
    const std::u16string neverCrawled =
        AddWebsite(u"Never", u"http://b.example/", u"", 10, [](WebsiteSettings& w) { w.THREADS = 3; });

    const ScreenPage page = BuildReportListPage(paths_, list_, current_);

    EXPECT_TRUE(Contains(page.html, Command(u"reportwebsite?0") + u"\">Crawled</a>"));
    EXPECT_EQ(page.html.find(u"?1\""), std::u16string::npos);
    EXPECT_EQ(current_.projectFilePath, neverCrawled);
    EXPECT_EQ(current_.NAME, u"Never");
    EXPECT_EQ(current_.THREADS, 3);
}

TEST_F(ScreenPagesTest, ListPagesShowUrisAndDatesAsTextAndKeepCanonicalLinkTargets)
{
    // The website dialog stores the canonical form, in which quotes, angle brackets and spaces are
    // escaped; the link target shows it unchanged and the link text escapes its ampersand.
    const std::u16string canonical = Canonicalize(u"http://a.example/a b\"c<d>?x=1&y='2'");
    // Guards the assumption behind the checks below: quotes, angle brackets and the space are
    // already escaped here.
    ASSERT_EQ(canonical, u"http://a.example/a%20b%22c%3Cd%3E?x=1&y='2'");
    AddWebsite(u"Canonical", canonical, u"1.1.2015", 0);
    // A hand-edited project file holds whatever was typed into it.
    AddWebsite(u"Edited", u"http://evil.example/\"><img src=x>", u"<script>x</script>", 10);

    for (const ListPageBuilder build : {&BuildWebsiteListPage, &BuildReportListPage}) {
        const ScreenPage page = build(paths_, list_, current_);
        // The canonical href is unchanged; only the & in the link text is escaped.
        EXPECT_TRUE(Contains(
            page.html, u"URI: <a href=\"" + canonical + u"\">http://a.example/a%20b%22c%3Cd%3E?x=1&amp;y='2'</a>"));
        // A raw quote, brackets and space in a saved URI are percent-escaped in href and turned
        // into entities in the text; the crawl time is escaped as well.
        EXPECT_TRUE(Contains(page.html,
                             u"URI: <a href=\"http://evil.example/%22%3E%3Cimg%20src=x%3E\">"
                             u"http://evil.example/&quot;&gt;&lt;img&nbsp;src=x&gt;</a><br>[117] "
                             u"&lt;script&gt;x&lt;/script&gt;</td>"));
        // No raw tag from the saved values reaches either page.
        EXPECT_EQ(page.html.find(u"<img src=x"), std::u16string::npos);
        EXPECT_EQ(page.html.find(u"<script>"), std::u16string::npos);
    }
}

// The options table of the details page: label, value and button of one setting.
std::u16string SettingRow(std::u16string_view label, std::u16string_view value, std::u16string_view command,
                          std::u16string_view button)
{
    // Command buttons in this table carry the "but" class.
    return u"<tr><td>" + std::u16string(label) + u"</td><td>" + std::u16string(value) +
        u"</td><td><a class=\"but\" href=\"" + Command(command) + u"\">" + std::u16string(button) + u"</a></td></tr>";
}

TEST_F(ScreenPagesTest, DetailsPageShowsEverySettingWithItsCommandAndKeepsTheWebsiteCurrent)
{
    // Every value differs from its default, so each row below shows the saved value.
    const std::u16string shown = AddWebsite(u"A & B", u"http://a.example/?q=1&r=2", u"", 0, [](WebsiteSettings& w) {
        w.HTTPANDS = true;
        w.SKIPEXTERNAL = false;
        w.THREADS = 7;
        w.TIMEOUT = 9;
        w.MAXRETRIES = 3;
        w.MAXDEPTH = 4;
        w.MAXTITLE = 61;
        w.MAXDESC = 162;
        w.MAXKEYWORDS = 263;
        w.USERAGENT = u"GBM";
        w.RATE = 200;
        w.ROBOTS = true;
        w.HPNAMES = {u"index.html"};
        w.EXCLUDES = {u"b&c", u"a"};
        w.BLACKLIST = {u"x <y>"};
    });
    const std::u16string other = AddWebsite(u"Other", u"http://o.example/", u"", 10);
    // Another website is current before the build, and the checks at the end show the details
    // builder replacing it.
    Load(current_, other);

    const ScreenPage page = BuildWebsiteDetailsPage(paths_, shown, current_);

    // The breadcrumb uses a literal > here, and the name is escaped.
    EXPECT_TRUE(Contains(page.html,
                         u"<a href=\"" + Command(u"closedetails") +
                             u"\">[10]</a> > A&nbsp;&amp;&nbsp;B > "
                             u"[106]</h1>"));
    EXPECT_TRUE(Contains(page.html,
                         u"<a href=\"" + Command(u"rundetails") +
                             u"\"><img src=\"analyze.png\" title=\"[205]\"></a> &nbsp;<a href=\"" +
                             Command(u"closedetails") + u"\"><img src=\"close.png\"></a>"));
    EXPECT_TRUE(Contains(page.html,
                         u"<td style=\"width:25%;\">[201]</td><td style=\"width:50%;\">[202]</td>"
                         u"<td style=\"width:25%;\">[203]</td></tr>"));
    EXPECT_TRUE(Contains(page.html,
                         u"<tr><td>A&nbsp;&amp;&nbsp;B</td><td>http://a.example/?q=1&amp;r=2</td><td>"
                         u"<a class=\"but\" href=\"" +
                             Command(u"editdetails") +
                             u"\">[204]</a> &nbsp;"
                             u"<a class=\"but\" href=\"" +
                             Command(u"rundetails") + u"\">[205]</a></td></tr>"));
    // HTTPANDS set to true shows text 219; the default website test expects 220.
    EXPECT_TRUE(Contains(page.html, SettingRow(u"&nbsp;", u"[219]", u"edithttpands", u"[221]")));
    EXPECT_TRUE(Contains(page.html,
                         u"<td style=\"width:25%;\">[210]</td><td style=\"width:50%;\">[211]</td>"
                         u"<td style=\"width:25%;\">[212]</td></tr>"));

    // Each row pairs a label, a value with any hint text, a command and a button text. Excludes
    // appear as a before b&amp;c, the reverse of the order they were set in; USERAGENT "GBM" shows
    // text 703.
    const std::vector<std::u16string> optionRows = {
        SettingRow(u"[206]", u"[208]", u"editskipexternal", u"[209]"),
        SettingRow(u"[213]", u"7<br>[215]", u"editthreads5m", u"[214]"),
        SettingRow(u"[284]", u"9<br>[286]", u"edittimeout", u"[285]"),
        SettingRow(u"[216]", u"3<br>[218]", u"editretries", u"[217]"),
        SettingRow(u"[222]", u"4<br>[224]", u"editdepth", u"[223]"),
        SettingRow(u"[227]", u"[232]<br>[234]", u"editincludes", u"[228]"),
        SettingRow(u"[229]", u"a<br>b&amp;c<br>[235]", u"editexcludes", u"[230]"),
        SettingRow(u"[277]", u"x&nbsp;&lt;y&gt;<br>[279]", u"editblacklist", u"[280]"),
        SettingRow(u"[289]", u"[703]<br>[291]", u"edituseragent", u"[290]"),
        SettingRow(u"[225]", u"index.html<br>[236]", u"edithomepagenames", u"[226]"),
        SettingRow(u"[268]", u"61<br>[269]", u"editmaxtitle", u"[270]"),
        SettingRow(u"[271]", u"162<br>[272]", u"editmaxdesc", u"[273]"),
        SettingRow(u"[274]", u"263<br>[275]", u"editmaxkeywords", u"[276]"),
        SettingRow(u"[930]", u"200<br>[932]", u"editrate", u"[931]"),
        SettingRow(u"[933]", u"0<br>[935]", u"edithostconnections", u"[934]"),
        SettingRow(u"[936]", u"[937]", u"editrobots", u"[941]"),
        SettingRow(u"[944]", u"[946]", u"editbackoff", u"[947]"),
        SettingRow(u"[948]", u"[950]", u"editrecheck", u"[951]"),
    };
    // Each row must be found strictly after the previous one, which fixes the order of the rows.
    std::size_t previous = 0;
    for (const std::u16string& row : optionRows) {
        const std::size_t at = page.html.find(row);
        ASSERT_TRUE(Contains(page.html, row));
        EXPECT_GT(at, previous) << ToUtf8(row);
        previous = at;
    }
    EXPECT_TRUE(HasNoPlaceholderLeft(page.html));
    // The details page enables all three buttons.
    EXPECT_EQ(page.buttons, (PageButtons{true, true, true}));

    // The shown website becomes current, with its saved settings such as THREADS 7.
    EXPECT_EQ(current_.projectFilePath, shown);
    EXPECT_EQ(current_.NAME, u"A & B");
    EXPECT_EQ(current_.THREADS, 7);
}

// Defaults: 20 threads, text 700 as the agent, the 278 and 233 texts for an empty blacklist and
// empty excludes, and a fixed list of home page names.
TEST_F(ScreenPagesTest, DetailsPageOfADefaultWebsite)
{
    const std::u16string shown = AddWebsite(u"Plain", u"http://p.example/", u"", 0);

    const ScreenPage page = BuildWebsiteDetailsPage(paths_, shown, current_);

    EXPECT_TRUE(Contains(page.html, SettingRow(u"&nbsp;", u"[220]", u"edithttpands", u"[221]")));
    EXPECT_TRUE(Contains(page.html, SettingRow(u"[206]", u"[207]", u"editskipexternal", u"[209]")));
    EXPECT_TRUE(Contains(page.html, SettingRow(u"[213]", u"20<br>[215]", u"editthreads5m", u"[214]")));
    EXPECT_TRUE(Contains(page.html, SettingRow(u"[289]", u"[700]<br>[291]", u"edituseragent", u"[290]")));
    EXPECT_TRUE(Contains(page.html, SettingRow(u"[229]", u"[233]<br>[235]", u"editexcludes", u"[230]")));
    EXPECT_TRUE(Contains(page.html, SettingRow(u"[277]", u"[278]<br>[279]", u"editblacklist", u"[280]")));
    EXPECT_TRUE(Contains(page.html,
                         u"<td>default.asp<br>default.aspx<br>default.htm<br>default.html<br>home.htm<br>"
                         u"home.html<br>index.asp<br>index.aspx<br>index.cgi<br>index.htm<br>index.html<br>"
                         u"index.php<br>index.php3<br>index.php4<br>index.php5<br>index.php6<br>"
                         u"index.php7<br>index.shtml<br>[236]</td>"));
}

// One agent setting: the stored value and the label expected for it.
struct UserAgentCase {
    const char* name;
    std::u16string_view stored;
    std::u16string_view label;
    friend void PrintTo(const UserAgentCase& c, std::ostream* os) { *os << c.name; }
};

class DetailsPageUserAgent : public ScreenPagesTest, public testing::WithParamInterface<UserAgentCase> {};

TEST_P(DetailsPageUserAgent, ShowsTheAgentsTextOrTheCustomAgentAsText)
{
    const std::u16string shown =
        AddWebsite(u"Agent", u"http://a.example/", u"", 0, [](WebsiteSettings& w) { w.USERAGENT = GetParam().stored; });
    const ScreenPage page = BuildWebsiteDetailsPage(paths_, shown, current_);
    EXPECT_TRUE(Contains(page.html, u"<td>" + std::u16string(GetParam().label) + u"<br>[291]</td>"));
}

// Empty and N show 700, M 701, GB 702 and GBM 703; the codes are matched by case, so gbm is shown
// as typed, and a custom agent is escaped.
INSTANTIATE_TEST_SUITE_P(Agents, DetailsPageUserAgent,
                         testing::Values(UserAgentCase{"Empty", u"", u"[700]"},
                                         UserAgentCase{"Desktop", u"N", u"[700]"},
                                         UserAgentCase{"Mobile", u"M", u"[701]"},
                                         UserAgentCase{"Googlebot", u"GB", u"[702]"},
                                         UserAgentCase{"GooglebotMobile", u"GBM", u"[703]"},
                                         UserAgentCase{"CodesMatchExactly", u"gbm", u"gbm"},
                                         UserAgentCase{"CustomEscaped", u"Bot/1.0 <b>\"x\" & y",
                                                       u"Bot/1.0&nbsp;&lt;b&gt;&quot;x&quot;&nbsp;&amp;&nbsp;y"}),
                         [](const auto& info) { return info.param.name; });

// One about page run: language, display name, update option, the licence template expected and the
// expected option cell.
struct AboutCase {
    const char* name;
    UiLanguage language;
    std::u16string_view displayName;
    bool autoUpdate;
    int licenceTemplate;
    std::u16string_view autoUpdateState;
    friend void PrintTo(const AboutCase& c, std::ostream* os) { *os << c.name; }
};

class AboutPage : public ScreenPagesTest, public testing::WithParamInterface<AboutCase> {};

TEST_P(AboutPage, ShowsVersionHomePageOptionsAndTheLicenceOfTheRunningLanguage)
{
    const AboutCase& c = GetParam();
    // The options are passed as {autoUpdate, displayName, language}.
    const ScreenPage page = BuildAboutPage(paths_, {c.autoUpdate, c.displayName, c.language});

    EXPECT_TRUE(
        Contains(page.html, u"font-weight:300;\">Vardel Corvane <span style=\"color:#FF7060;\"> 1.21</span></h1>"));
    const std::u16string home(kHomePage);
    // The home page appears as a link and as a button; the version and date rows have empty third
    // cells.
    const std::u16string homePageAndVersionRows =
        u"<tr><td style=\"width:25%;\">[36]</td><td style=\"width:50%;\"><a href=\"" + home + u"\">" + home +
        u"</a></td><td style=\"width:25%;\"><a class=\"but\" href=\"" + home +
        u"\">[37]</a></td></tr>\n"
        u"<tr><td>[35]</td><td>1.2.1</td><td>&nbsp;</td></tr>\n"
        u"<tr><td>[34]</td><td>08 / 2015</td><td>&nbsp;</td></tr>\n";
    EXPECT_TRUE(Contains(page.html, homePageAndVersionRows));
    // The update state shows as a green 45 or a red 46 span.
    EXPECT_TRUE(Contains(page.html,
                         u"<tr><td>[44]</td><td>" + std::u16string(c.autoUpdateState) +
                             u"</td><td><a class=\"but\" href=\"" + Command(u"autoupdate") + u"\">[47]</a></td></tr>"));
    EXPECT_TRUE(Contains(page.html,
                         u"<tr><td>[57]</td><td>" + std::u16string(c.displayName) +
                             u"</td><td><a class=\"but\" href=\"" + Command(u"language") + u"\">[58]</a></td></tr>"));

    // Both licences come from the program folder; they must differ and must not be empty, or the
    // choice below would prove nothing.
    const std::u16string german = LoadPageTemplate(kLicenceGermanTemplate, u"/opt/corvane/");
    const std::u16string english = LoadPageTemplate(kLicenceEnglishTemplate, u"/opt/corvane/");
    ASSERT_FALSE(german.empty());
    ASSERT_NE(german, english);
    const std::u16string licence = c.licenceTemplate == kLicenceGermanTemplate ? german : english;
    // A line break has to exist for the <br> replacement to be tested.
    ASSERT_NE(licence.find(u'\n'), std::u16string::npos);
    // Licence lines are joined with <br>.
    EXPECT_TRUE(Contains(
        page.html, u"text-overflow:normal;\">" + ReplaceAll(licence, u"\n", u"<br>") + u"</td><td>&nbsp;</td></tr>"));

    EXPECT_TRUE(HasNoPlaceholderLeft(page.html));
    // The about page disables only the middle button.
    EXPECT_EQ(page.buttons, (PageButtons{true, false, true}));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, AboutPage,
    testing::Values(AboutCase{"English", UiLanguage::English, u"English", true, kLicenceEnglishTemplate,
                              u"<span class=\"green\">[45]</span>"},
                    // The language command switched the display name; the program still runs in German.
                    AboutCase{"German", UiLanguage::German, u"English", false, kLicenceGermanTemplate,
                              u"<span class=\"red\">[46]</span>"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace corvane
