/*
 * Pairwise oracle for the three duplicate checks. Walk tests every pair with A ahead of B in table
 * order and lists both pages of a matching pair, unless a page with the same key is listed
 * already. The key is the md5 for titles and descriptions and the URI for content. Cut drops the
 * query string so variants of one address never pair, and HomePageTwins keeps a folder from
 * pairing with its home page.
 */
#include "LiteralPageChecks.h"

#include <functional>
#include <set>

namespace corvane {

namespace {

using PairRule = std::function<bool(const PageRecord& a, const PageRecord& b)>;
using ListKey = std::function<const std::u16string&(const PageRecord&)>;

std::u16string Cut(const std::u16string& uri)
{
    const std::size_t question = uri.find(u'?');
    return question == std::u16string::npos ? uri : uri.substr(0, question);
}

bool EndsWithSlash(const std::u16string& text)
{
    return !text.empty() && text.back() == u'/';
}

bool HomePageTwins(const PageRecord& a, const PageRecord& b, const std::vector<std::u16string>& names)
{
    const std::u16string cutA = Cut(a.uri);
    const std::u16string cutB = Cut(b.uri);
    for (const std::u16string& name : names) {
        if ((EndsWithSlash(cutA) && cutA + name == cutB) || (EndsWithSlash(cutB) && cutB + name == cutA))
            return true;
    }
    return false;
}

std::vector<const PageRecord*> Walk(const PageTable& table, const PairRule& duplicate, const ListKey& key)
{
    std::vector<const PageRecord*> listed;
    std::set<std::u16string> listedKeys;
    const auto list = [&](const PageRecord& page) {
        // insert reports false for a key already seen, so a second page with the same md5 is
        // skipped even when it pairs with another page.
        if (listedKeys.insert(key(page)).second)
            listed.push_back(&page);
    };
    for (auto a = table.begin(); a != table.end(); ++a) {
        auto b = a;
        for (++b; b != table.end(); ++b) {
            if (duplicate(*a, *b)) {
                list(*a);
                list(*b);
            }
        }
    }
    return listed;
}

const std::u16string& Md5Of(const PageRecord& page)
{
    return page.md5;
}
const std::u16string& UriOf(const PageRecord& page)
{
    return page.uri;
}

}  // namespace

std::vector<const PageRecord*> LiteralDuplicateTitles(const PageTable& table)
{
    return Walk(
        table,
        [](const PageRecord& a, const PageRecord& b) {
            // A pair with equal md5 is left to the content check.
            return !a.title.empty() && a.title == b.title && a.md5 != b.md5 && Cut(a.uri) != Cut(b.uri);
        },
        Md5Of);
}

std::vector<const PageRecord*> LiteralDuplicateDescriptions(const PageTable& table,
                                                            const std::vector<std::u16string>& homePageNames)
{
    return Walk(
        table,
        [&](const PageRecord& a, const PageRecord& b) {
            return !a.description.empty() && a.description == b.description && a.md5 != b.md5 &&
                Cut(a.uri) != Cut(b.uri) && !HomePageTwins(a, b, homePageNames);
        },
        Md5Of);
}

std::vector<const PageRecord*> LiteralDuplicateContent(const PageTable& table,
                                                       const std::vector<std::u16string>& homePageNames)
{
    return Walk(
        table,
        [&](const PageRecord& a, const PageRecord& b) {
            const bool sameCanonical = !a.canonical.empty() && a.canonical == b.canonical;
            // Only A's content type is tested, and pages that share a non-empty canonical link
            // never pair.
            return !a.md5.empty() && a.md5 == b.md5 && a.contentType.find(u"text/html") != std::u16string::npos &&
                !sameCanonical && !HomePageTwins(a, b, homePageNames) && Cut(a.uri) != Cut(b.uri);
        },
        UriOf);
}

}  // namespace corvane
