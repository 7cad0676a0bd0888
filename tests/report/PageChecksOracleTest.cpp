// The grouped duplicate checks against the literal walk over every pair, on random tables made so
// that titles, descriptions, bodies, canonical links, cut URIs and home-page twins collide often.
#include "LiteralPageChecks.h"
#include "PageChecksSupport.h"

#include "report/PageChecks.h"

#include <gtest/gtest.h>

#include <random>

namespace corvane {
namespace {

std::u16string Widen(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

class RandomTables {
public:
    explicit RandomTables(unsigned seed) : random_(seed) {}

    // `variety` distinct values per field, plus the empty one.
    std::vector<PageSpec> Pages(std::size_t count, int variety)
    {
        static const std::vector<std::u16string> kFolders = {u"http://s/", u"http://s/a/", u"http://s/a/b/"};
        static const std::vector<std::u16string> kLeaves = {
            u"", u"", u"index.html", u"default.htm", u"a/", u"a", u"0.htm", u"x.html", u"p"};
        static const std::vector<std::u16string> kQueries = {u"", u"", u"?x", u"?y", u"?"};
        static const std::vector<std::u16string> kTypes = {u"text/html", u"text/html; charset=utf-8", u"image/png",
                                                           u"text/css", u""};
        std::vector<PageSpec> pages(count);
        for (PageSpec& page : pages) {
            page.uri = Pick(kFolders) + Pick(kLeaves);
            if (Chance(4))
                page.uri += Value(u"n", variety);  // more cut URIs in bigger tables
            page.uri += Pick(kQueries);
            page.md5 = Value(u"m", variety);
            page.title = Value(u"T", variety);
            page.description = Value(u"D", variety);
            page.canonical = Value(u"c", 2);
            page.contentType = Pick(kTypes);
        }
        return pages;
    }

    std::vector<std::u16string> HomePageNames()
    {
        std::vector<std::u16string> names = DefaultHomePageNames();
        if (Chance(4))
            names = {u"x.html"};
        if (Chance(4))
            names.push_back(u"a/");  // a name with a slash makes a folder the twin of its parent
        if (Chance(4))
            names.push_back(u"");
        if (Chance(4))
            names.push_back(u"0.htm");  // sorts before the folder's "?" variants
        return names;
    }

private:
    bool Chance(int oneIn) { return random_() % oneIn == 0; }
    const std::u16string& Pick(const std::vector<std::u16string>& values) { return values[random_() % values.size()]; }
    std::u16string Value(std::u16string_view prefix, int variety)
    {
        const int n = static_cast<int>(random_() % (variety + 1));
        return n == 0 ? std::u16string() : std::u16string(prefix) + Widen(std::to_string(n));
    }

    std::mt19937 random_;
};

std::string Describe(const PageTable& table, const std::vector<std::u16string>& homePageNames)
{
    std::string text = "home page names:";
    for (const std::u16string& name : homePageNames)
        text += " '" + ToUtf8(name) + "'";
    for (const PageRecord& page : table) {
        text += "\n  " + ToUtf8(page.uri) + " md5=" + ToUtf8(page.md5) + " title=" + ToUtf8(page.title) +
            " description=" + ToUtf8(page.description) + " canonical=" + ToUtf8(page.canonical) +
            " type=" + ToUtf8(page.contentType);
    }
    return text;
}

// Compares the three checks on `tables` random tables of up to `maxPages` pages; stops at the first
// difference, so a failure shows one table.
void CompareOnRandomTables(unsigned seed, int tables, std::size_t maxPages, int variety)
{
    RandomTables random(seed);
    std::mt19937 sizes(seed);
    for (int t = 0; t < tables; ++t) {
        WebsiteSettings settings;
        settings.HPNAMES = random.HomePageNames();
        const PageTable table = MakeTable(random.Pages(sizes() % (maxPages + 1), variety));
        const struct {
            PageCheck check;
            std::vector<const PageRecord*> literal;
        } checks[] = {
            {PageCheck::DuplicateTitles, LiteralDuplicateTitles(table)},
            {PageCheck::DuplicateDescriptions, LiteralDuplicateDescriptions(table, settings.HPNAMES)},
            {PageCheck::DuplicateContent, LiteralDuplicateContent(table, settings.HPNAMES)},
        };
        for (const auto& [check, literal] : checks) {
            const std::vector<const PageRecord*> grouped = ListPages(check, table, settings);
            if (grouped != literal) {
                ADD_FAILURE() << "check " << static_cast<int>(check) << ", table " << t
                              << "\ngrouped: " << testing::PrintToString(Uris(grouped))
                              << "\nliteral: " << testing::PrintToString(Uris(literal)) << "\n"
                              << Describe(table, settings.HPNAMES);
                return;
            }
        }
    }
}

TEST(DuplicateChecksOracle, SmallTablesWithManyCollisions)
{
    CompareOnRandomTables(1, 20000, 12, 3);
}

TEST(DuplicateChecksOracle, LargerTables)
{
    CompareOnRandomTables(2, 300, 250, 12);
}

TEST(DuplicateChecksOracle, EveryPageAlike)
{
    // Long runs of pages that share a key: the partner search must skip them, not give up early.
    for (const int variety : {1, 2}) {
        SCOPED_TRACE(variety);
        CompareOnRandomTables(3 + variety, 200, 60, variety);
    }
}

}  // namespace
}  // namespace corvane
