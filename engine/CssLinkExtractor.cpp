#include "engine/Extractors.h"

#include "engine/MarkupText.h"

namespace corvane {

void ExtractCssLinks(std::u16string_view body, RawLinkSink& sink, const std::atomic<bool>& abort)
{
    if (abort.load(std::memory_order_relaxed))
        return;
    EmitUrlReferences(NormalizeSpaces(body, SpaceRules::Css), sink, abort);
}

}  // namespace corvane
