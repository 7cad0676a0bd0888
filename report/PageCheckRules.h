// Small rules that several page checks share: what counts as an HTML page and a page's cut URI.
// Pure functions on one record, safe on any thread.
#pragma once

#include "model/PageRecord.h"

#include <string_view>

namespace corvane {

inline bool IsHtmlPage(const PageRecord& page)
{
    return page.contentType.find(u"text/html") != std::u16string::npos;
}

// The uri up to (not including) its first "?", so that query-string variants of a page compare equal.
inline std::u16string_view CutUri(const PageRecord& page)
{
    return std::u16string_view(page.uri).substr(0, page.uri.find(u'?'));
}

}  // namespace corvane
