// The online update check: the newest published version from the maker's server, the offer to open
// the download page, and the first-run notification. Blocking calls for the user-interface thread,
// each bounded by short time-outs so that a start without network never hangs.
//
// The server's answer is outside input. Only the three version numbers are taken from it; nothing of
// it is run, shown or opened. The page that an offer opens is language text 23, and only when it is
// an http or https address on a maker host (IsOpenableMakerAddress). An answer that is not a 2xx
// response, is redirected, exceeds kMaxUpdateAnswerBytes or is not complete within the time-outs
// counts as a failed request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

inline constexpr std::u16string_view kProductCode = u"KVEL";
inline constexpr std::int64_t kRunningVersionValue = 10201;  // 1.2.1
inline constexpr std::size_t kMaxUpdateAnswerBytes = 64 * 1024;

// Where the requests go: a base URL "http(s)://host[:port]" without a path, and the time-outs.
struct UpdateServer {
    std::u16string baseUrl = u"https://updates.vardel-corvane.example";
    long connectTimeoutMs = 3000;
    long totalTimeoutMs = 5000;
};

// The newest published version; -1 in every field while unknown.
struct UpdateInfo {
    std::int32_t V = -1;
    std::int32_t M = -1;
    std::int32_t B = -1;

    bool IsSet() const { return V != -1 && M != -1 && B != -1; }
    // V * 10000 + M * 100 + B, in 64 bits so that no served number can overflow it.
    std::int64_t Value() const { return std::int64_t{V} * 10000 + std::int64_t{M} * 100 + B; }
};

// What an offer needs from the front end.
class UpdateShell {
public:
    virtual ~UpdateShell() = default;
    // Question box with a question icon and Yes and No buttons; true for Yes.
    virtual bool AskYesNo(std::u16string_view text, std::u16string_view caption) = 0;
    // Opens an address in the user's web browser, without any shell in between.
    virtual void OpenUrl(std::u16string_view url) = 0;
};

// The numbers of a served text: upper-cased, then for each of V, M, B the number at the start of the
// text between the first "<X>" and the first "</X>", which must begin after the opening tag ends.
// A missing or empty pair, or a negative number, leaves all three unset.
UpdateInfo ParseUpdateInfo(std::u16string_view answer);

// Requests "download/online-update-" + productCode + ".txt". True when a complete answer was read
// and held all three numbers. A failed request keeps `info`; an answer without the numbers unsets it.
bool FetchUpdateInfo(UpdateInfo& info, const UpdateServer& server, std::u16string_view productCode = kProductCode);

// When `info` names a version newer than the running one, asks with language texts 42 (text) and 40
// (caption) and on Yes opens language text 23. True when the question was asked, whatever the answer.
bool OfferUpdate(const UpdateInfo& info, UpdateShell& shell);

// Requests "install/" + productCode + "-" + languageCode ("EN" or "DE"); the answer is discarded.
// True when a non-empty answer came back.
bool NotifyFirstRun(const UpdateServer& server, std::u16string_view productCode, std::u16string_view languageCode);

}  // namespace corvane
