// The language files shipped in res/, read through the program's own loader: every text the program
// shows exists in both languages, survives the address check and is safe to put into a page.

#include "store/LanguageTexts.h"
#include "store/TextFileReading.h"
#include "text/Utf16Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {
namespace {

const std::filesystem::path kSourceFolder = CORVANE_SOURCE_DIR;

struct NumberRange {
    int first;
    int last;
};

// Every text number the program uses.
constexpr NumberRange kUsedTexts[] = {
    {10, 12},    // page buttons
    {21, 21},    // home page address
    {23, 23},    // download page address
    {25, 25},    // help file
    {34, 37},    // about page
    {40, 42},    // update check
    {44, 47},    // about page: automatic update
    {57, 60},    // about page: language, language change message
    {99, 119},   // website list, website dialog, delete question
    {200, 291},  // website details page, list editor, numeric setting dialog
    {300, 328},  // crawl progress window
    {400, 401},  // report list page
    {403, 413},  // reports
    {415, 421},  // reports
    {423, 469},  // reports
    {500, 570},  // grid window title, grid window, search dialog, exports, CSV options
    {620, 634},  // grid tooltips
    {650, 655},  // grid context menu
    {700, 708},  // user agents and their dialog
};

using TextTable = std::vector<std::u16string>;

// Loads `path` with LoadLanguageFile and keeps a copy of the whole table.
TextTable LoadTable(const std::filesystem::path& path)
{
    EXPECT_TRUE(LoadLanguageFile(path)) << path;
    TextTable table;
    for (int n = 0; n < kLanguageTextCount; ++n)
        table.push_back(LanguageText(n));
    return table;
}

// The printf fields of a text in order ("%d", "%0.3d", "%I64d", ...); "%%" is no field.
std::vector<std::u16string> FormatFields(std::u16string_view text)
{
    std::vector<std::u16string> fields;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'%')
            continue;
        if (i + 1 < text.size() && text[i + 1] == u'%') {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < text.size() &&
               std::u16string_view(u"-+ #0123456789.").find(text[end]) != std::u16string_view::npos)
            ++end;
        if (text.substr(end).starts_with(u"I64"))
            end += 3;
        while (end < text.size() && std::u16string_view(u"hlLjzt").find(text[end]) != std::u16string_view::npos)
            ++end;
        end = std::min(end + 1, text.size());
        fields.emplace_back(text.substr(i, end - i));
        i = end - 1;
    }
    return fields;
}

class ShippedLanguageFile : public ::testing::TestWithParam<const char*> {
protected:
    std::filesystem::path LangFile() const { return kSourceFolder / "res" / (std::string(GetParam()) + ".lang"); }
    std::filesystem::path SourceFile() const
    {
        return kSourceFolder / "res" / "lang" / (std::string(GetParam()) + ".txt");
    }
};

TEST_P(ShippedLanguageFile, IsUtf16LeWithByteOrderMarkAndCrLf)
{
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(LangFile(), bytes));
    ASSERT_TRUE(StartsWithUtf16LeBom(bytes));
    const std::u16string text = DecodeTextFileBytes(bytes);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == u'\r') << "bare line feed at character " << i;
        }
    }
}

TEST_P(ShippedLanguageFile, HoldsEveryTextTheProgramShows)
{
    const TextTable table = LoadTable(LangFile());
    for (const NumberRange range : kUsedTexts) {
        for (int n = range.first; n <= range.last; ++n)
            EXPECT_FALSE(TrimView(table[n]).empty()) << "text " << n << " is empty";
    }
}

TEST_P(ShippedLanguageFile, PassesTheAddressCheck)
{
    const TextTable table = LoadTable(LangFile());
    for (int n = 0; n < kLanguageTextCount; ++n)
        EXPECT_NE(table[n], kDamagedAddressText) << "text " << n;
    EXPECT_TRUE(IsOpenableMakerAddress(table[21])) << ToUtf8(table[21]);
    EXPECT_TRUE(IsOpenableMakerAddress(table[23])) << ToUtf8(table[23]);
}

TEST_P(ShippedLanguageFile, NamesAHelpFileThatShips)
{
    const TextTable table = LoadTable(LangFile());
    EXPECT_TRUE(std::filesystem::is_regular_file(kSourceFolder / ToUtf8(table[25]))) << ToUtf8(table[25]);
}

// Pages insert language texts unescaped, also into attributes, and fill placeholders one after the
// other: a text with markup characters or a number sign could break a page or be replaced itself.
TEST_P(ShippedLanguageFile, TextsCarryNoMarkupOrPlaceholderCharacters)
{
    const TextTable table = LoadTable(LangFile());
    for (int n = 0; n < kLanguageTextCount; ++n)
        EXPECT_EQ(table[n].find_first_of(u"<>&\"#"), std::u16string::npos) << "text " << n << ": " << ToUtf8(table[n]);
}

// The .lang files are generated from the UTF-8 sources by scripts/make-lang.py; both must give the same table.
TEST_P(ShippedLanguageFile, MatchesItsUtf8Source)
{
    const TextTable fromSource = LoadTable(SourceFile());
    const TextTable shipped = LoadTable(LangFile());
    for (int n = 0; n < kLanguageTextCount; ++n)
        EXPECT_EQ(shipped[n], fromSource[n]) << "text " << n << " differs; run scripts/make-lang.py";
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedLanguageFile, ::testing::Values("english", "deutsch"));

TEST(ShippedLanguageFiles, FormatFieldsAgreeBetweenTheLanguages)
{
    const TextTable english = LoadTable(kSourceFolder / "res" / "english.lang");
    const TextTable german = LoadTable(kSourceFolder / "res" / "deutsch.lang");
    for (int n = 0; n < kLanguageTextCount; ++n)
        EXPECT_EQ(FormatFields(english[n]), FormatFields(german[n])) << "text " << n;
}

TEST(ShippedLanguageFiles, FormatFieldsAreFoundInOrder)
{
    EXPECT_EQ(FormatFields(u"%s of %d, 100%% at %0.3d and %I64d"),
              (std::vector<std::u16string>{u"%s", u"%d", u"%0.3d", u"%I64d"}));
}

}  // namespace
}  // namespace corvane
