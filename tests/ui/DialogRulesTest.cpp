/*
 * Drives each settings dialog as a plain state value, with no window, and checks the rules each
 * one keeps: URI cleaning and storage for the website dialog, silent range clamping for numeric
 * settings, ordering, validation and duplicate handling in the list editor, the code-or-custom
 * choice for the user agent, blank-keeping reset in the grid search dialog, and charset and
 * delimiter preselection for CSV options. Every dialog follows the same order of calls. An Open
 * function builds the state from stored values, edit functions change that state in place, and an
 * Accept function returns what OK would store. The test can still inspect the state after OK, so
 * it also sees what OK wrote back into the fields.
 */
#include "ui/CsvOptionsDialog.h"
#include "ui/GridSearchDialog.h"
#include "ui/ListEditorDialog.h"
#include "ui/NumericSettingDialog.h"
#include "ui/UserAgentDialog.h"
#include "ui/WebsiteDialog.h"

#include "store/LanguageTexts.h"
#include "text/Utf16Text.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// Converts to UTF-8 only so that a failing case can print the UTF-16 input that broke it.
std::string Narrow(std::u16string_view text)
{
    return ToUtf8(text);
}

// ---- Website dialog ----

TEST(WebsiteDialog, OkCleansTheUriIntoTheFieldAndKeepsTheName)
{
    // Each case has two expected forms: cleaned is what OK writes back into the field, and stored
    // is the canonical URI kept in the settings. They can differ. In the second case the dot
    // segments and upper-case scheme stay in the field, but storing resolves x/../y to /y and
    // lowers the scheme to https while keeping the host's case.
    struct Case {
        std::u16string name;
        std::u16string entered;
        std::u16string cleaned;
        std::u16string stored;  // the URI setting: the canonical form
    };
    const std::vector<Case> cases = {
        {u"Shop", u"  example.org/a<b ", u"http://example.org/a%3Cb", u"http://example.org/a%3Cb"},
        {u"", u"HTTPS://Example.org/x/../y", u"HTTPS://Example.org/x/../y", u"https://Example.org/y"},
        {u" spaced ", u"http://h/\"q\">", u"http://h/%22q%22%3E", u"http://h/%22q%22%3E"},
    };
    for (const Case& c : cases) {
        // The state is kept in a non-const variable so the test can check, after Accept, that OK
        // changed the field itself and not only the returned copy.
        WebsiteDialogState state = OpenWebsiteDialog(c.name, c.entered);
        const WebsiteDialogState accepted = AcceptWebsiteDialog(state);
        EXPECT_EQ(state.uri, c.cleaned) << Narrow(c.entered);  // written back into the field
        EXPECT_EQ(accepted.uri, c.cleaned);
        EXPECT_EQ(accepted.name, c.name);

        WebsiteSettings settings;
        // NAME starts as something else so the test proves that storing overwrites it, even with
        // the empty name of the second case.
        settings.NAME = u"old";
        StoreWebsiteDialog(accepted, settings);
        EXPECT_EQ(settings.NAME, c.name);
        EXPECT_EQ(settings.URI, c.stored) << Narrow(c.entered);
    }
}

// ---- Numeric setting dialog ----

TEST(NumericSettingDialog, OkBringsTheValueIntoRangeInSilence)
{
    struct Case {
        SettingRange range;
        std::int32_t current;
        // The typed text goes through EnterNumericText, which lets only digits in. What reaches
        // the field can therefore be shorter than what was typed.
        std::optional<std::u16string> typed;  // nullopt: the field is left as opened
        bool pressDefault;
        // An empty result means OK found no number and refuses to close, as the last two cases
        // show.
        std::optional<std::int32_t> result;
        std::u16string fieldAfter;
    };
    // Worked examples: in the threads range, 0 is raised to 1 and 999 lowered to 50, and Default
    // from 7 gives 20. 4x9-9 keeps only its digits, 499. A 23-digit number, too large for int32,
    // still comes back as 500, the top of the depth range. A stored -40 outside the timeout range
    // becomes 1 even when the field is untouched.
    const std::vector<Case> cases = {
        {kThreadsRange, 20, u"0", false, 1, u"1"},
        {kThreadsRange, 20, u"999", false, 50, u"50"},
        {kThreadsRange, 20, std::nullopt, false, 20, u"20"},
        {kThreadsRange, 7, std::nullopt, true, 20, u"20"},
        {kMaxRetriesRange, 1, u"0", false, 0, u"0"},
        {kMaxKeywordsRange, 255, u"4x9-9", false, 499, u"499"},  // only digits get in
        {kMaxDepthRange, 100, u"99999999999999999999999", false, 500, u"500"},
        {kTimeoutRange, -40, std::nullopt, false, 1, u"1"},  // hand-edited file value
        {kTimeoutRange, 5, u"", false, std::nullopt, u""},   // no number: the dialog stays open
        {kTimeoutRange, 5, u"abc", false, std::nullopt, u""},
    };
    for (const Case& c : cases) {
        NumericSettingDialogState state = OpenNumericSettingDialog(u"t", u"p", c.current, c.range);
        if (c.typed)
            EnterNumericText(state, *c.typed);
        if (c.pressDefault)
            PressNumericDefault(state);
        // The field is checked after Accept because clamping also rewrites it. fieldAfter is what
        // the user sees once OK has brought the value into range.
        EXPECT_EQ(AcceptNumericSettingDialog(state), c.result) << c.current << " " << (c.typed ? Narrow(*c.typed) : "");
        EXPECT_EQ(state.field, c.fieldAfter);
    }
}

// Opens from WebsiteSettings through the list of setting uses, so the title, prompt and range line
// come from language texts rather than from arguments.
TEST(NumericSettingDialog, OpensOnTheSettingWithItsTextsAndRangeLine)
{
    // Loads only the language keys this test reads, so the title, prompt and range line can be
    // compared as exact texts.
    LoadLanguageBytes("0251=Allowed:\n0252=to\n0256=Threads\n0257=How many at once?\n0266=Keywords\n");
    WebsiteSettings settings;
    settings.THREADS = 7;
    // Entry 0 of the uses carries the threads texts and a range of 1 to 50, and the field shows
    // the stored 7.
    const NumericSettingDialogState threads = OpenNumericSettingDialog(NumericSettingUses()[0], settings);
    EXPECT_EQ(threads.title, u"Threads");
    EXPECT_EQ(threads.prompt, u"How many at once?");
    EXPECT_EQ(threads.rangeLine, u"Allowed: 1 to 50.");
    EXPECT_EQ(threads.field, u"7");

    // Each use edits its own field, with the range of that setting.
    for (const NumericSettingUse& use : NumericSettingUses()) {
        WebsiteSettings edited;
        // A default-constructed settings object gives each setting its default value, which must
        // be what the field shows on opening.
        NumericSettingDialogState state = OpenNumericSettingDialog(use, edited);
        // use.field is a pointer to a member of WebsiteSettings, so each use reads and writes only
        // its own setting.
        EXPECT_EQ(state.field, ToText(edited.*use.field)) << use.key;
        // 999999 lies above the range of every use, so after OK each setting must equal the top of
        // its own range. A use wired to the wrong range would fail at the next check.
        EnterNumericText(state, u"999999");
        edited.*use.field = *AcceptNumericSettingDialog(state);
        EXPECT_EQ(edited.*use.field, use.range.greatest) << use.key;
    }
    // The seventh use tops out at 5000, the same top the keywords range shows in its range line
    // below.
    EXPECT_EQ(NumericSettingUses()[6].range.greatest, 5000);
    EXPECT_EQ(NumericRangeLine(kMaxKeywordsRange), u"Allowed: 0 to 5000.");
}

// ---- List editor ----

enum class Op { Select, Type, Add, Replace, Delete };
// One scripted user step. Only Type reads text and only Select reads index, so the defaults fill
// the fields the other steps ignore.
struct Action {
    Op op;
    std::u16string text = {};
    std::size_t index = 0;
};

// shown is the dialog's list in its display order, while result is what OK hands back to the
// website list. The two can differ in order and in content.
struct ListCase {
    const char* name;
    ListKind kind;
    std::vector<std::u16string> stored;
    std::vector<Action> actions;
    std::vector<std::u16string> shown;   // the dialog's entries afterwards
    std::u16string field;                // the text field afterwards
    std::vector<std::u16string> result;  // the website list after OK
};

class ListEditor : public testing::TestWithParam<ListCase> {};

// Replays the scripted steps on one editor state, checks the list and field before OK, and then
// checks the list OK returns.
TEST_P(ListEditor, ActionsAndOk)
{
    const ListCase& c = GetParam();
    ListEditorState state = OpenListEditor(c.kind, c.stored);
    for (const Action& action : c.actions) {
        switch (action.op) {
        case Op::Select: SelectListEntry(state, action.index); break;
        // Type sets the field directly, as typing into the edit box would, without any rule
        // applied.
        case Op::Type: state.field = action.text; break;
        case Op::Add: AddListEntry(state); break;
        case Op::Replace: ReplaceListEntry(state); break;
        case Op::Delete: DeleteListEntry(state); break;
        }
    }
    EXPECT_EQ(state.entries, c.shown);
    EXPECT_EQ(state.field, c.field);
    EXPECT_EQ(AcceptListEditor(state), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ListEditor,
    testing::Values(ListCase{"OpensAlphabeticallyIgnoringCase",
                             ListKind::Excludes,
                             {u"b", u"C", u"a", u"B"},
                             {},
                             {u"a", u"B", u"b", u"C"},
                             u"",
                             {u"B", u"C", u"a", u"b"}},
                    ListCase{"IncludeNeedsAScheme",
                             ListKind::Includes,
                             {},
                             {{Op::Type, u"example.org"}, {Op::Add}, {Op::Type, u"HTTP://x"}, {Op::Add}},
                             {},
                             u"HTTP://x",
                             {}},
                    ListCase{"IncludeKeepsOneOfTwinAdds",
                             ListKind::Includes,
                             {},
                             {{Op::Type, u"http://x/"}, {Op::Add}, {Op::Type, u"http://x/"}, {Op::Add}},
                             {u"http://x/"},
                             u"",
                             {u"http://x/"}},
                    ListCase{"ExcludeIgnoresCaseForDuplicates",
                             ListKind::Excludes,
                             {u"/Private"},
                             {{Op::Type, u"/private"}, {Op::Add}},
                             {u"/Private"},
                             u"",
                             {u"/Private"}},
                    ListCase{"OtherKindsTakeAnyText",
                             ListKind::BlackList,
                             {},
                             {{Op::Type, u"ads."}, {Op::Add}},
                             {u"ads."},
                             u"",
                             {u"ads."}},
                    ListCase{"BlanksNeverReachTheListAndEntriesAreTrimmed",
                             ListKind::HomePageNames,
                             {},
                             {{Op::Type, u"   "}, {Op::Add}, {Op::Type, u" main.htm "}, {Op::Add}},
                             {u"   ", u" main.htm "},
                             u"",
                             {u"main.htm"}},
                    ListCase{"SelectCopiesTheEntryTrimmed",
                             ListKind::Excludes,
                             {u" /tmp ", u"/a"},
                             {{Op::Select, {}, 0}},
                             {u" /tmp ", u"/a"},
                             u"/tmp",
                             {u"/a", u"/tmp"}},
                    ListCase{"SelectingABlankEntryKeepsTheField",
                             ListKind::Excludes,
                             {u"  ", u"/a"},
                             {{Op::Type, u"typed"}, {Op::Select, {}, 0}},
                             {u"  ", u"/a"},
                             u"typed",
                             {u"/a"}},
                    ListCase{"ReplaceSwapsTheSelectedEntry",
                             ListKind::Excludes,
                             {u"/a", u"/b"},
                             {{Op::Select, {}, 0}, {Op::Type, u"/z"}, {Op::Replace}},
                             {u"/b", u"/z"},
                             u"",
                             {u"/b", u"/z"}},
                    ListCase{"ReplaceByAnExistingTextChangesNothingButTheField",
                             ListKind::Excludes,
                             {u"/a", u"/b"},
                             {{Op::Select, {}, 0}, {Op::Type, u"/B"}, {Op::Replace}},
                             {u"/a", u"/b"},
                             u"",
                             {u"/a", u"/b"}},
                    ListCase{"ReplaceWithoutSelectionDoesNothing",
                             ListKind::Excludes,
                             {u"/a"},
                             {{Op::Type, u"/z"}, {Op::Replace}},
                             {u"/a"},
                             u"/z",
                             {u"/a"}},
                    ListCase{"ReplaceIgnoresTheSchemeRule",
                             ListKind::Includes,
                             {u"http://a/"},
                             {{Op::Select, {}, 0}, {Op::Type, u"a.org"}, {Op::Replace}},
                             {u"a.org"},
                             u"",
                             {u"a.org"}},
                    ListCase{"DeleteRemovesTheSelectedEntry",
                             ListKind::HomePageNames,
                             {u"a.htm", u"b.htm", u"c.htm"},
                             {{Op::Select, {}, 1}, {Op::Delete}, {Op::Delete}},
                             {u"a.htm", u"c.htm"},
                             u"",
                             {u"a.htm", u"c.htm"}},
                    ListCase{"AddKeepsTheSelectionOnItsEntry",
                             ListKind::Excludes,
                             {u"/m"},
                             {{Op::Select, {}, 0}, {Op::Type, u"/a"}, {Op::Add}, {Op::Delete}},
                             {u"/a"},
                             u"",
                             {u"/a"}}),
    [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// Checks, in one table, that each kind maps to its own settings list and title number, so a
// swapped kind fails here.
TEST(ListEditorKinds, EachKindEditsItsOwnListWithItsOwnTexts)
{
    struct Case {
        ListKind kind;
        // Pointer to the WebsiteSettings list this kind edits, compared with what ListSetting
        // returns.
        std::vector<std::u16string> WebsiteSettings::*list;
        int title;
    };
    const std::vector<Case> cases = {{ListKind::Includes, &WebsiteSettings::INCLUDES, 237},
                                     {ListKind::Excludes, &WebsiteSettings::EXCLUDES, 238},
                                     {ListKind::HomePageNames, &WebsiteSettings::HPNAMES, 239},
                                     {ListKind::BlackList, &WebsiteSettings::BLACKLIST, 281}};
    for (const Case& c : cases) {
        EXPECT_EQ(ListSetting(c.kind), c.list);
        EXPECT_EQ(ListEditorTexts(c.kind).title, c.title);
    }
    // The home-page names open as stored and come back unchanged when OK is pressed at once.
    const WebsiteSettings settings;
    // Opening and pressing OK at once must give back the default home-page names unchanged, so the
    // defaults must already be in the form OK produces.
    EXPECT_EQ(AcceptListEditor(OpenListEditor(ListKind::HomePageNames, settings.HPNAMES)), settings.HPNAMES);
}

// ---- User agent dialog ----

TEST(UserAgentDialog, OpensOnTheStoredChoice)
{
    // Only a stored text that equals one of the four codes exactly selects that code, with an
    // empty custom field. Anything else opens as Custom holding the text unchanged: lower-case gb,
    // the empty text, or N with a trailing space.
    struct Case {
        std::u16string stored;
        UserAgentChoice choice;
        std::u16string custom;
    };
    const std::vector<Case> cases = {
        {u"N", UserAgentChoice::Desktop, u""},    {u"M", UserAgentChoice::Mobile, u""},
        {u"GB", UserAgentChoice::Googlebot, u""}, {u"GBM", UserAgentChoice::GooglebotMobile, u""},
        {u"gb", UserAgentChoice::Custom, u"gb"},  {u"", UserAgentChoice::Custom, u""},
        {u"N ", UserAgentChoice::Custom, u"N "},  {u"MyBot/1.0", UserAgentChoice::Custom, u"MyBot/1.0"},
    };
    for (const Case& c : cases) {
        const UserAgentDialogState state = OpenUserAgentDialog(c.stored);
        EXPECT_EQ(state.choice, c.choice) << Narrow(c.stored);
        EXPECT_EQ(state.custom, c.custom);
        EXPECT_EQ(state.CustomEnabled(), c.choice == UserAgentChoice::Custom);
        EXPECT_EQ(AcceptUserAgentDialog(state), c.stored);  // OK at once stores what was there
    }
}

// Shows the order of events: choosing a code empties the custom text and disables it, text entered
// while disabled is ignored, and OK stores the code.
TEST(UserAgentDialog, ChoosingACodeEmptiesTheCustomFieldAndCustomKeepsIt)
{
    UserAgentDialogState state = OpenUserAgentDialog(u"MyBot");
    // Choosing Custom while Custom is already chosen keeps the stored text.
    ChooseUserAgent(state, UserAgentChoice::Custom);
    EXPECT_EQ(state.custom, u"MyBot");
    ChooseUserAgent(state, UserAgentChoice::GooglebotMobile);
    EXPECT_EQ(state.custom, u"");
    EXPECT_FALSE(state.CustomEnabled());
    EnterCustomUserAgent(state, u"ignored while disabled");
    EXPECT_EQ(AcceptUserAgentDialog(state), u"GBM");

    // Back on Custom, an empty custom entry is stored as the empty text, not as a code.
    ChooseUserAgent(state, UserAgentChoice::Custom);
    EnterCustomUserAgent(state, u"");
    EXPECT_EQ(AcceptUserAgentDialog(state), u"");
    // The choice labels are looked up by text number, so these two pin the numbering at both ends
    // of the choices.
    EXPECT_EQ(UserAgentChoiceText(UserAgentChoice::Desktop), 700);
    EXPECT_EQ(UserAgentChoiceText(UserAgentChoice::Custom), 704);
}

// ---- Grid search dialog ----

TEST(GridSearchDialog, ResetEmptiesOnlyTheDialogsFieldsAndOkKeepsBlanks)
{
    // The spaces around shop and the empty third text test that neither OK nor Reset trims or
    // fills blanks.
    const GridSearchTexts grid{u" shop ", u"Home", u"", u"k"};
    GridSearchDialogState state = OpenGridSearchDialog(grid);
    EXPECT_EQ(AcceptGridSearchDialog(state), grid);  // not trimmed
    // Reset clears all four texts in the dialog state, as the Empty check after OK shows.
    ResetGridSearchDialog(state);
    EXPECT_TRUE(AcceptGridSearchDialog(state).Empty());
    EXPECT_EQ(grid.uri, u" shop ");  // Cancel after Reset leaves the grid's texts alone
}

// ---- CSV options dialog ----

TEST(CsvOptionsDialog, PreselectsTheFirstCharsetThatBeginsWithTheStoredName)
{
    // Preselection compares case-insensitively by prefix and OK returns the listed spelling.
    // windows-125 picks windows-1250, the first listed charset starting with it. UTF-32BE comes
    // back as utf-32be, while utf-32 stays itself because it is listed before utf-32be. Names that
    // no listed charset starts with, such as latin1 or utf-8x, fall back to unicode.
    struct Case {
        std::u16string stored;
        std::u16string afterOk;
    };
    const std::vector<Case> cases = {
        {u"utf-8", u"utf-8"},   {u"UTF-8", u"utf-8"},       {u"iso-8859-1", u"iso-8859-1"},
        {u"utf-32", u"utf-32"}, {u"UTF-32BE", u"utf-32be"}, {u"windows-125", u"windows-1250"},
        {u"koi8-u", u"koi8-u"}, {u"latin1", u"unicode"},    {u"utf-8x", u"unicode"},
    };
    for (const Case& c : cases) {
        // Opens with a comma delimiter, since only the charset is under test here.
        const CsvOptionsDialogState state = OpenCsvOptionsDialog({u',', c.stored});
        EXPECT_EQ(AcceptCsvOptionsDialog(state).charset, c.afterOk) << Narrow(c.stored);
    }
}

TEST(CsvOptionsDialog, DelimiterBoxesActAsOneChoice)
{
    // The delimiter is held as a single semicolon flag, so choosing one delimiter always deselects
    // the other.
    CsvOptionsDialogState state = OpenCsvOptionsDialog({u';', u"unicode"});
    EXPECT_TRUE(state.semicolon);
    ChooseCsvDelimiter(state, false);
    // Index 2 of the charset list is utf-8.
    SelectCsvCharset(state, 2);
    EXPECT_EQ(AcceptCsvOptionsDialog(state), (CsvOptions{u',', u"utf-8"}));
    // An index equal to kCsvCharsets.size(), one past the listed charsets, selects unicode.
    SelectCsvCharset(state, kCsvCharsets.size());
    ChooseCsvDelimiter(state, true);
    EXPECT_EQ(AcceptCsvOptionsDialog(state), (CsvOptions{u';', u"unicode"}));
    EXPECT_FALSE(OpenCsvOptionsDialog({u',', u"unicode"}).semicolon);
}

}  // namespace
}  // namespace corvane
