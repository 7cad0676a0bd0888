#include "engine/Extractors.h"

#include "engine/MarkupText.h"

namespace corvane {

void ExtractCssLinks(std::u16string_view body, RawLinkSink& sink, const std::atomic<bool>& abort)
{
    if (abort.load(std::memory_order_relaxed))
        return;
    EmitUrlReferences(NormalizeSpaces(body, SpaceRules::Css), sink, abort);
}

void ExtractCssLinksInPlace(std::u16string& body, RawLinkSink& sink, const std::atomic<bool>& abort)
{
    if (abort.load(std::memory_order_relaxed))
        return;
    NormalizeSpacesInPlace(body, SpaceRules::Css);
    EmitUrlReferences(body, sink, abort);
}

}  // namespace corvane
