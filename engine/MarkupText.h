// Text steps that the link and metadata extractors share: the one-pass space normalisation of a
// page or style sheet, the rule that cuts an attribute value or url() target out of the text, and
// the url() reference scan. Pure functions; any thread.
#pragma once

#include "engine/Extractors.h"
#include "text/CharacterReferences.h"

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane {

enum class SpaceRules {
    Css,       // line breaks and tabs become spaces, runs of spaces are collapsed
    Html,      // as Css, with spaces next to "=" dropped before and after collapsing
    HtmlHead,  // as Html, then the space after a "<" dropped
};

// Spaces left of a run of `length` spaces after replacing every five spaces by one, then every
// four, every three and three times every two.
constexpr std::size_t CollapsedRunLength(std::size_t length)
{
    if (length < 2)
        return length;  // the usual single space between words
    length = length / 5 + length % 5;
    length = length / 4 + length % 4;
    length = length / 3 + length % 3;
    for (int pass = 0; pass < 3; ++pass)
        length = length / 2 + length % 2;
    return length;
}

// Spaces left of a run of `length` spaces once every rule of `rules` has been applied, given the
// characters before and after the run ('\0' at either end of the text). A run only ever shrinks
// and never merges with another, so each rule acts on it alone: " =" takes the last space before
// a "=", "= " the first space after one, "< " the first space after a "<".
constexpr std::size_t NormalizedRunLength(std::size_t length, char16_t before, char16_t after, SpaceRules rules)
{
    if (rules == SpaceRules::Css)
        return CollapsedRunLength(length);
    const std::size_t dropBefore = before == u'=' ? 1 : 0;
    const std::size_t dropAfter = after == u'=' ? 1 : 0;
    const auto drop = [](std::size_t n, std::size_t count) { return n > count ? n - count : 0; };
    length = CollapsedRunLength(drop(length, dropBefore + dropAfter));
    length = drop(length, dropBefore + dropAfter);
    if (rules == SpaceRules::HtmlHead && before == u'<')
        length = drop(length, 1);
    return length;
}

// Where the units of a normalised text stood in the body it was cut from, and where the body's lines
// begin, so that a value found in the working text is placed in the page as it was received. Filled by
// the normalisation; read on the same thread.
class SourceMap {
public:
    // For a text that starts `origin` units into `body`: the body before it counts for lines and columns.
    SourceMap(std::u16string_view body = {}, std::size_t origin = 0);
    // Offset, line and column in the body of the normalised unit at `at`, which is not a space.
    LinkSource Locate(std::size_t at) const;

    // For the normalisation, in the order of the text: offsets are of the normalised text's source.
    void LineStartsAt(std::size_t source) { lineStarts_.push_back(origin_ + source); }
    void PairAt(std::size_t source) { pairs_.push_back(origin_ + source); }
    void Shifted(std::size_t normalized, std::size_t source) { shifts_.emplace_back(normalized, source); }

private:
    std::size_t origin_;
    std::vector<std::size_t> lineStarts_;                      // body offsets of lines 2, 3, ...
    std::vector<std::size_t> pairs_;                           // body offsets of surrogate pairs
    std::vector<std::pair<std::size_t, std::size_t>> shifts_;  // normalised and source offset behind a shrunk run
};

// The text after all replacement passes of `rules`, computed in one pass: "\r\n", "\n" and "\t"
// become spaces (a lone "\r" stays) and each run of spaces shrinks to NormalizedRunLength. With `map`,
// notes where the units came from.
std::u16string NormalizeSpaces(std::u16string_view text, SpaceRules rules, SourceMap* map = nullptr);
// The same in the text's own memory (the result is never longer), for a text that is no longer needed as it was.
void NormalizeSpacesInPlace(std::u16string& text, SpaceRules rules, SourceMap* map = nullptr);

struct TextSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The value that starts at `from` and may run up to `limit`: white space and quotes before it are
// skipped, it stops at the first space or quote (or ")" when `parenEnds`), and white space at its
// end is dropped. Equal to turning quotes into spaces, appending spaces, trimming on the left,
// cutting at the first space and trimming on the right.
TextSpan CutValue(std::u16string_view text, std::size_t from, std::size_t limit, bool parenEnds);

// An attribute value or url() target: as CutValue, except that one written as "" or '' (after
// white space) is empty rather than the word behind it.
TextSpan TakeValue(std::u16string_view text, std::size_t from, std::size_t limit, bool parenEnds);

// The attribute value at `from` (after white space) if it is written in quotes: up to the same quote (or
// `limit` when there is none), white space at both ends dropped. Spaces and the other quote belong to
// the value. nullopt for an unquoted value.
std::optional<TextSpan> QuotedValue(std::u16string_view text, std::size_t from, std::size_t limit);

// TakeValue for the values of one scan, whose `from` never decreases: each unit of the text is looked at
// a bounded number of times over the whole scan, however many values share their end (nested url(
// references, tag starts without a ">" of their own).
class ValueReader {
public:
    ValueReader(std::u16string_view text, bool parenEnds) : text_(text), parenEnds_(parenEnds) {}
    TextSpan Take(std::size_t from, std::size_t limit);

private:
    bool EndsValue(char16_t c) const;

    std::u16string_view text_;
    bool parenEnds_;
    // No unit in [stopFrom_, stop_) ends a value; stop_ does, or is the text's end.
    std::size_t stopFrom_ = 0;
    std::size_t stop_ = std::u16string_view::npos;
    // The start of the white space that ends just before trimmedFor_.
    std::size_t trimmedFor_ = std::u16string_view::npos;
    std::size_t trimmed_ = 0;
};

// Whether the tag start at `start` names the element `name`, given in lower case ("<" and the name in
// any letter case, followed by white space, "/" or ">").
bool OpensElement(std::u16string_view text, std::size_t start, std::u16string_view name);

// Hands the target of every "url(" ... ")" of a normalised text to the sink, in text order, placed by `map`.
void EmitUrlReferences(std::u16string_view text, const SourceMap& map, RawLinkSink& sink,
                       const std::atomic<bool>& abort);

// Builds the text a reader sees of a link from its characters (references already decoded): white space
// collapsed to single spaces and trimmed, cut at kMaxLinkTextLength characters.
class LinkTextBuilder {
public:
    // Takes the next unit; false once the text is full and the rest would change nothing.
    bool Add(char16_t c)
    {
        if (c > u' ' && !space_ && characters_ < kMaxLinkTextLength && (c & 0xF800) != 0xD800) {
            text_ += c;
            ++characters_;
            return true;
        }
        return AddSpecial(c);
    }
    std::u16string Take() { return std::move(text_); }

private:
    bool AddSpecial(char16_t c);

    std::u16string text_;
    std::size_t characters_ = 0;
    bool space_ = false;
};

// The text a reader sees of a value (an alt attribute, an element's content with its tags already left
// out): character references decoded, then as LinkTextBuilder makes it.
std::u16string ReadableLinkText(std::u16string_view written, ReferenceContext context);

}  // namespace corvane
