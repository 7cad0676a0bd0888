/*
 * Maps the user agent dialog's choices to stored USERAGENT codes through one table that is used
 * both ways. Opening matches the stored text exactly against the codes, and anything else becomes
 * the custom choice. OK returns the chosen code or, for Custom, the custom text.
 */
#include "ui/UserAgentDialog.h"

#include <array>
#include <utility>

namespace corvane {

namespace {

constexpr std::array<std::pair<UserAgentChoice, std::u16string_view>, 4> kCodes{{
    {UserAgentChoice::Desktop, u"N"},
    {UserAgentChoice::Mobile, u"M"},
    {UserAgentChoice::Googlebot, u"GB"},
    {UserAgentChoice::GooglebotMobile, u"GBM"},
}};

}  // namespace

int UserAgentChoiceText(UserAgentChoice choice)
{
    // Offsets from Desktop: Mobile gives 1018 - 1017 = 1, so text 701, and Custom gives 704.
    return 700 + (static_cast<int>(choice) - static_cast<int>(UserAgentChoice::Desktop));
}

UserAgentDialogState OpenUserAgentDialog(std::u16string_view stored)
{
    for (const auto& [choice, code] : kCodes) {
        if (stored == code)
            return {choice, {}};
    }
    return {UserAgentChoice::Custom, std::u16string(stored)};
}

void ChooseUserAgent(UserAgentDialogState& state, UserAgentChoice choice)
{
    state.choice = choice;
    if (choice != UserAgentChoice::Custom)
        state.custom.clear();
}

void EnterCustomUserAgent(UserAgentDialogState& state, std::u16string_view text)
{
    if (state.CustomEnabled())
        state.custom = text;
}

std::u16string AcceptUserAgentDialog(const UserAgentDialogState& state)
{
    for (const auto& [choice, code] : kCodes) {
        if (state.choice == choice)
            return std::u16string(code);
    }
    return state.custom;
}

}  // namespace corvane
