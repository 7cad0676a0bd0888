#include "report/ReportPage.h"
#include "report/PageTemplates.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace corvane {
namespace {

// Texts made of placeholder pieces, so that fills create, split and join placeholders all the time.
std::u16string RandomText(std::mt19937& random, std::size_t maxLength)
{
    static constexpr std::u16string_view kPieces[] = {u"#", u"A", u"B", u"x", u"1", u"<", u"\n", u" ", u"#A#", u"#AB#"};
    std::u16string text;
    const std::size_t length = random() % (maxLength + 1);
    for (std::size_t i = 0; i < length; ++i)
        text += kPieces[random() % std::size(kPieces)];
    return text;
}

// Whatever the fills insert, the page equals FillPlaceholder applied to the whole text step by step,
// with each rows value standing in the text as one character that no placeholder holds until the end.
TEST(ReportPage, FillsLikeTheWholeTextStepByStepWithRowsSealed)
{
    static constexpr std::u16string_view kPlaceholders[] = {u"#A#", u"#AB#", u"#A1#", u"#Ax#", u"#B#"};
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::u16string whole = RandomText(random, 12);
        std::vector<std::u16string> sealed;
        const auto unseal = [&sealed](std::u16string_view text) {
            std::u16string result;
            for (const char16_t unit : text)
                result += unit >= u'\uE000' && unit < u'\uE000' + sealed.size() ? sealed[unit - u'\uE000']
                                                                                : std::u16string(1, unit);
            return result;
        };
        ReportPage page(whole);
        for (int step = 0; step < 8; ++step) {
            const std::u16string_view placeholder = kPlaceholders[random() % std::size(kPlaceholders)];
            std::u16string value = RandomText(random, 6);
            if (random() % 2 == 0) {
                page.FillRows(placeholder, value);
                FillPlaceholder(whole, placeholder,
                                std::u16string(1, static_cast<char16_t>(u'\uE000' + sealed.size())));
                sealed.push_back(value);
            } else {
                page.Fill(placeholder, value);
                FillPlaceholder(whole, placeholder, value);
            }
            ASSERT_EQ(page.Text(), unseal(whole)) << "round " << round << " step " << step;
        }
    }
}

TEST(ReportPage, RowsAreNeverFilledAgain)
{
    ReportPage page(u"<p>#ROWS#</p>#LATER#");
    page.FillRows(u"#ROWS#", u"<tr>#LATER#</tr>\n");
    page.Fill(u"#LATER#", u"x");
    EXPECT_EQ(page.Text(), u"<p><tr>#LATER#</tr>\n</p>x");
    // Nor can rows complete a placeholder with the text around them.
    ReportPage split(u"#LA#ROWS#");
    split.FillRows(u"#ROWS#", u"TER#");
    split.Fill(u"#LATER#", u"x");
    EXPECT_EQ(split.Text(), u"#LATER#");
}

}  // namespace
}  // namespace corvane
