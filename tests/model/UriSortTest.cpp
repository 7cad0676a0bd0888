/*
 * Tests SortTexts, which orders SortedText entries by text and then by position, against std::sort
 * with that same comparison. MakeTexts builds three kinds of input from a fixed-seed generator,
 * and each kind runs at several sizes with text and position checked at every index.
 */
#include "model/UriSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace corvane {
namespace {

// Mixed gives half the texts the prefix and 0 to 8 units; SharedPrefix gives every text the prefix
// and 1 to 9 units; AllEqual gives every text the bare prefix.
enum class Texts { Mixed, SharedPrefix, AllEqual };

std::vector<std::u16string> MakeTexts(Texts kind, std::size_t count, std::mt19937& random)
{
    const std::u16string alphabet = {u'a', u'b', u'\0', u'\uFFFF', u'/'};
    const std::u16string prefix = u"http://site.test/section/";
    std::vector<std::u16string> texts;
    for (std::size_t i = 0; i < count; ++i) {
        if (kind == Texts::AllEqual) {
            texts.push_back(prefix);
            continue;
        }
        std::u16string text = kind == Texts::SharedPrefix || random() % 2 ? prefix : u"";
        // The bool adds 1 for SharedPrefix, so every such text differs right after the prefix.
        for (int k = random() % 9 + (kind == Texts::SharedPrefix); k > 0; --k)
            text += alphabet[random() % alphabet.size()];
        texts.push_back(std::move(text));
    }
    return texts;
}

// Long shared prefixes (on some texts, or on all with differences right behind), equal texts, texts
// that are prefixes of others, the extreme code units, and positions in and out of order.
TEST(SortTexts, AgreesWithASortByTextThenPosition)
{
    std::mt19937 random(11);
    for (const Texts kind : {Texts::Mixed, Texts::SharedPrefix, Texts::AllEqual}) {
        for (const std::size_t count : {0u, 1u, 31u, 33u, 5000u}) {
            const std::vector<std::u16string> texts = MakeTexts(kind, count, random);
            std::vector<std::size_t> positions(count);
            for (std::size_t i = 0; i < count; ++i)
                positions[i] = i;
            // Shuffled positions mean ties between equal texts must be broken by position rather
            // than by input order; AllEqual is decided by position alone.
            if (kind != Texts::Mixed)
                std::shuffle(positions.begin(), positions.end(), random);
            std::vector<SortedText> sorted;
            for (std::size_t i = 0; i < texts.size(); ++i)
                sorted.push_back(SortedText{texts[i], positions[i]});
            std::vector<SortedText> expected = sorted;
            std::sort(expected.begin(), expected.end(), [](const SortedText& a, const SortedText& b) {
                return a.text != b.text ? a.text < b.text : a.position < b.position;
            });
            SortTexts(sorted);
            ASSERT_EQ(sorted.size(), expected.size());
            for (std::size_t i = 0; i < sorted.size(); ++i) {
                ASSERT_EQ(sorted[i].text, expected[i].text) << "count " << count << ", at " << i;
                ASSERT_EQ(sorted[i].position, expected[i].position) << "count " << count << ", at " << i;
            }
        }
    }
}

}  // namespace
}  // namespace corvane
