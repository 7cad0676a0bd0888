// Feeds arbitrary texts to the HTML, metadata and style sheet extractors and to the space rules they
// share, and compares every result with the literal pass-by-pass rules of the tests: any difference in
// the working texts, the values and their order, where they are written and their link texts, the
// canonical link or the metadata aborts.
#include "FuzzInput.h"
#include "engine/Extractors.h"
#include "engine/MarkupText.h"
#include "tests/engine/LiteralExtractors.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace corvane {
namespace {

const std::atomic<bool> kNoAbort{false};

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

bool SameMetadata(const PageMetadata& a, const PageMetadata& b)
{
    return a.title == b.title && a.charset == b.charset && a.description == b.description && a.keywords == b.keywords &&
        a.robots == b.robots && a.metaRefresh == b.metaRefresh;
}

void CheckPage(std::u16string_view body)
{
    RecordingSink fastSink;
    std::u16string fastCanonical;
    PageMetadata fastMetadata;
    ExtractHtmlLinks(body, fastSink, fastCanonical, kNoAbort);
    ExtractMetadata(body, fastSink, fastMetadata, kNoAbort);

    RecordingSink literalSink;
    std::u16string literalCanonical;
    PageMetadata literalMetadata;
    literal::ExtractHtmlLinks(body, literalSink, literalCanonical, kNoAbort);
    literal::ExtractMetadata(body, literalSink, literalMetadata, kNoAbort);

    Require(SourcedCandidates(fastSink) == SourcedCandidates(literalSink));
    Require(fastCanonical == literalCanonical);
    Require(fastSink.base == literalSink.base);
    Require(SameMetadata(fastMetadata, literalMetadata));
}

void CheckStyleSheet(std::u16string_view body)
{
    RecordingSink fast;
    ExtractCssLinks(body, fast, kNoAbort);
    RecordingSink expected;
    literal::ExtractCssLinks(body, expected, kNoAbort);
    Require(SourcedCandidates(fast) == SourcedCandidates(expected));
}

// What a fetch runs in the body's own memory gives what the same scans give on a copy.
void CheckInPlace(std::u16string_view body)
{
    for (const SpaceRules rules : {SpaceRules::Html, SpaceRules::HtmlHead, SpaceRules::Css}) {
        std::u16string text(body);
        NormalizeSpacesInPlace(text, rules);
        Require(text == NormalizeSpaces(body, rules));
    }
    RecordingSink onCopy;
    std::u16string copyCanonical;
    ExtractHtmlLinks(body, onCopy, copyCanonical, kNoAbort);
    ExtractCssLinks(body, onCopy, kNoAbort);
    RecordingSink inPlace;
    std::u16string inPlaceCanonical;
    std::u16string page(body);
    ExtractHtmlLinksInPlace(page, inPlace, inPlaceCanonical, kNoAbort);
    std::u16string sheet(body);
    ExtractCssLinksInPlace(sheet, inPlace, kNoAbort);
    Require(onCopy.values == inPlace.values && onCopy.sources == inPlace.sources && copyCanonical == inPlaceCanonical);
}

void CheckExtractors(std::u16string_view body)
{
    Require(NormalizeSpaces(body, SpaceRules::Html) == literal::PrepareHtml(body));
    Require(NormalizeSpaces(body, SpaceRules::HtmlHead) == literal::PrepareHead(body));
    Require(NormalizeSpaces(body, SpaceRules::Css) == literal::PrepareCss(body));
    CheckPage(body);
    CheckStyleSheet(body);
    CheckInPlace(body);
}

}  // namespace
}  // namespace corvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    corvane::CheckExtractors(corvane::FuzzText(data, size));
    return 0;
}
