/*
 * Checks the URL rules in groups: resolving a reference against a base, the canonical form and its
 * length limit, and random property checks. Further groups cover turning raw link text into a
 * link, filling a link list, cutting off the fragment, deciding whether a link is external, and
 * the scheme gate. Most groups are value-parameterised suites whose rows give an input and the
 * exact text expected; an empty expected text means the input is rejected. The PrintTo overloads
 * let gtest name a failing row by its input, narrowed to ASCII by Narrow.
 */
#include "engine/UrlRules.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace corvane {
namespace {

// Copies each UTF-16 unit below 128 and writes "?" for any other, so failure output stays ASCII. A
// character outside the BMP gives two "?".
std::string Narrow(std::u16string_view text)
{
    std::string out;
    for (const char16_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

struct TextCase {
    std::u16string input;
    std::u16string expected;
};

// gtest finds this through argument-dependent lookup, so a failing row is named by its quoted
// input rather than its raw bytes.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << '"' << Narrow(c.input) << '"';
}

// ---- Reference resolution -------------------------------------------------------------------

class RfcResolution : public testing::TestWithParam<TextCase> {};

TEST_P(RfcResolution, AgainstTheRfcBase)
{
    // The base is the one used by the RFC 3986 examples, so each expected text is the RFC's answer
    // except where a comment notes otherwise.
    EXPECT_EQ(Resolve(u"http://a/b/c/d;p?q", GetParam().input), GetParam().expected);
}

// RFC 3986 5.4.1 and 5.4.2. The one difference: "//g" gets the path "/" of the canonical form.
INSTANTIATE_TEST_SUITE_P(
    Normal, RfcResolution,
    testing::Values(TextCase{u"g:h", u"g:h"}, TextCase{u"g", u"http://a/b/c/g"}, TextCase{u"./g", u"http://a/b/c/g"},
                    TextCase{u"g/", u"http://a/b/c/g/"}, TextCase{u"/g", u"http://a/g"}, TextCase{u"//g", u"http://g/"},
                    TextCase{u"?y", u"http://a/b/c/d;p?y"}, TextCase{u"g?y", u"http://a/b/c/g?y"},
                    TextCase{u"#s", u"http://a/b/c/d;p?q#s"}, TextCase{u"g#s", u"http://a/b/c/g#s"},
                    TextCase{u"g?y#s", u"http://a/b/c/g?y#s"}, TextCase{u";x", u"http://a/b/c/;x"},
                    TextCase{u"g;x", u"http://a/b/c/g;x"}, TextCase{u"g;x?y#s", u"http://a/b/c/g;x?y#s"},
                    TextCase{u"", u"http://a/b/c/d;p?q"}, TextCase{u".", u"http://a/b/c/"},
                    TextCase{u"./", u"http://a/b/c/"}, TextCase{u"..", u"http://a/b/"},
                    TextCase{u"../", u"http://a/b/"}, TextCase{u"../g", u"http://a/b/g"},
                    TextCase{u"../..", u"http://a/"}, TextCase{u"../../", u"http://a/"},
                    TextCase{u"../../g", u"http://a/g"}));

// Surplus ".." segments stop at the root, and dot segments inside a query or a fragment stay as
// written. "http:g" keeps its own scheme and is not read as relative to a base of the same scheme.
INSTANTIATE_TEST_SUITE_P(
    Abnormal, RfcResolution,
    testing::Values(TextCase{u"../../../g", u"http://a/g"}, TextCase{u"../../../../g", u"http://a/g"},
                    TextCase{u"/./g", u"http://a/g"}, TextCase{u"/../g", u"http://a/g"},
                    TextCase{u"g.", u"http://a/b/c/g."}, TextCase{u".g", u"http://a/b/c/.g"},
                    TextCase{u"g..", u"http://a/b/c/g.."}, TextCase{u"..g", u"http://a/b/c/..g"},
                    TextCase{u"./../g", u"http://a/b/g"}, TextCase{u"./g/.", u"http://a/b/c/g/"},
                    TextCase{u"g/./h", u"http://a/b/c/g/h"}, TextCase{u"g/../h", u"http://a/b/c/h"},
                    TextCase{u"g;x=1/./y", u"http://a/b/c/g;x=1/y"}, TextCase{u"g;x=1/../y", u"http://a/b/c/y"},
                    TextCase{u"g?y/./x", u"http://a/b/c/g?y/./x"}, TextCase{u"g?y/../x", u"http://a/b/c/g?y/../x"},
                    TextCase{u"g#s/./x", u"http://a/b/c/g#s/./x"}, TextCase{u"g#s/../x", u"http://a/b/c/g#s/../x"},
                    TextCase{u"http:g", u"http:g"}));

struct ResolveCase {
    std::u16string page;
    std::u16string link;
    std::u16string expected;
};

void PrintTo(const ResolveCase& c, std::ostream* os)
{
    *os << Narrow(c.page) << " + " << Narrow(c.link);
}

class PageResolution : public testing::TestWithParam<ResolveCase> {};

TEST_P(PageResolution, Resolves)
{
    // Resolution against real page addresses. Each result is canonical text, or empty when the
    // page cannot serve as a base.
    EXPECT_EQ(Resolve(GetParam().page, GetParam().link), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageResolution,
    testing::Values(ResolveCase{u"http://h/dir/sub/page.html", u"../a.html", u"http://h/dir/a.html"},
                    ResolveCase{u"http://h/dir/page.html", u"#top", u"http://h/dir/page.html#top"},
                    ResolveCase{u"http://h/dir/page.html?x=1#old", u"#top", u"http://h/dir/page.html?x=1#top"},
                    ResolveCase{u"http://h/dir/page.html?x=1", u"?y=2", u"http://h/dir/page.html?y=2"},
                    ResolveCase{u"https://h/dir/page.html", u"//cdn.example/lib.js", u"https://cdn.example/lib.js"},
                    ResolveCase{u"https://u:p@Host.Example:8443/a/b", u"/x/../y", u"https://u:p@Host.Example:8443/y"},
                    ResolveCase{u"http://h", u"page.html", u"http://h/page.html"},
                    ResolveCase{u"http://h", u"?q", u"http://h/?q"},
                    // Links with a scheme of their own are taken as they are, only canonicalised.
                    ResolveCase{u"http://h/a", u"javascript:void(0)", u"javascript:void(0)"},
                    ResolveCase{u"http://h/a", u"tel:+49 30 1234", u"tel:+49%2030%201234"},
                    ResolveCase{u"http://h/a", u"HTTPS://Other.Example/./x", u"https://Other.Example/x"},
                    ResolveCase{u"http://h/a", u"Mailto:x@y", u"mailto:x@y"},
                    // Backslashes count as slashes in web links, also where they would start an authority.
                    ResolveCase{u"http://h/dir/sub/page.html", u"..\\img\\a.gif", u"http://h/dir/img/a.gif"},
                    ResolveCase{u"http://h/dir/", u"\\\\other\\x?a\\b", u"http://other/x?a%5Cb"},
                    ResolveCase{u"  http://h/dir/  ", u"  a b.html  ", u"http://h/dir/a%20b.html"},
                    // A page without scheme cannot serve as base for a relative link.
                    ResolveCase{u"h/dir/page.html", u"a.html", u""}, ResolveCase{u"", u"a.html", u""},
                    ResolveCase{u"", u"http://h/x", u"http://h/x"},
                    ResolveCase{u"http://xn--bcher-kva.example/a/", u"//b\u00FCcher.example/b",
                                u"http://xn--bcher-kva.example/b"},
                    ResolveCase{u"http://b\u00FCcher.example/a/", u"c", u"http://xn--bcher-kva.example/a/c"}));

// ---- Canonical form -------------------------------------------------------------------------

class CanonicalForm : public testing::TestWithParam<TextCase> {};

TEST_P(CanonicalForm, Canonicalizes)
{
    EXPECT_EQ(Canonicalize(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Structure, CanonicalForm,
    testing::Values(
        // Only the scheme changes case; host letter case makes a different record.
        TextCase{u"HTTP://WWW.Example.COM/A/./b/../C", u"http://WWW.Example.COM/A/C"},
        TextCase{u"  http://h/x \r\n", u"http://h/x"}, TextCase{u"http://h", u"http://h/"},
        TextCase{u"http://h?x", u"http://h/?x"}, TextCase{u"http://h#f", u"http://h/#f"},
        TextCase{u"http://", u"http://"}, TextCase{u"http://h:8080", u"http://h:8080/"},
        TextCase{u"http://h/a/b/..", u"http://h/a/"}, TextCase{u"http://h/../../x", u"http://h/x"},
        TextCase{u"http://h/a//../b", u"http://h/a/b"}, TextCase{u"http://h/a/%2E%2E/b", u"http://h/a/%2E%2E/b"},
        TextCase{u"http://h/a?b/../c#d/../e", u"http://h/a?b/../c#d/../e"},
        TextCase{u"http://h/a?b?c#d#e", u"http://h/a?b?c#d#e"}, TextCase{u"http://h/a?", u"http://h/a?"},
        TextCase{u"file:///x/../y", u"file:///y"}, TextCase{u"ftp://h", u"ftp://h"},
        // Opaque paths keep their dots; a path that would read as an authority is guarded by "/.".
        TextCase{u"javascript:a/../b", u"javascript:a/../b"}, TextCase{u"http:g", u"http:g"},
        TextCase{u"http:/a/..//b", u"http:/.//b"}, TextCase{u"http:/.//b", u"http:/.//b"},
        TextCase{u"JavaScript:Go()", u"javascript:Go()"},
        // Backslashes: slashes before the query in web URIs, escaped everywhere else.
        TextCase{u"http:\\\\h\\a\\..\\b?c\\d#e\\f", u"http://h/b?c%5Cd#e%5Cf"}, TextCase{u"news:a\\b", u"news:a%5Cb"}));

// A backslash becomes "/" in the path but is escaped as "%5C" in the query. Malformed escapes such
// as "%zz" and a trailing "%" pass unchanged. A lone surrogate becomes U+FFFD, written as its
// three UTF-8 escapes.
INSTANTIATE_TEST_SUITE_P(
    Escaping, CanonicalForm,
    testing::Values(TextCase{u"http://h/ \"<>\\^`{|}", u"http://h/%20%22%3C%3E/%5E%60%7B%7C%7D"},
                    TextCase{u"http://h/?q= \"<>\\^`{|}", u"http://h/?q=%20%22%3C%3E%5C%5E%60%7B%7C%7D"},
                    TextCase{u"http://h/#\"x\"", u"http://h/#%22x%22"},
                    TextCase{u"http://h/a\tb\nc\x01\x7F", u"http://h/a%09b%0Ac%01%7F"},
                    TextCase{u"http://h/%41%zz%", u"http://h/%41%zz%"},
                    TextCase{u"http://h/[x]'@:;=+$,!*()~", u"http://h/[x]'@:;=+$,!*()~"},
                    TextCase{u"http://h/\u00FC\u00A0", u"http://h/%C3%BC%C2%A0"},
                    TextCase{u"http://h/\u20AC", u"http://h/%E2%82%AC"},
                    TextCase{u"http://h/\U0001F600", u"http://h/%F0%9F%98%80"},
                    TextCase{std::u16string(u"http://h/a") + char16_t(0xD800) + u"b", u"http://h/a%EF%BF%BDb"},
                    TextCase{std::u16string(u"http://h/") + char16_t(0xDC00), u"http://h/%EF%BF%BD"},
                    TextCase{u"mailto:a b@c", u"mailto:a%20b@c"}));

// Hosts beyond ASCII in the form DNS knows, whichever way they were written: one text per host.
INSTANTIATE_TEST_SUITE_P(InternationalHosts, CanonicalForm,
                         testing::Values(TextCase{u"http://b\u00FCcher.example/", u"http://xn--bcher-kva.example/"},
                                         TextCase{u"http://B%C3%BCcher.Example/a", u"http://xn--bcher-kva.example/a"},
                                         TextCase{u"http://xn--bcher-kva.example/", u"http://xn--bcher-kva.example/"},
                                         TextCase{u"HTTPS://M\u00FCller.example", u"https://xn--mller-kva.example/"},
                                         TextCase{u"https://u:p@b\u00FCcher.example:8443/\u00FC?\u00FC",
                                                  u"https://u:p@xn--bcher-kva.example:8443/%C3%BC?%C3%BC"},
                                         TextCase{u"http://b\u00FCcher\u3002example/",
                                                  u"http://xn--bcher-kva.example/"},
                                         // Non-transitional, as browsers: the sharp s stays a letter of its own.
                                         TextCase{u"http://stra\u00DFe.de/", u"http://xn--strae-oqa.de/"},
                                         // Nothing to convert or nothing valid: written as before.
                                         TextCase{u"http://Ex%41mple.COM/", u"http://Ex%41mple.COM/"},
                                         TextCase{u"http://a%FF.example/", u"http://a%FF.example/"},
                                         TextCase{u"http://[::1]:80/", u"http://[::1]:80/"},
                                         TextCase{u"ftp://b\u00FCcher.example/", u"ftp://b%C3%BCcher.example/"}));

// Rejected inputs: empty or blank text, a path or host with no scheme, a scheme that starts with a
// digit, an empty scheme, a space inside the scheme, and a network-path reference with no base.
INSTANTIATE_TEST_SUITE_P(Failures, CanonicalForm,
                         testing::Values(TextCase{u"", u""}, TextCase{u"   ", u""}, TextCase{u"/relative", u""},
                                         TextCase{u"example.com/x", u""}, TextCase{u"1http://x", u""},
                                         TextCase{u":x", u""}, TextCase{u"ht tp://x", u""},
                                         TextCase{u"//host/x", u""}));

TEST(CanonicalLength, LimitAppliesToTheCanonicalText)
{
    const std::u16string prefix = u"http://h/";
    // A text of exactly kMaxUriLength units that needs no change is kept; one unit more is
    // rejected.
    const std::u16string longest = prefix + std::u16string(kMaxUriLength - prefix.size(), u'a');
    EXPECT_EQ(Canonicalize(longest), longest);
    EXPECT_EQ(Canonicalize(longest + u"a"), u"");
    // Dot segments shrink an over-long input to a fitting result; escapes grow a short one past the limit.
    EXPECT_EQ(Canonicalize(prefix + std::u16string(3000, u'x') + u"/../y"), u"http://h/y");
    // Each of the 700 spaces becomes "%20", three units each, so the short input grows to over
    // 2100 units and is rejected. On the next line, a relative link of kMaxUriLength letters is
    // too long once the base is put in front of it.
    EXPECT_EQ(Canonicalize(prefix + std::u16string(700, u' ') + u"x"), u"");
    EXPECT_EQ(Resolve(u"http://h/", std::u16string(kMaxUriLength, u'a')), u"");
}

// Random texts built from pieces that stress the parser: the canonical form must be a fixed point,
// carry no character of the escaped set, and resolution must always end in canonical text.
TEST(CanonicalProperties, IdempotentAndFreeOfUnsafeCharacters)
{
    // The pieces are chosen to hit the parser's branches. They include dots and slashes, valid and
    // malformed escapes, characters of the escaped set, non-ASCII text and lone surrogates, scheme
    // heads in both letter cases, and the ":", "@", "[" and "]" that matter in an authority.
    const std::vector<std::u16string> pieces = {u"a",
                                                u"B",
                                                u"/",
                                                u"//",
                                                u".",
                                                u"..",
                                                u"./",
                                                u"../",
                                                u"?",
                                                u"#",
                                                u"%",
                                                u"%41",
                                                u"%2e",
                                                u" ",
                                                u"\t",
                                                u"\"",
                                                u"<",
                                                u">",
                                                u"\\",
                                                u"\\\\",
                                                u"^",
                                                u"`",
                                                u"{",
                                                u"|",
                                                u"}",
                                                u"\u00FC",
                                                u"\U0001F600",
                                                std::u16string(1, char16_t(0xD800)),
                                                std::u16string(1, char16_t(0xDFFF)),
                                                u"\x7F",
                                                u"\x01",
                                                u":",
                                                u"@",
                                                u"[",
                                                u"]",
                                                u"'",
                                                u"http:",
                                                u"HTTP://",
                                                u"https://",
                                                u"mailto:",
                                                u"x:",
                                                u"H",
                                                u";p=1",
                                                u"="};
    // The bases cover a deep path with parameters and a query, a bare host, a path with no
    // authority, an opaque mailto URI and a file URI. The rounds take them in turn.
    const std::vector<std::u16string> bases = {u"http://a/b/c/d;p?q", u"https://H/x", u"http://h",
                                               u"http:/p/q",          u"mailto:x@y",  u"file:///a/b/"};
    // Fixed seed, so the 20000 rounds are the same on every run and a failure can be replayed.
    std::mt19937 random(20240517);
    std::uniform_int_distribution<std::size_t> pieceCount(0, 14);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    // An empty result means the input was rejected and is skipped. Any other result must
    // canonicalise to itself, fit within kMaxUriLength and hold only printable ASCII outside the
    // escaped set.
    auto checkCanonical = [](const std::u16string& canonical, const std::u16string& source) {
        if (canonical.empty())
            return;
        EXPECT_EQ(Canonicalize(canonical), canonical) << Narrow(source);
        EXPECT_LE(canonical.size(), kMaxUriLength);
        const std::u16string_view unsafeAscii = u"\"<>\\^`{|}";
        for (const char16_t c : canonical) {
            // Controls, space, DEL and everything above ASCII count as unsafe, as do the nine
            // listed characters.
            const bool unsafe = c <= u' ' || c >= 0x7F || unsafeAscii.find(c) != std::u16string_view::npos;
            ASSERT_FALSE(unsafe) << Narrow(source) << " -> " << Narrow(canonical);
        }
    };
    std::size_t nonEmpty = 0;
    for (int round = 0; round < 20000; ++round) {
        std::u16string text;
        // Each round draws between 0 and 14 pieces, so the empty text is among the inputs.
        for (std::size_t n = pieceCount(random); n > 0; --n)
            text += pieces[pick(random)];
        const std::u16string canonical = Canonicalize(text);
        // Counts how many bare texts canonicalise at all, for the check after the loop.
        nonEmpty += !canonical.empty();
        checkCanonical(canonical, text);
        checkCanonical(Canonicalize(u"http://h/" + text), text);
        const std::u16string resolved = Resolve(bases[round % bases.size()], text);
        // Every base here has a scheme, and the test requires Resolve to give some result for any
        // random reference.
        EXPECT_FALSE(resolved.empty()) << Narrow(text);
        checkCanonical(resolved, text);
    }
    // The pieces make schemes often enough for the first check to mean something.
    EXPECT_GT(nonEmpty, 2000u);
}

// ---- Link rules ----------------------------------------------------------------------------

constexpr std::u16string_view kPage = u"http://www.example.com/dir/sub/page.html";

class LinkRules : public testing::TestWithParam<TextCase> {};

TEST_P(LinkRules, RawTextGivesLink)
{
    WebsiteSettings settings;
    // The start address is set, and LinkFromRawText gets kPage as the page that relative texts
    // resolve against.
    settings.URI = u"http://www.example.com/";
    EXPECT_EQ(LinkFromRawText(GetParam().input, kPage, settings), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkRules,
    testing::Values(TextCase{u"", u""}, TextCase{u" \t ", u""}, TextCase{u"   DATA:image/png;base64,AAAA", u""},
                    TextCase{u"data:", u""}, TextCase{u"Mailto:Someone", u"mailto:Someone"}, TextCase{u"mailto:", u""},
                    TextCase{u"  MAILTO:  ", u""}, TextCase{u"mailto:a b\"c", u"mailto:a b\"c"},
                    TextCase{u"FTP://files.example.com/a/../b c", u"ftp://files.example.com/a/../b c"},
                    TextCase{u"ftp://", u""}, TextCase{u"HTTPS://Example.com/a/../b c", u"https://Example.com/b%20c"},
                    TextCase{u" http://www.example.com ", u"http://www.example.com/"},
                    TextCase{u"#top", u"http://www.example.com/dir/sub/page.html#top"},
                    TextCase{u"../a.html", u"http://www.example.com/dir/a.html"},
                    TextCase{u"?page=2", u"http://www.example.com/dir/sub/page.html?page=2"},
                    TextCase{u"//cdn.example.net/x.js", u"http://cdn.example.net/x.js"},
                    TextCase{u"/\"quoted\"", u"http://www.example.com/%22quoted%22"},
                    TextCase{u"javascript:void(0)", u"javascript:void(0)"}, TextCase{u"tel:+4930", u"tel:+4930"},
                    // Not "http://": resolved as a link with its own scheme, which the scheme gate later drops.
                    TextCase{u"http:/x", u"http:/x"}));

TEST(LinkRulesBlacklist, ComparesTheRawTextCaseSensitively)
{
    WebsiteSettings settings;
    settings.BLACKLIST = {u"logout", u"example.com"};
    // Entries match as substrings of the raw text. "logout" misses "/Logout" but catches
    // "/logout?x=1", and "example.com" catches the mailto text.
    EXPECT_EQ(LinkFromRawText(u"/Logout", kPage, settings), u"http://www.example.com/Logout");
    EXPECT_EQ(LinkFromRawText(u"/logout?x=1", kPage, settings), u"");
    // The page's host is not part of a relative raw text, so it does not match before resolution.
    EXPECT_EQ(LinkFromRawText(u"/a", kPage, settings), u"http://www.example.com/a");
    EXPECT_EQ(LinkFromRawText(u"mailto:me@example.com", kPage, settings), u"");

    // An empty entry is a substring of every raw text, so it blocks each link whatever the other
    // entries are.
    settings.BLACKLIST = {u"zzz", u""};
    EXPECT_EQ(LinkFromRawText(u"/a", kPage, settings), u"");
    EXPECT_EQ(LinkFromRawText(u"http://other/", kPage, settings), u"");
}

TEST(AddRawLink, AppendsEachLinkOnceAndSkipsEmptyOnes)
{
    WebsiteSettings settings;
    LinkList links;
    for (std::u16string_view raw :
         {u"/a", u" http://www.example.com/a", u"../../a", u"", u"data:x", u"/a#f", u"mailto:x", u"Mailto:x", u"/A"})
        AddRawLink(raw, kPage, settings, links);
    const std::vector<std::u16string> expected = {u"http://www.example.com/a", u"http://www.example.com/a#f",
                                                  u"mailto:x", u"http://www.example.com/A"};
    EXPECT_EQ(links.Items(), expected);
}

// ---- Cutting --------------------------------------------------------------------------------

struct CutCase {
    std::u16string link;
    std::u16string uri;
    std::u16string fragment;
};

void PrintTo(const CutCase& c, std::ostream* os)
{
    *os << '"' << Narrow(c.link) << '"';
}

class Cutting : public testing::TestWithParam<CutCase> {};

TEST_P(Cutting, SplitsUriAndFragment)
{
    const CutLinkResult cut = CutLink(GetParam().link);
    EXPECT_EQ(cut.uri, GetParam().uri);
    EXPECT_EQ(cut.fragment, GetParam().fragment);
}

// Whitespace around the link is trimmed from both parts, and a "?" after the fragment sign belongs
// to the fragment.
INSTANTIATE_TEST_SUITE_P(
    Cases, Cutting,
    testing::Values(CutCase{u"http://h/p", u"http://h/p", u""}, CutCase{u" http://h/p#x ", u"http://h/p", u"#x"},
                    CutCase{u"http://h/p#", u"http://h/p", u""}, CutCase{u"http://h/p?", u"http://h/p", u""},
                    CutCase{u"http://h/p?#x", u"http://h/p", u"#x"}, CutCase{u"http://h/p??", u"http://h/p?", u""},
                    CutCase{u"http://h/p?a=1#b#c", u"http://h/p?a=1", u"#b#c"},
                    CutCase{u"http://h/p#?", u"http://h/p", u"#?"}, CutCase{u"#", u"", u""}, CutCase{u"", u"", u""}));

// ---- Classification -------------------------------------------------------------------------

struct ClassifyCase {
    std::u16string start;
    // Copied into HTTPANDS. With it set, the rows treat http and https addresses of the same host
    // as one site.
    bool httpAndS;
    // Substrings: a URI that holds one counts as inside, unless it also holds an EXCLUDES entry.
    std::vector<std::u16string> includes;
    std::vector<std::u16string> excludes;
    std::u16string uri;
    bool external;
};

void PrintTo(const ClassifyCase& c, std::ostream* os)
{
    *os << Narrow(c.start) << " | " << Narrow(c.uri);
}

class Classification : public testing::TestWithParam<ClassifyCase> {};

TEST_P(Classification, DecidesExternal)
{
    WebsiteSettings settings;
    settings.URI = GetParam().start;
    settings.HTTPANDS = GetParam().httpAndS;
    settings.INCLUDES = GetParam().includes;
    settings.EXCLUDES = GetParam().excludes;
    EXPECT_EQ(IsExternal(GetParam().uri, settings), GetParam().external);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Classification,
    testing::Values(
        ClassifyCase{u"https://h.example/", false, {}, {}, u"https://h.example/a", false},
        ClassifyCase{u"https://h.example/", false, {}, {}, u"https://H.example/a", true},
        ClassifyCase{u"https://h.example/", false, {}, {}, u"http://h.example/a", true},
        ClassifyCase{u"https://h.example/", true, {}, {}, u"http://h.example/a", false},
        ClassifyCase{u"http://h.example/", true, {}, {}, u"HTTPS://h.example/a", false},
        ClassifyCase{u"https://h.example/", true, {}, {}, u"http://other.example/", true},
        // "http://" goes first, then "https://": a text carrying both prefixes loses both.
        ClassifyCase{u"https://h.example/", true, {}, {}, u"http://https://h.example/", false},
        ClassifyCase{u"http://h.example/", true, {}, {}, u"https://http://h.example/", true},
        // A plain text prefix: sibling folders with the same start are inside, the root is not.
        ClassifyCase{u"http://h.example/shop", false, {}, {}, u"http://h.example/shopping/x", false},
        ClassifyCase{u"http://h.example/shop", false, {}, {}, u"http://h.example/", true},
        ClassifyCase{u"http://h.example", false, {}, {}, u"http://h.example.evil.org/", false},
        ClassifyCase{u"http://h.example/", false, {}, {}, u"mailto:a@h.example", true},
        ClassifyCase{u"http://h.example/", false, {u"mailto:"}, {}, u"MAILTO:a@h.example", true},
        ClassifyCase{u"ftp://h.example/", false, {}, {}, u"FTP://h.example/x", true},
        ClassifyCase{u"http://h.example/", false, {u"http://cdn.example/"}, {}, u"http://cdn.example/a", false},
        ClassifyCase{
            u"http://h.example/", false, {u"cdn"}, {u"cdn.example/private"}, u"http://cdn.example/private/a", true},
        // EXCLUDES tests the URI itself, not the copy without scheme.
        ClassifyCase{u"http://h.example/", true, {}, {u"http://h.example/tmp"}, u"https://h.example/tmp/a", false},
        ClassifyCase{u"http://h.example/", false, {}, {u"/tmp"}, u"http://h.example/tmp/a", true},
        ClassifyCase{u"http://h.example/", false, {}, {u"/TMP"}, u"http://h.example/tmp/a", false},
        // An empty entry is a substring of everything.
        ClassifyCase{u"http://h.example/", false, {}, {u""}, u"http://h.example/a", true},
        ClassifyCase{u"http://h.example/", false, {u""}, {}, u"http://other/a", false},
        ClassifyCase{u"http://h.example/", false, {u""}, {}, u"ftp://other/a", true},
        ClassifyCase{u"", false, {}, {}, u"http://anything/", false}));

// ---- Scheme gate ----------------------------------------------------------------------------

TEST(SchemeGate, LetsOnlyWebMailAndFtpThrough)
{
    // Passing: an http, https or ftp scheme in any letter case followed by "//", even with nothing
    // after it, or "mailto:" with or without text. Failing: any other scheme, a missing "//",
    // "mailto" without a colon, a leading space, and empty text.
    for (std::u16string_view uri : {u"http://h/", u"HTTPS://h/", u"mailto:x", u"MailTo:", u"ftp://h", u"https://"})
        EXPECT_TRUE(PassesSchemeGate(uri)) << Narrow(uri);
    for (std::u16string_view uri : {u"javascript:void(0)", u"tel:+49", u"file:///x", u"http:/x", u"http:g", u"",
                                    u" http://h/", u"ftp:/h", u"mailto"})
        EXPECT_FALSE(PassesSchemeGate(uri)) << Narrow(uri);
}

}  // namespace
}  // namespace corvane
