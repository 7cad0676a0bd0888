#include "report/DuplicateChecks.h"

#include "report/PageCheckRules.h"
#include "text/KeyedHash.h"

#include <algorithm>
#include <compare>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

// How the walk over every pair (A before B) is reproduced without visiting the pairs.
//
// A page can be listed only at its first pair in walk order; at every later pair its key (md5 or
// uri) is in the already-listed set, whether it was listed then or not. The first pair of page p is
// (q, p) with q its earliest partner when q comes before p, and otherwise (p, r), which precedes every
// other pair of that row. Sorting the pages by that moment and listing each unless its key is listed
// gives the walk's output exactly.
//
// Only pages with an equal title, description or md5 can pair, so partners are searched within such
// a group. What remains of the pair rule asks for a partner whose md5 (or canonical link) differs
// and whose cut URI is neither the page's own nor a home-page twin of it: "first member with a != x
// and b outside a small set", which FirstPartnerIndex answers in time proportional to that set.

namespace corvane {

namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

// Dense ids for texts, in order of first appearance, for at most `capacity` distinct texts. Open
// addressing over a flat array with the hashes stored, so interning a whole table allocates once.
// The texts must outlive the ids.
class TextIds {
public:
    explicit TextIds(std::size_t capacity)
    {
        std::size_t size = 16;
        while (size < 2 * capacity)
            size *= 2;
        slots_.assign(size, Slot{});
        texts_.reserve(capacity);
    }
    std::uint32_t Intern(std::u16string_view text)
    {
        const std::uint64_t hash = Hash(text);
        Slot& slot = slots_[SlotOf(text, hash)];
        if (slot.id == kNone) {
            slot = Slot{hash, static_cast<std::uint32_t>(texts_.size())};
            texts_.push_back(text);
        }
        return slot.id;
    }
    std::uint32_t Find(std::u16string_view text) const { return slots_[SlotOf(text, Hash(text))].id; }
    std::uint32_t Count() const { return static_cast<std::uint32_t>(texts_.size()); }

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t id = kNone;
    };
    static std::uint64_t Hash(std::u16string_view text) { return KeyedTextHash(text); }
    // The slot that holds `text`, or the empty slot where it belongs.
    std::size_t SlotOf(std::u16string_view text, std::uint64_t hash) const
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const Slot& slot = slots_[at];
            if (slot.id == kNone || (slot.hash == hash && texts_[slot.id] == text))
                return at;
        }
    }
    std::vector<Slot> slots_;
    std::vector<std::u16string_view> texts_;
};

// The table's pages in order, and those that share their key with another page, group by group.
// Only these can pair, so every later step looks at them alone.
struct Grouping {
    std::vector<const PageRecord*> pages;
    std::vector<std::uint32_t> members;  // positions in `pages`, each group in table order
    std::vector<std::uint32_t> starts;   // group g is members[starts[g], starts[g + 1])

    std::size_t GroupCount() const { return starts.size() - 1; }
    std::span<const std::uint32_t> Group(std::size_t g) const
    {
        return std::span(members).subspan(starts[g], starts[g + 1] - starts[g]);
    }
};

// Groups the pages by the text `key` gives; pages with an empty key belong to no group.
template <typename Key>
Grouping GroupPages(const PageTable& table, Key key)
{
    Grouping grouping;
    grouping.pages.reserve(table.size());
    TextIds texts(table.size());
    std::vector<std::uint32_t> keyIds;
    keyIds.reserve(table.size());
    for (const PageRecord& page : table) {
        grouping.pages.push_back(&page);
        const std::u16string_view text = key(page);
        keyIds.push_back(text.empty() ? kNone : texts.Intern(text));
    }
    std::vector<std::uint32_t> next(texts.Count(), 0);
    for (const std::uint32_t id : keyIds) {
        if (id != kNone)
            ++next[id];
    }
    grouping.starts.push_back(0);
    for (std::uint32_t& count : next) {
        const std::uint32_t start = grouping.starts.back();
        if (count < 2) {
            count = kNone;
        } else {
            grouping.starts.push_back(start + count);
            count = start;
        }
    }
    grouping.members.resize(grouping.starts.back());
    for (std::uint32_t position = 0; position < keyIds.size(); ++position) {
        if (keyIds[position] != kNone && next[keyIds[position]] != kNone)
            grouping.members[next[keyIds[position]]++] = position;
    }
    return grouping;
}

// Ids of a text of the grouped pages, by position in the table; kNone for the pages in no group.
template <typename Text>
std::vector<std::uint32_t> MemberIds(const Grouping& grouping, TextIds& ids, Text text)
{
    std::vector<std::uint32_t> byPosition(grouping.pages.size(), kNone);
    for (const std::uint32_t position : grouping.members)
        byPosition[position] = ids.Intern(text(*grouping.pages[position]));
    return byPosition;
}

// A group member as the partner search sees it: a partner's `a` must differ from the asking page's,
// and its `b` must lie outside the asking page's excluded set.
struct Candidate {
    std::uint32_t a;
    std::uint32_t b;
};

// Over a fixed sequence of candidates: the first position whose `a` differs from a given value
// (kNone: any `a`) and whose `b` is not in a given small set.
//
// Candidates with equal `b` form a class. Within a class, the first position with a != x is the
// class's first position, or, when that one has a == x, its "second": the first position whose `a`
// differs from the first one's. So the answer is the earlier of the first class (by first position)
// outside the set whose first `a` is not x, and the earliest second among classes outside the set
// whose first `a` is x. Runs of classes whose first `a` is x are jumped over, so a query costs
// O(set size), however many members share x.
class FirstPartnerIndex {
public:
    // `classOf` maps every `b` to kNone on entry, and does again on return.
    void Build(std::span<const Candidate> candidates, std::vector<std::uint32_t>& classOf)
    {
        classes_.clear();
        seconds_.clear();
        for (std::uint32_t position = 0; position < candidates.size(); ++position) {
            const Candidate& candidate = candidates[position];
            std::uint32_t& index = classOf[candidate.b];
            if (index == kNone) {
                index = static_cast<std::uint32_t>(classes_.size());
                classes_.push_back(Class{candidate.b, candidate.a, position});
            } else if (Class& known = classes_[index]; known.second == kNone && candidate.a != known.firstA) {
                known.second = position;
            }
        }
        std::uint32_t next = static_cast<std::uint32_t>(classes_.size());
        for (std::size_t k = classes_.size(); k-- > 0;) {
            if (k + 1 < classes_.size() && classes_[k + 1].firstA != classes_[k].firstA)
                next = static_cast<std::uint32_t>(k + 1);
            classes_[k].nextOtherA = next;
            classOf[classes_[k].b] = kNone;
            if (classes_[k].second != kNone)
                seconds_.push_back(Second{classes_[k].firstA, classes_[k].second, static_cast<std::uint32_t>(k)});
        }
        std::sort(seconds_.begin(), seconds_.end());
    }

    std::uint32_t First(std::uint32_t notA, std::span<const std::uint32_t> excludedB) const
    {
        const auto excluded = [&](std::uint32_t b) {
            return std::find(excludedB.begin(), excludedB.end(), b) != excludedB.end();
        };
        std::uint32_t best = kNone;
        for (std::size_t k = 0; k < classes_.size();) {
            const Class& candidateClass = classes_[k];
            if (excluded(candidateClass.b)) {
                ++k;
            } else if (candidateClass.firstA == notA) {
                k = candidateClass.nextOtherA;
            } else {
                best = candidateClass.first;
                break;
            }
        }
        auto second = std::lower_bound(seconds_.begin(), seconds_.end(), Second{notA, 0, 0});
        for (; second != seconds_.end() && second->firstA == notA && second->position < best; ++second) {
            if (!excluded(classes_[second->classIndex].b)) {
                best = second->position;
                break;
            }
        }
        return best;
    }

private:
    struct Class {
        std::uint32_t b;
        std::uint32_t firstA;
        std::uint32_t first;
        std::uint32_t second = kNone;
        std::uint32_t nextOtherA = 0;  // the next class whose firstA differs from this one's
    };
    struct Second {
        std::uint32_t firstA;
        std::uint32_t position;
        std::uint32_t classIndex;
        auto operator<=>(const Second&) const = default;
    };
    std::vector<Class> classes_;   // in order of their first position
    std::vector<Second> seconds_;  // by firstA, then position
};

// Appends the ids of the cut URIs in the table that are home-page twins of `cut`: `cut` + a name
// when `cut` is a folder, and the folder that `cut` names a home page of.
void AppendHomePageTwins(std::u16string_view cut, const std::vector<std::u16string>& homePageNames, const TextIds& cuts,
                         std::u16string& buffer, std::vector<std::uint32_t>& ids)
{
    const bool isFolder = !cut.empty() && cut.back() == u'/';
    for (const std::u16string& name : homePageNames) {
        if (isFolder) {
            buffer.assign(cut);
            buffer += name;
            if (const std::uint32_t id = cuts.Find(buffer); id != kNone)
                ids.push_back(id);
        }
        const std::size_t folderLength = cut.size() - std::min(cut.size(), name.size());
        if (folderLength > 0 && cut.ends_with(name) && cut[folderLength - 1] == u'/') {
            if (const std::uint32_t id = cuts.Find(cut.substr(0, folderLength)); id != kNone)
                ids.push_back(id);
        }
    }
}

// The moment of a page's first pair, as a sortable number: (row, column, role), the role 1 for the
// page listed as the later page of the pair and 0 for the page that starts the row.
std::uint64_t AsLaterOf(std::uint32_t earlier, std::uint32_t page)
{
    return (std::uint64_t{earlier} << 33) | (std::uint64_t{page} << 1) | 1;
}
std::uint64_t AsEarlier(std::uint32_t page)
{
    return std::uint64_t{page} << 33;
}
std::uint32_t PageAt(std::uint64_t moment)
{
    return static_cast<std::uint32_t>((moment & 1) ? (moment >> 1) : (moment >> 33));
}

std::vector<const PageRecord*> ListInWalkOrder(std::vector<std::uint64_t>& moments,
                                               const std::vector<const PageRecord*>& pages,
                                               const std::vector<std::uint32_t>& listKeys, std::uint32_t keyCount)
{
    std::sort(moments.begin(), moments.end());
    std::vector<bool> listed(keyCount, false);
    std::vector<const PageRecord*> listedPages;
    for (const std::uint64_t moment : moments) {
        const std::uint32_t page = PageAt(moment);
        if (!listed[listKeys[page]]) {
            listed[listKeys[page]] = true;
            listedPages.push_back(pages[page]);
        }
    }
    return listedPages;
}

// Duplicate titles or descriptions: equal non-empty texts, different md5 values, different cut
// URIs and, when `homePageNames` is given, no home-page twins. Listed once per md5.
std::vector<const PageRecord*> ListDuplicateTexts(const PageTable& table, std::u16string PageRecord::*text,
                                                  const std::vector<std::u16string>* homePageNames)
{
    const Grouping grouping =
        GroupPages(table, [&](const PageRecord& page) { return std::u16string_view(page.*text); });
    TextIds cuts(grouping.members.size());
    TextIds md5s(grouping.members.size());
    const std::vector<std::uint32_t> cutIds = MemberIds(grouping, cuts, CutUri);
    const std::vector<std::uint32_t> md5Ids =
        MemberIds(grouping, md5s, [](const PageRecord& page) { return std::u16string_view(page.md5); });

    FirstPartnerIndex partners;
    std::vector<Candidate> candidates;
    std::vector<std::uint32_t> classOf(cuts.Count(), kNone);
    std::vector<std::uint32_t> excluded;
    std::u16string buffer;
    std::vector<std::uint64_t> moments;
    for (std::size_t g = 0; g < grouping.GroupCount(); ++g) {
        const std::span<const std::uint32_t> members = grouping.Group(g);
        candidates.clear();
        for (const std::uint32_t page : members)
            candidates.push_back(Candidate{md5Ids[page], cutIds[page]});
        partners.Build(candidates, classOf);
        for (const std::uint32_t page : members) {
            excluded.assign(1, cutIds[page]);
            if (homePageNames)
                AppendHomePageTwins(CutUri(*grouping.pages[page]), *homePageNames, cuts, buffer, excluded);
            const std::uint32_t partner = partners.First(md5Ids[page], excluded);
            if (partner == kNone)
                continue;
            moments.push_back(members[partner] < page ? AsLaterOf(members[partner], page) : AsEarlier(page));
        }
    }
    return ListInWalkOrder(moments, grouping.pages, md5Ids, md5s.Count());
}

}  // namespace

std::vector<const PageRecord*> ListDuplicateTitles(const PageTable& table)
{
    return ListDuplicateTexts(table, &PageRecord::title, nullptr);
}

std::vector<const PageRecord*> ListDuplicateDescriptions(const PageTable& table,
                                                         const std::vector<std::u16string>& homePageNames)
{
    return ListDuplicateTexts(table, &PageRecord::description, &homePageNames);
}

// Equal non-empty md5 values, the earlier page HTML, not the same non-empty canonical link, no
// home-page twins, different cut URIs. The earlier page's type makes the pair rule one-sided: a page's
// earliest partner before it must be HTML, while the page itself, when HTML, pairs with any later one.
// Listed once per uri.
std::vector<const PageRecord*> ListDuplicateContent(const PageTable& table,
                                                    const std::vector<std::u16string>& homePageNames)
{
    const Grouping grouping = GroupPages(table, [](const PageRecord& page) { return std::u16string_view(page.md5); });
    TextIds cuts(grouping.members.size());
    TextIds canonicals(grouping.members.size());
    const std::vector<std::uint32_t> cutIds = MemberIds(grouping, cuts, CutUri);
    const std::vector<std::uint32_t> canonicalIds =
        MemberIds(grouping, canonicals, [](const PageRecord& page) { return std::u16string_view(page.canonical); });
    // The table is sorted by uri, so equal ones are neighbours.
    std::vector<std::uint32_t> uriIds;
    uriIds.reserve(grouping.pages.size());
    for (std::uint32_t position = 0; position < grouping.pages.size(); ++position) {
        const bool sameUri = position > 0 && grouping.pages[position - 1]->uri == grouping.pages[position]->uri;
        uriIds.push_back(sameUri ? uriIds.back() : position);
    }

    FirstPartnerIndex earlierHtml;  // the group's HTML pages
    FirstPartnerIndex laterAny;     // all the group's pages, last first
    std::vector<std::uint32_t> htmlMembers;
    std::vector<Candidate> candidates;
    std::vector<std::uint32_t> classOf(cuts.Count(), kNone);
    std::vector<std::uint32_t> excluded;
    std::u16string buffer;
    std::vector<std::uint64_t> moments;
    const auto candidateAt = [&](std::uint32_t page) { return Candidate{canonicalIds[page], cutIds[page]}; };
    for (std::size_t g = 0; g < grouping.GroupCount(); ++g) {
        const std::span<const std::uint32_t> members = grouping.Group(g);
        htmlMembers.clear();
        for (const std::uint32_t page : members) {
            if (IsHtmlPage(*grouping.pages[page]))
                htmlMembers.push_back(page);
        }
        if (htmlMembers.empty())
            continue;
        candidates.clear();
        for (const std::uint32_t page : htmlMembers)
            candidates.push_back(candidateAt(page));
        earlierHtml.Build(candidates, classOf);
        candidates.clear();
        for (auto page = members.rbegin(); page != members.rend(); ++page)
            candidates.push_back(candidateAt(*page));
        laterAny.Build(candidates, classOf);

        for (const std::uint32_t page : members) {
            const PageRecord& record = *grouping.pages[page];
            excluded.assign(1, cutIds[page]);
            AppendHomePageTwins(CutUri(record), homePageNames, cuts, buffer, excluded);
            // An empty canonical link excludes nothing.
            const std::uint32_t canonical = record.canonical.empty() ? kNone : canonicalIds[page];
            const std::uint32_t earlier = earlierHtml.First(canonical, excluded);
            if (earlier != kNone && htmlMembers[earlier] < page) {
                moments.push_back(AsLaterOf(htmlMembers[earlier], page));
                continue;
            }
            if (!IsHtmlPage(record))
                continue;
            const std::uint32_t last = laterAny.First(canonical, excluded);
            if (last != kNone && members[members.size() - 1 - last] > page)
                moments.push_back(AsEarlier(page));
        }
    }
    return ListInWalkOrder(moments, grouping.pages, uriIds, static_cast<std::uint32_t>(grouping.pages.size()));
}

}  // namespace corvane
