/*
 * Finds the url() references of a style sheet: the body's spaces are normalised under the CSS
 * rules while a SourceMap is filled, and the text and map go together to EmitUrlReferences, either
 * as a new string or in the body's own memory.
 */
#include "engine/Extractors.h"

#include "engine/MarkupText.h"

namespace corvane {

void ExtractCssLinks(std::u16string_view body, RawLinkSink& sink, const std::atomic<bool>& abort)
{
    // An abort set before the call skips the normalisation too, so a cancelled fetch does no work
    // here.
    if (abort.load(std::memory_order_relaxed))
        return;
    SourceMap map;
    const std::u16string text = NormalizeSpaces(body, SpaceRules::Css, &map);
    EmitUrlReferences(text, map, sink, abort);
}

void ExtractCssLinksInPlace(std::u16string& body, RawLinkSink& sink, const std::atomic<bool>& abort)
{
    if (abort.load(std::memory_order_relaxed))
        return;
    SourceMap map;
    NormalizeSpacesInPlace(body, SpaceRules::Css, &map);
    EmitUrlReferences(body, map, sink, abort);
}

}  // namespace corvane
