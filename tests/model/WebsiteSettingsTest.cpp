/*
 * Tests WebsiteSettings defaults and helpers: Reset clears project values and restores defaults,
 * SortSettingsList orders lists by code unit, and the range constants clamp values.
 */
#include "model/WebsiteSettings.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(WebsiteSettings, ResetRestoresDefaultsAndSortedHomePageNames)
{
    WebsiteSettings settings;
    settings.projectFilePath = u"/w/1.kvel";
    settings.THREADS = 3;
    settings.USERAGENT = u"GB";
    settings.HPNAMES = {u"x"};
    settings.EXCLUDES = {u"y"};
    settings.Reset();
    EXPECT_TRUE(settings.projectFilePath.empty());
    EXPECT_EQ(settings.THREADS, 20);
    EXPECT_EQ(settings.USERAGENT, u"N");
    EXPECT_TRUE(settings.SKIPEXTERNAL);
    EXPECT_TRUE(settings.EXCLUDES.empty());
    const std::vector<std::u16string> expected = {
        u"default.asp", u"default.aspx", u"default.htm", u"default.html", u"home.htm",   u"home.html",
        u"index.asp",   u"index.aspx",   u"index.cgi",   u"index.htm",    u"index.html", u"index.php",
        u"index.php3",  u"index.php4",   u"index.php5",  u"index.php6",   u"index.php7", u"index.shtml"};
    // The list is in code-unit order: "index.php" comes before "index.php3" as its prefix, and
    // "index.html" comes before "index.php" because 'h' precedes 'p'.
    EXPECT_EQ(settings.HPNAMES, expected);
}

TEST(WebsiteSettings, ListsSortCapitalsFirst)
{
    std::vector<std::u16string> list = {u"default.asp", u"Index.html", u"b", u"a"};
    SortSettingsList(list);
    EXPECT_EQ(list, (std::vector<std::u16string>{u"Index.html", u"a", u"b", u"default.asp"}));
}

TEST(WebsiteSettings, RangesClampOutOfRangeValues)
{
    // A value above a range becomes its top and one below becomes its bottom: 500 threads give 50
    // and 0 gives 1. A timeout of 60 is in range and stays.
    EXPECT_EQ(kThreadsRange.Clamp(500), 50);
    EXPECT_EQ(kThreadsRange.Clamp(0), 1);
    EXPECT_EQ(kMaxKeywordsRange.Clamp(-3), 0);
    EXPECT_EQ(kTimeoutRange.Clamp(60), 60);
}

}  // namespace
}  // namespace corvane
