// The table rows of the report files: each function appends one row in its fixed format to the
// growing text of a section. Texts from crawled pages and files are escaped for HTML here; labels
// from the language file are inserted as they are. Pure functions; run on the thread that owns the table.
#pragma once

#include "model/PageTable.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

enum class RowColour { Plain, Red, Green };

// `uri` as it may stand in an href attribute: control characters, space, '"', '<' and '>' are
// percent-escaped, so a URI that did not come through the crawl's canonical form (a mailto: link
// kept as written, a hand-edited crawl result file) cannot end the attribute. Canonical URIs come
// out unchanged.
void AppendHref(std::u16string& out, std::u16string_view uri);

// <a href="uri">escaped uri</a>, or the escaped uri alone when it points at the command host: a page
// never offers a click that would run a command from an address met on the web.
void AppendPageLink(std::u16string& out, std::u16string_view uri);
std::u16string PageLink(std::u16string_view uri);

// Redirect rows are green for a 301, the permanent redirect a site should use, and plain otherwise.
RowColour RedirectColour(const PageRecord& page);

// <tr><td class="red">404 (Not Found)</td><td><a href="uri">uri</a></td></tr>
void AppendStatusRow(std::u16string& rows, RowColour colour, const PageRecord& page);

// <tr><td class="red">text</td><td><a href="uri">uri</a></td></tr>
void AppendTextRow(std::u16string& rows, std::u16string_view text, std::u16string_view uri);

// <tr><td class="red">first</td><td class="red">second</td><td><a href="uri">uri</a></td></tr>
void AppendTwoTextRow(std::u16string& rows, std::u16string_view first, std::u16string_view second,
                      std::u16string_view uri);

// <tr><td><span class="red">[072]</span> text</td><td><a href="uri">uri</a></td></tr>
void AppendLengthRow(std::u16string& rows, std::u16string_view text, std::u16string_view uri);

// The one row of a section without findings: the ok icon and `label` (a language text). The wide
// form lets the icon span two columns of a three-column table.
void AppendAllRightRow(std::u16string& rows, std::u16string_view label, bool wide = false);

// Six cells: `firstCell` as given (an escaped content type or a label) and five grouped numbers.
void AppendSummaryRow(std::u16string& rows, std::u16string_view firstCell, const std::array<std::int64_t, 5>& numbers);

// The pages that link to a finding (icon "lnk.png") or that a redirect leads to ("red.png").
enum class LinkListKind { Referrers, Targets };

// Where a referring page writes a link, after its page link: " 12:5 “text”" (nothing where unknown).
void AppendSiteNote(std::u16string& rows, const LinkSite& site);

// The icon, the label and one link per page id, at most `maxLinks` of them followed by "+N" for the
// rest; nothing for an empty list. An id that no page has gives a link with an empty address. With
// `sites` (one per id where known), each referrer is followed by its site note.
void AppendLinkListRow(std::u16string& rows, const IdList& ids, LinkListKind kind, const PageTable& table,
                       std::int32_t maxLinks, const std::vector<LinkSite>& sites = {});

// <tr><td class="red">#fragment</td><td><a href="page">page</a><br>label <a href="referrer">referrer</a> site</td></tr>
void AppendAnchorRow(std::u16string& rows, std::u16string_view fragment, std::u16string_view pageUri,
                     std::u16string_view referrerUri, const LinkSite& site = {});

// Status, content type, size, depth and link of one page of a full list; an unknown status or size
// shows the mark for an unknown value.
void AppendFullRow(std::u16string& rows, const PageRecord& page);

}  // namespace corvane
