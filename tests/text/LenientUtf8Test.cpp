#include "text/LenientUtf8.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(LenientUtf8, ValidUtf8IsDecodedAndEveryOtherByteIsWindows1252)
{
    const std::vector<std::pair<std::string, std::u16string>> cases = {
        {"plain", u"plain"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e \xF0\x9F\x98\x80",
         u"Grüße \U0001F600"},
        {"caf\xE9 \x80\x9F", u"café €Ÿ"},    // Latin-1 / Windows-1252 bytes
        {"\x81\x8D", u"\u0081\u008D"},       // unassigned in Windows-1252: the C1 control
        {"\xC0\xAF", u"À¯"},                 // overlong form
        {"\xED\xA0\x80", u"í\u00A0€"},       // an encoded surrogate
        {"\xE2\x82", u"â‚"},                 // cut short at the end
        {"\xF4\x90\x80\x80", u"ô\u0090€€"},  // beyond U+10FFFF
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(DecodeUtf8OrWindows1252(bytes), text) << bytes;
    std::u16string out = u"x";
    AppendUtf8OrWindows1252("y\xE9", out);
    EXPECT_EQ(out, u"xyé");
}

}  // namespace
}  // namespace corvane
