#include "ui/WebsiteUri.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(WebsiteUri, CleaningAsTheWebsiteDialogDoes)
{
    const std::vector<std::pair<std::u16string, std::u16string>> cases = {
        {u"  example.org/a ", u"http://example.org/a"},
        {u"HTTPS://Example.org/", u"HTTPS://Example.org/"},
        {u"http://x/<b>\"q\"", u"http://x/%3Cb%3E%22q%22"},
        {u"", u"http://"},
        {u"ftp://files", u"http://ftp://files"},
    };
    for (const auto& [entered, cleaned] : cases)
        EXPECT_EQ(CleanWebsiteUri(entered), cleaned) << std::string(entered.begin(), entered.end());
}

TEST(WebsiteUri, StartUriIsTheCanonicalForm)
{
    EXPECT_EQ(StartUriFromEntry(u" example.org/a/../b "), u"http://example.org/b");
    EXPECT_EQ(StartUriFromEntry(u"HTTP://Example.org/x y"), u"http://Example.org/x%20y");
}

}  // namespace
}  // namespace corvane
