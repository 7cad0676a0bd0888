/*
 * Checks the page-template helpers on fixed texts. PreparePageTemplate cuts the text between the
 * markers and puts the head block at each ##HEAD##. FillPlaceholder and EscapeHtml change page
 * text, FileUrl builds the base address, and LoadPageTemplate reads the built-in templates by
 * number.
 */
#include "report/PageTemplates.h"
#include "report/FileUrl.h"

#include "report/EmbeddedTemplates.h"
#include "text/Utf16Text.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// One case of the parameterized test below; name becomes the test name shown by gtest.
struct PrepareCase {
    const char* name;
    std::u16string_view templateText;
    std::u16string_view expected;
};

class PreparePageTemplate_ : public testing::TestWithParam<PrepareCase> {};

TEST_P(PreparePageTemplate_, CutsTrimsAndJoinsLines)
{
    EXPECT_EQ(PreparePageTemplate(GetParam().templateText, u"/opt/corvane/"), GetParam().expected);
}

// The cases pin the cut rules. Everything before the first start marker is dropped, byte-order
// mark included. The cut ends at the first end marker after it, or at the text end. Spaces and
// blank lines at both ends are trimmed. Only CR LF pairs become LF. Without a start marker the cut
// begins at the text start, so the byte-order mark stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreparePageTemplate_,
    testing::Values(PrepareCase{"OneLetterWithoutHead", u"\uFEFF<VARDEL>\r\n\r\nx\r\n</VARDEL>\r\ntail", u"x"},
                    PrepareCase{"CrLfBecomesLf", u"<VARDEL>a\r\nb\r\n</VARDEL>", u"a\nb"},
                    PrepareCase{"LoneCrStays", u"<VARDEL>a\rb</VARDEL>", u"a\rb"},
                    PrepareCase{"NoEndMarkerKeepsTail", u"<VARDEL> a </VARDEL", u"a </VARDEL"},
                    PrepareCase{"NoStartMarkerKeepsByteOrderMark", u"\uFEFFa</VARDEL>b", u"\uFEFFa"},
                    PrepareCase{"FirstMarkersCount", u"<VARDEL>a<VARDEL>b</VARDEL>c</VARDEL>", u"a<VARDEL>b"}),
    [](const auto& info) { return info.param.name; });

TEST(PageTemplates, HeadBlockGoesWhereverTheHeadPlaceholderStands)
{
    const std::u16string head = HeadBlock(u"/my programs/corvane/");
    EXPECT_EQ(head.rfind(u"<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\">\n", 0), 0u);
    EXPECT_NE(head.find(u"<base href=\"file:///my%20programs/corvane/res/\">"), std::u16string::npos);
    EXPECT_EQ(head.find(u"#APPDIR#"), std::u16string::npos);
    EXPECT_LT(head.find(u".tab>tbody>tr:first-child>td"), head.find(u".tab>tbody>tr:last-child>td"));
    EXPECT_LT(head.find(u".green {color: #6B8E23;}"), head.find(u"@media print"));

    // Both ##HEAD## placeholders get the same block, inside the head element and outside it alike.
    const std::u16string page = PreparePageTemplate(u"<VARDEL><head>##HEAD##</head>##HEAD##</VARDEL>", u"/p/");
    const std::u16string oneHead = HeadBlock(u"/p/");
    EXPECT_EQ(page, u"<head>" + oneHead + u"</head>" + oneHead);
}

TEST(PageTemplates, FillReplacesEveryOccurrenceOnceWithoutRescanning)
{
    // #NAMES# holds #NAME without its closing #, so it never matches. Filling #URL# with itself
    // shows the inserted value is not searched again, and a&b goes in unescaped.
    std::u16string page = u"#NAME##NAME# <a href=\"#URL#\">#URL#</a> #NAMES#";
    FillPlaceholder(page, u"#URL#", u"#URL#");
    FillPlaceholder(page, u"#NAME#", u"a&b");
    EXPECT_EQ(page, u"a&ba&b <a href=\"#URL#\">#URL#</a> #NAMES#");
    FillPlaceholder(page, u"#MISSING#", u"x");
    EXPECT_EQ(page, u"a&ba&b <a href=\"#URL#\">#URL#</a> #NAMES#");
}

TEST(PageTemplates, EscapeReplacesTheFiveCharactersOnly)
{
    // Space becomes &nbsp; while the apostrophe stays. Tabs, line feeds and other letters pass
    // through, and an existing entity is escaped again.
    EXPECT_EQ(EscapeHtml(u"& '<"), u"&amp;&nbsp;'&lt;");
    EXPECT_EQ(EscapeHtml(u"<script>alert(\"x\")</script>"), u"&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;");
    EXPECT_EQ(EscapeHtml(u"&amp;\t\n\u00e9"), u"&amp;amp;\t\n\u00e9");
}

TEST(PageTemplates, UnknownNumberGivesAnEmptyPage)
{
    EXPECT_EQ(LoadPageTemplate(999, u"/p/"), u"");
}

TEST(PageTemplates, TheBaseAddressIsAFileUrlWhateverTheProgramFolderHolds)
{
    // Characters outside the plain set are percent-encoded, non-ASCII ones by their UTF-8 bytes (ü
    // gives %C3%BC), while slashes stay.
    const std::vector<std::pair<std::u16string, std::u16string>> cases = {
        {u"/opt/corvane/", u"file:///opt/corvane/res/"},
        {u"/home/me/C# & C++ 100%/?x/", u"file:///home/me/C%23%20%26%20C%2B%2B%20100%25/%3Fx/res/"},
        {u"/home/m\u00fcller/\"<b>'/", u"file:///home/m%C3%BCller/%22%3Cb%3E%27/res/"},
    };
    for (const auto& [folder, base] : cases)
        EXPECT_NE(HeadBlock(folder).find(u"<base href=\"" + base + u"\">"), std::u16string::npos) << ToUtf8(base);
    EXPECT_EQ(FileUrl(u"relative dir/"), u"relative%20dir/");
}

TEST(PageTemplates, EveryBuiltInPageTemplateHasItsMarkersAndHead)
{
    for (const EmbeddedTemplate& embedded : EmbeddedTemplates()) {
        SCOPED_TRACE(embedded.number);
        EXPECT_NE(embedded.utf8.find("<VARDEL>"), std::string_view::npos);
        EXPECT_NE(embedded.utf8.find("</VARDEL>"), std::string_view::npos);
        const std::u16string page = LoadPageTemplate(embedded.number, u"/p/");
        EXPECT_FALSE(page.empty());
        EXPECT_EQ(page.find(u"<VARDEL>"), std::u16string::npos);
        // Templates numbered from kLicenceGermanTemplate up are not checked for a base address.
        if (embedded.number < kLicenceGermanTemplate) {
            EXPECT_NE(page.find(u"<base href=\"file:///p/res/\">"), std::u16string::npos);
        }
    }
}

}  // namespace
}  // namespace corvane
