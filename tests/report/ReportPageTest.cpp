#include "report/ReportPage.h"
#include "report/PageTemplates.h"

#include <gtest/gtest.h>

#include <random>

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

// Whatever the fills insert, the page equals FillPlaceholder applied to the whole text step by step.
TEST(ReportPage, FillsLikeTheWholeTextStepByStep)
{
    static constexpr std::u16string_view kPlaceholders[] = {u"#A#", u"#AB#", u"#A1#", u"#Ax#", u"#B#"};
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::u16string whole = RandomText(random, 12);
        ReportPage page(whole);
        for (int step = 0; step < 8; ++step) {
            const std::u16string_view placeholder = kPlaceholders[random() % std::size(kPlaceholders)];
            std::u16string value = RandomText(random, 6);
            if (random() % 2 == 0) {
                // Rows as every row format makes them, or now and then a value that is no rows.
                if (random() % 8 != 0)
                    value = u"<" + value + u"\n";
                page.FillRows(placeholder, value);
            } else {
                page.Fill(placeholder, value);
            }
            FillPlaceholder(whole, placeholder, value);
            ASSERT_EQ(page.Text(), whole) << "round " << round << " step " << step;
        }
    }
}

TEST(ReportPage, RowsThatHoldALaterPlaceholderAreFilledToo)
{
    ReportPage page(u"<p>#ROWS#</p>#LATER#");
    page.FillRows(u"#ROWS#", u"<tr>#LATER#</tr>\n");
    page.Fill(u"#LATER#", u"x");
    EXPECT_EQ(page.Text(), u"<p><tr>x</tr>\n</p>x");
}

}  // namespace
}  // namespace corvane
