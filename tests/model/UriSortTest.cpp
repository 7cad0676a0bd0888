#include "model/UriSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace corvane {
namespace {

// Long shared prefixes, equal texts, texts that are prefixes of others, and the extreme code units.
TEST(SortTexts, AgreesWithAStableSortOfTheTexts)
{
    std::mt19937 random(11);
    const std::u16string alphabet = {u'a', u'b', u'\0', u'\uFFFF', u'/'};
    for (const std::size_t count : {0u, 1u, 31u, 33u, 5000u}) {
        std::vector<std::u16string> texts;
        for (std::size_t i = 0; i < count; ++i) {
            std::u16string text = random() % 2 ? u"http://site.test/section/" : u"";
            for (int k = random() % 9; k > 0; --k)
                text += alphabet[random() % alphabet.size()];
            texts.push_back(std::move(text));
        }
        std::vector<SortedText> sorted;
        for (std::size_t i = 0; i < texts.size(); ++i)
            sorted.push_back(SortedText{texts[i], i});
        std::vector<SortedText> expected = sorted;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const SortedText& a, const SortedText& b) { return a.text < b.text; });
        SortTexts(sorted);
        ASSERT_EQ(sorted.size(), expected.size());
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            ASSERT_EQ(sorted[i].text, expected[i].text) << "count " << count << ", at " << i;
            ASSERT_EQ(sorted[i].position, expected[i].position) << "count " << count << ", at " << i;
        }
    }
}

}  // namespace
}  // namespace corvane
