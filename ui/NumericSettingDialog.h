// The numeric setting dialog without its widgets: one integer with a range and a default, the settings
// that use it with their title and prompt texts, the range line, Default and OK.
// User-interface thread.
#pragma once

#include "model/WebsiteSettings.h"

#include <array>
#include <optional>
#include <string>

namespace corvane {

struct NumericSettingDialogTextNumbers {
    int rangeBefore = 251;  // "%s %d %s %d.": this text, the minimum, rangeBetween, the maximum
    int rangeBetween = 252;
    int defaultButton = 253;
    int ok = 254;
    int cancel = 255;
};
inline constexpr NumericSettingDialogTextNumbers kNumericSettingDialogTexts;

// One setting edited with the dialog: its field, texts and range.
struct NumericSettingUse {
    const char* key;
    std::int32_t WebsiteSettings::*field;
    int titleText;
    int promptText;
    SettingRange range;
};

// THREADS, TIMEOUT, MAXRETRIES, MAXDEPTH, MAXTITLE, MAXDESC, MAXKEYWORDS, RATE, HOSTCONNECTIONS: in
// the order of their edit commands.
const std::array<NumericSettingUse, 9>& NumericSettingUses();

struct NumericSettingDialogState {
    std::u16string title;
    std::u16string prompt;
    std::u16string rangeLine;
    SettingRange range;
    std::u16string field;  // digits only; empty is no number
};

NumericSettingDialogState OpenNumericSettingDialog(std::u16string_view title, std::u16string_view prompt,
                                                   std::int32_t current, SettingRange range);
NumericSettingDialogState OpenNumericSettingDialog(const NumericSettingUse& use, const WebsiteSettings& settings);

// "Range: 1 to 50." from the two range texts.
std::u16string NumericRangeLine(SettingRange range);

// The field's new text after typing or pasting; characters other than digits never get in.
void EnterNumericText(NumericSettingDialogState& state, std::u16string_view typed);
// Default: the field shows the default value; the dialog stays open.
void PressNumericDefault(NumericSettingDialogState& state);

// OK: the field's number brought into the range (in silence), shown in the field and returned. An empty
// field is not a number: nullopt, and the dialog stays open.
std::optional<std::int32_t> AcceptNumericSettingDialog(NumericSettingDialogState& state);

}  // namespace corvane
