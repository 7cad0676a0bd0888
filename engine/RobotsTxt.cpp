#include "engine/RobotsTxt.h"

#include "text/Utf16Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace corvane {

namespace {

constexpr std::string_view kOwnProductToken = "VardelCorvane";

char LowerByte(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

bool EqualsNoCaseBytes(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return LowerByte(x) == LowerByte(y); });
}

bool IsTokenChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_';
}

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void AppendEscape(std::string& out, unsigned char byte)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Where `needle` first occurs in `text` at or after `from`, by Knuth-Morris-Pratt: the work is linear in
// the needle and in the part of the text passed over, whatever the octets. `failure` is scratch space.
std::size_t FindFrom(std::string_view text, std::size_t from, std::string_view needle,
                     std::vector<std::size_t>& failure)
{
    if (needle.empty())
        return from;
    failure.assign(needle.size(), 0);
    for (std::size_t i = 1, k = 0; i < needle.size(); ++i) {
        while (k > 0 && needle[i] != needle[k])
            k = failure[k - 1];
        if (needle[i] == needle[k])
            ++k;
        failure[i] = k;
    }
    for (std::size_t i = from, k = 0; i < text.size(); ++i) {
        while (k > 0 && text[i] != needle[k])
            k = failure[k - 1];
        if (text[i] == needle[k] && ++k == needle.size())
            return i + 1 - needle.size();
    }
    return std::string_view::npos;
}

// "*" matches any run of octets; a final "$" anchors the end; otherwise the pattern matches a prefix.
// The pieces between stars are placed from the left, each at its first occurrence after the one before:
// a later place never lets more of the pattern match, so no choice is ever revisited, and the whole
// match costs time linear in path and pattern (a star-heavy rule cannot cost path times pattern).
bool PatternMatches(std::string_view pattern, std::string_view path, std::vector<std::size_t>& failure)
{
    const bool anchored = !pattern.empty() && pattern.back() == '$';
    if (anchored)
        pattern.remove_suffix(1);
    const std::size_t firstStar = pattern.find('*');
    if (firstStar == std::string_view::npos)
        return anchored ? path == pattern : path.starts_with(pattern);
    const std::string_view head = pattern.substr(0, firstStar);
    if (!path.starts_with(head))
        return false;
    std::size_t at = head.size();
    std::string_view rest = pattern.substr(firstStar + 1);
    // The pieces between two stars.
    for (std::size_t star = rest.find('*'); star != std::string_view::npos; star = rest.find('*')) {
        const std::size_t found = FindFrom(path, at, rest.substr(0, star), failure);
        if (found == std::string_view::npos)
            return false;
        at = found + star;
        rest.remove_prefix(star + 1);
    }
    // The piece after the last star: anywhere after the others, or, anchored, at the very end.
    if (anchored)
        return path.size() - at >= rest.size() && path.ends_with(rest);
    return FindFrom(path, at, rest, failure) != std::string_view::npos;
}

std::optional<double> ParseCrawlDelay(std::string_view value)
{
    double seconds = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    if (error != std::errc() || end == value.data() || !std::isfinite(seconds) || seconds < 0)
        return std::nullopt;
    return seconds;
}

struct Line {
    std::string_view key;
    std::string_view value;
};

// "key: value # comment"; nullopt for a line without a colon.
std::optional<Line> SplitLine(std::string_view line)
{
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
        line = line.substr(0, hash);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    return Line{Trim(line.substr(0, colon)), Trim(line.substr(colon + 1))};
}

}  // namespace

std::string NormalisePercentEncoding(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            const auto decoded = static_cast<unsigned char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            if (IsUnreserved(decoded))
                out += char(decoded);
            else
                AppendEscape(out, decoded);
            i += 2;
        } else if (byte <= 0x20 || byte >= 0x7F || byte == '%') {  // a "%" without its two digits is literal
            AppendEscape(out, byte);
        } else {
            out += char(byte);
        }
    }
    return out;
}

RobotsRules RobotsRules::DisallowAll()
{
    RobotsRules rules;
    rules.rules_.push_back(Rule{"/", false});
    return rules;
}

RobotsRules RobotsRules::Parse(std::string_view file, std::string_view productToken)
{
    if (file.size() > kMaxBytes) {
        file = file.substr(0, kMaxBytes);
        const std::size_t lastBreak = file.find_last_of("\r\n");
        file = file.substr(0, lastBreak == std::string_view::npos ? 0 : lastBreak);
    }
    if (file.starts_with("\xEF\xBB\xBF"))
        file.remove_prefix(3);

    RobotsRules own, any;
    bool ownFound = false, anyFound = false;
    // The group being read: which of the two it feeds, and whether its user-agent lines are done.
    bool feedsOwn = false, feedsAny = false, inRules = false;
    std::size_t start = 0;
    while (start <= file.size()) {
        std::size_t end = file.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = file.size();
        const std::optional<Line> line = SplitLine(file.substr(start, end - start));
        start = end + 1;
        if (!line)
            continue;
        if (EqualsNoCaseBytes(line->key, "user-agent")) {
            if (inRules) {
                feedsOwn = feedsAny = inRules = false;
            }
            std::string_view token = line->value;
            if (token == "*") {
                feedsAny = anyFound = true;
                continue;
            }
            token = token.substr(0, std::find_if_not(token.begin(), token.end(), IsTokenChar) - token.begin());
            if (!token.empty() && EqualsNoCaseBytes(token, productToken))
                feedsOwn = ownFound = true;
            continue;
        }
        const bool allow = EqualsNoCaseBytes(line->key, "allow");
        const bool disallow = EqualsNoCaseBytes(line->key, "disallow");
        const bool delay = EqualsNoCaseBytes(line->key, "crawl-delay");
        if (!allow && !disallow && !delay)
            continue;  // sitemap and unknown lines belong to no group
        inRules = true;
        for (RobotsRules* target : {feedsOwn ? &own : nullptr, feedsAny ? &any : nullptr}) {
            if (!target)
                continue;
            if (delay) {
                if (!target->crawlDelay_)
                    target->crawlDelay_ = ParseCrawlDelay(line->value);
            } else if (!line->value.empty()) {  // an empty rule matches nothing
                target->rules_.push_back(Rule{NormalisePercentEncoding(line->value), allow});
            }
        }
    }
    if (ownFound)
        return own;
    return anyFound ? any : AllowAll();
}

bool RobotsRules::Allowed(std::string_view pathAndQuery) const
{
    if (pathAndQuery == "/robots.txt")
        return true;
    const Rule* best = nullptr;
    std::vector<std::size_t> failure;
    for (const Rule& rule : rules_) {
        if (!PatternMatches(rule.pattern, pathAndQuery, failure))
            continue;
        // The longest pattern decides; on equal length Allow wins.
        if (!best || rule.pattern.size() > best->pattern.size() ||
            (rule.pattern.size() == best->pattern.size() && rule.allow))
            best = &rule;
    }
    return !best || best->allow;
}

std::string RobotsProductToken(std::u16string_view userAgentSetting)
{
    if (userAgentSetting.empty() || userAgentSetting == u"N" || userAgentSetting == u"M")
        return std::string(kOwnProductToken);
    if (userAgentSetting == u"GB" || userAgentSetting == u"GBM")
        return "Googlebot";
    const std::string text = ToUtf8(userAgentSetting);
    return text.substr(0, std::find_if_not(text.begin(), text.end(), IsTokenChar) - text.begin());
}

std::string RobotsPathOf(std::u16string_view uri)
{
    const std::string text = ToUtf8(uri);
    const std::size_t schemeEnd = text.find("://");
    const std::size_t authorityStart = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
    std::size_t pathStart = text.find_first_of("/?#", authorityStart);
    if (pathStart == std::string::npos)
        return "/";
    std::string_view rest = std::string_view(text).substr(pathStart);
    rest = rest.substr(0, rest.find('#'));
    std::string path = rest.starts_with('/') ? std::string() : std::string("/");
    path += rest;
    return NormalisePercentEncoding(path);
}

}  // namespace corvane
