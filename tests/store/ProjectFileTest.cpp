/*
 * Tests how project files are saved, loaded and created. Save writes UTF-16LE text with a BOM and
 * CRLF line ends, in [WEBSITE] and [CRAWL] sections. Load resets every field to its default, then
 * reads keys case-insensitively, trims texts and sorts the tagged lists. Each fixture test gets a
 * fresh temporary folder and a default WebsiteSettings. ProjectFileName and LocalTimeAsFileTime
 * build the names that CreateNew uses when it steps past files that already exist.
 */
#include "store/ProjectFile.h"

#include "store/AtomicFile.h"
#include "store/PathText.h"
#include "store/ProfileFile.h"
#include "store/TextFileReading.h"
#include "support/TempFolder.h"
#include "text/TaggedValues.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <set>

namespace corvane {
namespace {

using Texts = std::vector<std::u16string>;

// Each test gets its own temporary folder_ and a default settings_, so no test sees files or
// values from another.
class ProjectFileTest : public ::testing::Test {
protected:
    // Builds the path text of a file inside the temporary folder, in the same text form that
    // settings store in projectFilePath.
    std::u16string PathOf(const char* name) const { return TextFromPath(folder_ / name); }

    // A project file with the given body (UTF-16LE with BOM); returns its path.
    std::u16string Write(const char* name, std::u16string_view body) const
    {
        const std::u16string path = PathOf(name);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a helper that returns a
        // value; a failed write is still reported.
        EXPECT_TRUE(WriteFileAtomically(PathFromText(path), EncodeUtf16LeWithBom(body)));
        return path;
    }

    // Reads a saved file back, checks that it begins with the UTF-16LE byte order mark, and
    // returns the decoded text, so tests can compare whole lines.
    std::u16string Contents(std::u16string_view path) const
    {
        std::string bytes;
        EXPECT_TRUE(ReadFileBytes(PathFromText(path), bytes));
        EXPECT_TRUE(StartsWithUtf16LeBom(bytes));
        return DecodeTextFileBytes(bytes);
    }

    test::TempFolder folder_;
    WebsiteSettings settings_;
};

// A file that does not exist yet gets every key in one fixed order. Unset fields show their
// defaults, and each list is written as a tag with a NUM count and ID0, ID1, … entries.
TEST_F(ProjectFileTest, SaveWritesANewFileInTheFixedKeyOrder)
{
    settings_.projectFilePath = PathOf("new.kvel");
    settings_.URI = u"https://example.test/";
    settings_.NAME = u"Example";
    settings_.INCLUDES = {u"/a"};
    ASSERT_TRUE(Save(settings_));
    EXPECT_EQ(Contents(settings_.projectFilePath),
              u"[WEBSITE]\r\n"
              u"URI=https://example.test/\r\n"
              u"NAME=Example\r\n"
              u"MAXRETRIES=1\r\n"
              u"THREADS=20\r\n"
              u"REPORTSMAXL=50\r\n"
              u"MAXDEPTH=100\r\n"
              u"LAST=\r\n"
              u"SKIPEXTERNAL=1\r\n"
              u"HTTPANDS=0\r\n"
              u"MAXTITLE=60\r\n"
              u"MAXDESC=160\r\n"
              u"MAXKEYWORDS=255\r\n"
              u"HPNAMES=" +
                  TagTextList(u"HPNA", DefaultHomePageNames()) +
                  u"\r\n"
                  u"INCLUDES=<INCL><NUM>1</NUM><ID0>/a</ID0></INCL>\r\n"
                  u"EXCLUDES=<EXCL><NUM>0</NUM></EXCL>\r\n"
                  u"BLACKLIST=<BLCK><NUM>0</NUM></BLCK>\r\n"
                  u"TIMEOUT=5\r\n"
                  u"USERAGENT=N\r\n"
                  u"[CRAWL]\r\n"
                  u"RATE=0\r\n"
                  u"HOSTCONNECTIONS=0\r\n"
                  u"ROBOTS=0\r\n"
                  u"BACKOFF=0\r\n"
                  u"RECHECK=0\r\n"
                  u"MAXRECORDS=0\r\n"
                  u"MAXPAGES=0\r\n"
                  u"MAXTIME=0\r\n");
}

// Save edits an existing file. THREADS is changed on its own line, the unknown CUSTOM key and the
// [OTHER] section stay, and keys the file lacks are added after the section's existing lines. The
// missing [CRAWL] section is added at the end.
TEST_F(ProjectFileTest, SaveReplacesValuesInPlaceAndKeepsForeignLines)
{
    const std::u16string path = Write("p.kvel", u"[WEBSITE]\r\nTHREADS=3\r\nCUSTOM=kept\r\n[OTHER]\r\nA=1\r\n");
    Load(settings_, path);
    settings_.THREADS = 7;
    ASSERT_TRUE(Save(settings_));
    const std::u16string text = Contents(path);
    // URI directly after CUSTOM shows that missing keys are appended, not inserted in the fixed
    // order.
    EXPECT_TRUE(text.starts_with(u"[WEBSITE]\r\nTHREADS=7\r\nCUSTOM=kept\r\nURI=\r\n")) << ToUtf8(text);
    EXPECT_TRUE(text.ends_with(u"USERAGENT=N\r\n[OTHER]\r\nA=1\r\n[CRAWL]\r\nRATE=0\r\nHOSTCONNECTIONS=0\r\n"
                               u"ROBOTS=0\r\nBACKOFF=0\r\nRECHECK=0\r\nMAXRECORDS=0\r\nMAXPAGES=0\r\nMAXTIME=0\r\n"))
        << ToUtf8(text);
}

// Every field gets a non-default value, including non-ASCII text and unsorted lists, so a field
// that Save or Load drops would show up as a mismatch.
TEST_F(ProjectFileTest, SaveThenLoadGivesBackEveryField)
{
    WebsiteSettings saved;
    saved.projectFilePath = PathOf("round.kvel");
    saved.URI = u"https://example.test/shop/";
    saved.NAME = u"Shop \u00e4\u20ac";
    saved.MAXRETRIES = 0;
    saved.THREADS = 50;
    saved.REPORTSMAXL = 7;
    saved.MAXDEPTH = 500;
    saved.LAST = u"08/20/2015 10:15:30";
    saved.SKIPEXTERNAL = false;
    saved.HTTPANDS = true;
    saved.HPNAMES = {u"start.html", u"Index.htm"};
    saved.INCLUDES = {u"/b", u"/a"};
    saved.EXCLUDES = {u"?sort="};
    saved.BLACKLIST = {u"logout", u"Admin"};
    saved.MAXTITLE = 1;
    saved.MAXDESC = 255;
    saved.MAXKEYWORDS = 5000;
    saved.TIMEOUT = 120;
    saved.USERAGENT = u"GBM";
    saved.RATE = 200;
    saved.HOSTCONNECTIONS = 4;
    saved.ROBOTS = true;
    saved.BACKOFF = true;
    saved.RECHECK = true;
    saved.MAXRECORDS = 100000;
    saved.MAXPAGES = 5000;
    saved.MAXTIME = 3600;
    ASSERT_TRUE(Save(saved));

    // Seeds a list that the file does not hold, so Load must replace lists rather than add to
    // them.
    settings_.INCLUDES = {u"from the previous website"};
    ASSERT_TRUE(Load(settings_, saved.projectFilePath));
    // Load returns lists sorted, so the saved lists are sorted too before they are compared.
    SortSettingsList(saved.HPNAMES);
    SortSettingsList(saved.INCLUDES);
    SortSettingsList(saved.BLACKLIST);
    EXPECT_EQ(settings_.projectFilePath, saved.projectFilePath);
    EXPECT_EQ(settings_.URI, saved.URI);
    EXPECT_EQ(settings_.NAME, saved.NAME);
    EXPECT_EQ(settings_.MAXRETRIES, saved.MAXRETRIES);
    EXPECT_EQ(settings_.THREADS, saved.THREADS);
    EXPECT_EQ(settings_.REPORTSMAXL, saved.REPORTSMAXL);
    EXPECT_EQ(settings_.MAXDEPTH, saved.MAXDEPTH);
    EXPECT_EQ(settings_.LAST, saved.LAST);
    EXPECT_EQ(settings_.SKIPEXTERNAL, saved.SKIPEXTERNAL);
    EXPECT_EQ(settings_.HTTPANDS, saved.HTTPANDS);
    // {"start.html","Index.htm"} comes back as {"Index.htm","start.html"}.
    EXPECT_EQ(settings_.HPNAMES, (Texts{u"Index.htm", u"start.html"}));
    EXPECT_EQ(settings_.INCLUDES, (Texts{u"/a", u"/b"}));
    EXPECT_EQ(settings_.EXCLUDES, saved.EXCLUDES);
    EXPECT_EQ(settings_.BLACKLIST, (Texts{u"Admin", u"logout"}));
    EXPECT_EQ(settings_.MAXTITLE, saved.MAXTITLE);
    EXPECT_EQ(settings_.MAXDESC, saved.MAXDESC);
    EXPECT_EQ(settings_.MAXKEYWORDS, saved.MAXKEYWORDS);
    EXPECT_EQ(settings_.TIMEOUT, saved.TIMEOUT);
    EXPECT_EQ(settings_.USERAGENT, saved.USERAGENT);
    EXPECT_EQ(settings_.RATE, saved.RATE);
    EXPECT_EQ(settings_.HOSTCONNECTIONS, saved.HOSTCONNECTIONS);
    EXPECT_EQ(settings_.ROBOTS, saved.ROBOTS);
    EXPECT_EQ(settings_.BACKOFF, saved.BACKOFF);
    EXPECT_EQ(settings_.RECHECK, saved.RECHECK);
    EXPECT_EQ(settings_.MAXRECORDS, saved.MAXRECORDS);
    EXPECT_EQ(settings_.MAXPAGES, saved.MAXPAGES);
    EXPECT_EQ(settings_.MAXTIME, saved.MAXTIME);
}

// A missing file makes Load return false, but it still records the path and resets every field to
// its default, clearing the earlier NAME and INCLUDES.
TEST_F(ProjectFileTest, LoadOfAMissingOrForeignFileGivesTheDefaults)
{
    settings_.NAME = u"previous";
    settings_.INCLUDES = {u"/previous"};
    EXPECT_FALSE(Load(settings_, PathOf("missing.kvel")));
    EXPECT_EQ(settings_.projectFilePath, PathOf("missing.kvel"));
    WebsiteSettings defaults;
    defaults.projectFilePath = settings_.projectFilePath;
    EXPECT_EQ(settings_.NAME, u"");
    EXPECT_TRUE(settings_.INCLUDES.empty());
    EXPECT_EQ(settings_.HPNAMES, defaults.HPNAMES);
    EXPECT_EQ(settings_.THREADS, 20);
    EXPECT_EQ(settings_.USERAGENT, u"N");

    // A file with no readable keys still loads (true) and yields defaults, such as MAXDEPTH 100
    // and SKIPEXTERNAL on.
    EXPECT_TRUE(Load(settings_, Write("junk.kvel", u"\u0001\u0002garbage\r\n[[[\r\n=\r\n")));
    EXPECT_EQ(settings_.URI, u"");
    EXPECT_EQ(settings_.MAXDEPTH, 100);
    EXPECT_TRUE(settings_.SKIPEXTERNAL);
}

// One table-driven Load case: its name becomes the test name, keys is the text placed after the
// [WEBSITE] header, and check inspects the loaded settings.
struct LoadCase {
    const char* name;
    std::u16string keys;  // lines after [WEBSITE]
    std::function<void(const WebsiteSettings&)> check;
};

// Makes gtest print a case by its name rather than as raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProjectFileLoad : public ProjectFileTest, public ::testing::WithParamInterface<LoadCase> {};

// INCLUDES is seeded so that each case also shows that Load never keeps a list from the previous
// website.
TEST_P(ProjectFileLoad, FollowsTheLoadRules)
{
    const LoadCase& c = GetParam();
    settings_.INCLUDES = {u"/left over"};
    ASSERT_TRUE(Load(settings_, Write("case.kvel", u"[WEBSITE]\r\n" + c.keys)));
    c.check(settings_);
}

// The name generator turns each case's name into the test name shown in gtest output.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectFileLoad,
    ::testing::Values(
        LoadCase{"HpnamesMissingKeepsDefaults", u"NAME=x\r\n",
                 [](const WebsiteSettings& s) { EXPECT_EQ(s.HPNAMES, DefaultHomePageNames()); }},
        LoadCase{"HpnamesEmptyKeepsDefaults", u"HPNAMES=  \r\n",
                 [](const WebsiteSettings& s) { EXPECT_EQ(s.HPNAMES, DefaultHomePageNames()); }},
        LoadCase{"HpnamesCountZeroEmptiesTheList", u"HPNAMES=<HPNA><NUM>0</NUM></HPNA>\r\n",
                 [](const WebsiteSettings& s) { EXPECT_TRUE(s.HPNAMES.empty()); }},
        LoadCase{"IncludesMissingEmptiesTheList", u"",
                 [](const WebsiteSettings& s) { EXPECT_TRUE(s.INCLUDES.empty()); }},
        LoadCase{"CrawlMannersComeFromTheirOwnSection",
                 u"ROBOTS=1\r\n[CRAWL]\r\nRATE=200\r\nBACKOFF=2\r\nRECHECK=1\r\n",
                 [](const WebsiteSettings& s) {
                     // ROBOTS=1 under [WEBSITE] is ignored because only [CRAWL] counts. BACKOFF=2
                     // reads as false because only 1 means true.
                     EXPECT_FALSE(s.ROBOTS);
                     EXPECT_EQ(s.RATE, 200);
                     EXPECT_EQ(s.HOSTCONNECTIONS, 0);
                     EXPECT_FALSE(s.BACKOFF);
                     EXPECT_TRUE(s.RECHECK);
                 }},
        LoadCase{"FlagsAreTrueOnlyForOne", u"SKIPEXTERNAL=2\r\nHTTPANDS=1\r\n",
                 [](const WebsiteSettings& s) {
                     EXPECT_FALSE(s.SKIPEXTERNAL);
                     EXPECT_TRUE(s.HTTPANDS);
                 }},
        LoadCase{"NumbersAreNotClamped", u"THREADS=500\r\nTIMEOUT=-3\r\nMAXDEPTH=99999999999\r\nMAXTITLE=0x20\r\n",
                 [](const WebsiteSettings& s) {
                     // THREADS=500 and TIMEOUT=-3 are kept as they are. 99999999999 saturates at
                     // the int32 maximum, and "0x20" reads as 0.
                     EXPECT_EQ(s.THREADS, 500);
                     EXPECT_EQ(s.TIMEOUT, -3);
                     EXPECT_EQ(s.MAXDEPTH, 2147483647);
                     EXPECT_EQ(s.MAXTITLE, 0);
                 }},
        LoadCase{"TextsAreTrimmed", u"NAME=   My Site  \r\nURI=\" https://x.test/ \"\r\nUSERAGENT=\r\n",
                 [](const WebsiteSettings& s) {
                     // Surrounding spaces are trimmed, and so are the double quotes around URI. An
                     // empty USERAGENT stays empty rather than falling back to "N".
                     EXPECT_EQ(s.NAME, u"My Site");
                     EXPECT_EQ(s.URI, u"https://x.test/");
                     EXPECT_EQ(s.USERAGENT, u"");
                 }},
        LoadCase{"ListsAreSorted", u"EXCLUDES=<EXCL><NUM>3</NUM><ID0>c</ID0><ID1>b</ID1><ID2>A</ID2></EXCL>\r\n",
                 [](const WebsiteSettings& s) {
                     EXPECT_EQ(s.EXCLUDES, (Texts{u"A", u"b", u"c"}));
                 }},
        LoadCase{"BudgetsComeFromTheirOwnSection", u"MAXPAGES=7\r\n[CRAWL]\r\nMAXRECORDS=50\r\nMAXTIME=60\r\n",
                 [](const WebsiteSettings& s) {
                     EXPECT_EQ(s.MAXRECORDS, 50);
                     EXPECT_EQ(s.MAXPAGES, 0);  // only its own section counts
                     EXPECT_EQ(s.MAXTIME, 60);
                 }},
        LoadCase{"KeyNamesIgnoreCase", u"name=lower\r\nthreads=4\r\n",
                 [](const WebsiteSettings& s) {
                     // Lower-case key names still match their fields.
                     EXPECT_EQ(s.NAME, u"lower");
                     EXPECT_EQ(s.THREADS, 4);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// The EXCLUDES value is longer than the profile read limit, so Load sees it cut off. Only whole
// entries may survive, and BLACKLIST after it must still load.
TEST_F(ProjectFileTest, AListCutAtTheReadLimitKeepsItsWholeEntries)
{
    Texts entries;
    for (int i = 0; i < 5000; ++i)
        entries.push_back(u"/folder-" + ToText(10000 + i));  // 12 characters each, about 25 per tagged entry
    settings_.projectFilePath = PathOf("long.kvel");
    settings_.EXCLUDES = entries;
    settings_.BLACKLIST = {u"after"};
    ASSERT_TRUE(Save(settings_));
    // Makes sure the saved value really exceeds the limit; otherwise nothing would be cut and the
    // test would prove nothing.
    ASSERT_GT(TagTextList(u"EXCL", entries).size(), kProfileValueReadLimit);

    ASSERT_TRUE(Load(settings_, settings_.projectFilePath));
    ASSERT_GT(settings_.EXCLUDES.size(), 2000u);
    ASSERT_LT(settings_.EXCLUDES.size(), entries.size());
    // Exactly a leading run of the saved entries survives, none of them cut short.
    const Texts expected(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(settings_.EXCLUDES.size()));
    EXPECT_EQ(settings_.EXCLUDES, expected);
    EXPECT_EQ(settings_.BLACKLIST, Texts{u"after"});
}

// The stamp's high and low 32-bit halves are each written in hex without leading zeros and joined.
// For example, 0x0000000100000001 gives "1" + "1" = "11", and 0xff gives "0" + "ff" = "0ff".
TEST(ProjectFileName, HexStampsWithoutSeparatorOrLeadingZeros)
{
    EXPECT_EQ(ProjectFileName(0x01d0db31243751b0ULL), u"1d0db31243751b0.kvel");
    EXPECT_EQ(ProjectFileName(0x0000000100000001ULL), u"11.kvel");
    EXPECT_EQ(ProjectFileName(0x01d0db3100000000ULL), u"1d0db310.kvel");
    EXPECT_EQ(ProjectFileName(0x00000000000000ffULL), u"0ff.kvel");
}

TEST(ProjectFileName, TheStampIsTheLocalTimeTakenAsUtc)
{
    std::tm local{};
    local.tm_year = 2015 - 1900;
    local.tm_mon = 7;
    local.tm_mday = 20;
    local.tm_hour = 10;
    local.tm_min = 15;
    local.tm_sec = 30;
    local.tm_isdst = -1;
    // The milliseconds are part of the expected value, so the conversion must keep sub-second
    // precision.
    const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(123);
    EXPECT_EQ(LocalTimeAsFileTime(when), 0x01d0db31243751b0ULL);
}

// CreateNew resets the settings, writes a file holding only the two BOM bytes, and picks a name in
// the given folder that no existing file uses.
TEST_F(ProjectFileTest, CreateNewMakesAnEmptyUtf16FileUnderAFreshName)
{
    settings_.NAME = u"previous";
    // Occupy the names of the next two seconds, so that the new file must step past them.
    std::set<std::u16string> taken;
    const std::uint64_t now = LocalTimeAsFileTime(std::chrono::system_clock::now());
    for (std::uint64_t ms = 0; ms < 2000; ++ms) {
        // Each ms step advances the stamp by 10'000 units; over 2000 steps this occupies every
        // name in the next two seconds.
        const std::u16string name = ProjectFileName(now + ms * 10'000);
        taken.insert(TextFromPath(folder_ / PathFromText(name)));
        std::ofstream(folder_ / PathFromText(name)) << "occupied";
    }
    ASSERT_TRUE(CreateNew(settings_, folder_.Path()));
    EXPECT_EQ(settings_.NAME, u"");
    EXPECT_FALSE(taken.contains(settings_.projectFilePath));
    EXPECT_EQ(PathFromText(settings_.projectFilePath).parent_path(), folder_.Path());
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(PathFromText(settings_.projectFilePath), bytes));
    EXPECT_EQ(bytes, "\xFF\xFE");

    WebsiteSettings second;
    // A second call straight after must not reuse the name that the first call just created.
    ASSERT_TRUE(CreateNew(second, folder_.Path()));
    EXPECT_NE(second.projectFilePath, settings_.projectFilePath);
}

TEST_F(ProjectFileTest, SaveFailsWithoutAPathOrAWritableFolder)
{
    // Default settings have no projectFilePath, so there is nothing to write to.
    EXPECT_FALSE(Save(settings_));
    settings_.projectFilePath = TextFromPath(folder_ / "missing-folder" / "x.kvel");
    // A path inside a folder that does not exist fails instead of creating the folder.
    EXPECT_FALSE(Save(settings_));
}

}  // namespace
}  // namespace corvane
