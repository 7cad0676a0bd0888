// robots.txt after RFC 9309: the group of one product token, longest-match rules with "*" and "$",
// percent-encoding equivalence, and the optional Crawl-delay line of that group.
// Plain values and pure functions; safe on any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class RobotsRules {
public:
    // The largest part of a robots.txt file that is read (RFC 9309 2.5 asks for at least 500 KiB);
    // a line cut at this limit is dropped.
    static constexpr std::size_t kMaxBytes = 500 * 1024;

    static RobotsRules AllowAll() { return RobotsRules(); }
    static RobotsRules DisallowAll();
    // The rules of the groups that name `productToken` (combined), else of the "*" groups, else none.
    static RobotsRules Parse(std::string_view file, std::string_view productToken);

    // `pathAndQuery`: the path of a URI with its query, as RobotsPathOf gives it. "/robots.txt" is
    // always allowed.
    bool Allowed(std::string_view pathAndQuery) const;
    // Seconds between two requests that the group asks for, when it has a valid Crawl-delay line.
    std::optional<double> CrawlDelaySeconds() const { return crawlDelay_; }

private:
    struct Rule {
        std::string pattern;  // percent-normalised, "$" kept at the end
        bool allow;
    };
    std::vector<Rule> rules_;
    std::optional<double> crawlDelay_;
};

// The product token that a user agent setting stands for: the program's own for "N", "M" and empty,
// "Googlebot" for "GB" and "GBM", else the leading letters, "-" and "_" of the text.
std::string RobotsProductToken(std::u16string_view userAgentSetting);

// "/" + path + "?" + query of an absolute URI, percent-normalised; the fragment is left out.
std::string RobotsPathOf(std::u16string_view uri);

// Percent-escapes of unreserved characters decoded, the other escapes in upper case, bytes outside
// printable ASCII and a "%" without two hex digits escaped, so that two spellings of one path compare
// equal (RFC 9309 2.2.2). Normalising twice gives the same text.
std::string NormalisePercentEncoding(std::string_view text);

}  // namespace corvane
