/*
 * Keeps the numeric setting dialog's state as text. Opening fills the title, prompt, range line
 * and current value. Typing keeps only digits, and Default writes the range's dialog default. OK
 * parses the trimmed field, clamps it into the range and writes the clamped number back.
 * NumericSettingUses ties each setting key to its field pointer, text numbers and range, so the
 * second opener reads the current value through that pointer.
 */
#include "ui/NumericSettingDialog.h"

#include "store/LanguageTexts.h"
#include "text/Utf16Text.h"

namespace corvane {

namespace {

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

}  // namespace

const std::array<NumericSettingUse, 9>& NumericSettingUses()
{
    using S = WebsiteSettings;
    // Built once on the first call and returned by reference, so callers may hold on to its
    // entries.
    static const std::array<NumericSettingUse, 9> uses{{
        {"THREADS", &S::THREADS, 256, 257, kThreadsRange},
        {"TIMEOUT", &S::TIMEOUT, 287, 288, kTimeoutRange},
        {"MAXRETRIES", &S::MAXRETRIES, 258, 259, kMaxRetriesRange},
        {"MAXDEPTH", &S::MAXDEPTH, 260, 261, kMaxDepthRange},
        {"MAXTITLE", &S::MAXTITLE, 262, 263, kMaxTitleRange},
        {"MAXDESC", &S::MAXDESC, 264, 265, kMaxDescRange},
        {"MAXKEYWORDS", &S::MAXKEYWORDS, 266, 267, kMaxKeywordsRange},
        {"RATE", &S::RATE, 938, 939, kRateRange},
        {"HOSTCONNECTIONS", &S::HOSTCONNECTIONS, 942, 943, kHostConnectionsRange},
    }};
    return uses;
}

std::u16string NumericRangeLine(SettingRange range)
{
    return LanguageText(kNumericSettingDialogTexts.rangeBefore) + u" " + ToText(range.least) + u" " +
        LanguageText(kNumericSettingDialogTexts.rangeBetween) + u" " + ToText(range.greatest) + u".";
}

NumericSettingDialogState OpenNumericSettingDialog(std::u16string_view title, std::u16string_view prompt,
                                                   std::int32_t current, SettingRange range)
{
    return {std::u16string(title), std::u16string(prompt), NumericRangeLine(range), range, ToText(current)};
}

NumericSettingDialogState OpenNumericSettingDialog(const NumericSettingUse& use, const WebsiteSettings& settings)
{
    return OpenNumericSettingDialog(LanguageText(use.titleText), LanguageText(use.promptText), settings.*use.field,
                                    use.range);
}

void EnterNumericText(NumericSettingDialogState& state, std::u16string_view typed)
{
    state.field.clear();
    // Other characters are dropped, not refused: pasting "1a2" leaves "12", and a typed sign is
    // dropped too.
    for (char16_t c : typed) {
        if (IsDigit(c))
            state.field.push_back(c);
    }
}

void PressNumericDefault(NumericSettingDialogState& state)
{
    state.field = ToText(state.range.dialogDefault);
}

std::optional<std::int32_t> AcceptNumericSettingDialog(NumericSettingDialogState& state)
{
    // A value opened from a hand-edited file may carry a sign; typing never adds one.
    const std::u16string_view field = TrimView(state.field);
    // Example: " +42 " trims to "+42", so the digits start at 1; a lone "-" has size 1, equal to
    // digitsAt, and gives nullopt.
    const std::size_t digitsAt = !field.empty() && (field[0] == u'-' || field[0] == u'+') ? 1 : 0;
    if (field.size() == digitsAt || !IsDigit(field[digitsAt]))
        return std::nullopt;
    // Clamping is silent: a number above the range becomes the range's greatest, and the field
    // then shows that stored value.
    const std::int32_t value = state.range.Clamp(ParseInt64(field));
    state.field = ToText(value);
    return value;
}

}  // namespace corvane
