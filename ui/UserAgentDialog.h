// The user agent dialog without its widgets: five check boxes that act as one choice (the four agent
// codes and a custom text) and the custom field. User-interface thread.
#pragma once

#include <string>

namespace corvane {

// Values are the check boxes' control ids.
enum class UserAgentChoice { Desktop = 1017, Mobile = 1018, Googlebot = 1019, GooglebotMobile = 1020, Custom = 1021 };

struct UserAgentDialogTextNumbers {
    int title = 705;
    int heading = 706;
    int ok = 707;
    int cancel = 708;
};
inline constexpr UserAgentDialogTextNumbers kUserAgentDialogTexts;

// The label of a check box: language texts 700 to 704.
int UserAgentChoiceText(UserAgentChoice choice);

struct UserAgentDialogState {
    UserAgentChoice choice = UserAgentChoice::Desktop;
    std::u16string custom;  // the custom field; enabled only with UserAgentChoice::Custom
    bool CustomEnabled() const { return choice == UserAgentChoice::Custom; }
};

// One of the exact codes "N", "M", "GB", "GBM" chooses its box with an empty custom field; any other
// value (also "gb" or an empty one) chooses the custom box, with the value in the field.
UserAgentDialogState OpenUserAgentDialog(std::u16string_view stored);

// A code's box empties the custom field; the custom box keeps its text.
void ChooseUserAgent(UserAgentDialogState& state, UserAgentChoice choice);

// Typing into the custom field; ignored while the field is disabled.
void EnterCustomUserAgent(UserAgentDialogState& state, std::u16string_view text);

// OK: the new USERAGENT: the chosen code, or the custom text as entered (which may be empty).
std::u16string AcceptUserAgentDialog(const UserAgentDialogState& state);

}  // namespace corvane
