#include "model/UriSort.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace corvane {
namespace {

constexpr std::size_t kUnitsPerKey = 3;
constexpr std::size_t kSmallRun = 32;

struct Keyed {
    std::uint64_t key;
    SortedText entry;
};

// Three code units from `depth` on, each as 1 + unit in 17 bits; 0 marks the end of the text, which
// sorts before every unit, so the key order is the order of the texts' next three units.
std::uint64_t KeyAt(std::u16string_view text, std::size_t depth)
{
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < kUnitsPerKey; ++i) {
        const std::size_t at = depth + i;
        key = (key << 17) | (at < text.size() ? std::uint64_t{text[at]} + 1 : 0);
    }
    return key;
}

bool ByTextThenPosition(const Keyed& a, const Keyed& b)
{
    const int order = a.entry.text.compare(b.entry.text);
    return order != 0 ? order < 0 : a.entry.position < b.entry.position;
}

// How many units from `depth` on all texts of the run share with the first one.
std::size_t CommonPrefixFrom(const Keyed* begin, const Keyed* end, std::size_t depth)
{
    const std::u16string_view first = begin->entry.text;
    std::size_t common = first.size();
    for (const Keyed* item = begin + 1; item != end && common > depth; ++item) {
        const std::u16string_view text = item->entry.text;
        const std::size_t limit = std::min(common, text.size());
        std::size_t at = depth;
        while (at < limit && text[at] == first[at])
            ++at;
        common = at;
    }
    return common;
}

bool AllKeysEqual(const Keyed* begin, const Keyed* end)
{
    return std::all_of(begin, end, [key = begin->key](const Keyed& item) { return item.key == key; });
}

// Sorts `run`, whose texts agree in their first `depth` units; the run is in position order.
void SortRun(Keyed* begin, Keyed* end, std::size_t depth)
{
    if (static_cast<std::size_t>(end - begin) <= kSmallRun) {
        std::sort(begin, end, ByTextThenPosition);
        return;
    }
    for (Keyed* item = begin; item != end; ++item)
        item->key = KeyAt(item->entry.text, depth);
    if (AllKeysEqual(begin, end)) {
        // A long shared prefix (the site's address) is skipped in one pass instead of three units a
        // pass; texts that are all equal are in position order already.
        if ((begin->key & 0x1FFFF) == 0)
            return;
        SortRun(begin, end, CommonPrefixFrom(begin, end, depth + kUnitsPerKey));
        return;
    }
    std::sort(begin, end, [](const Keyed& a, const Keyed& b) {
        return a.key != b.key ? a.key < b.key : a.entry.position < b.entry.position;
    });
    for (Keyed* run = begin; run != end;) {
        Keyed* runEnd = run + 1;
        while (runEnd != end && runEnd->key == run->key)
            ++runEnd;
        // A key whose last unit is the end mark belongs to equal texts, already in position order.
        if (runEnd - run > 1 && (run->key & 0x1FFFF) != 0)
            SortRun(run, runEnd, depth + kUnitsPerKey);
        run = runEnd;
    }
}

}  // namespace

void SortTexts(std::span<SortedText> texts)
{
    std::vector<Keyed> keyed;
    keyed.reserve(texts.size());
    for (const SortedText& entry : texts)
        keyed.push_back(Keyed{0, entry});
    const auto byPosition = [](const Keyed& a, const Keyed& b) { return a.entry.position < b.entry.position; };
    if (!std::is_sorted(keyed.begin(), keyed.end(), byPosition))
        std::sort(keyed.begin(), keyed.end(), byPosition);
    SortRun(keyed.data(), keyed.data() + keyed.size(), 0);
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = keyed[i].entry;
}

}  // namespace corvane
