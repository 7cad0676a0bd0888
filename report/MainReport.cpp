/*
 * Fills the main report page from its template in three stages: the header placeholders, then
 * every section in the order of Sections(), then the content-type summaries. The header gets
 * language texts and escaped website values. Sections() is a table that decides, for each section,
 * which placeholders it fills and which PageCheck picks its pages. It also decides how a page
 * becomes a row and which text stands in when no page is listed. Every fill replaces a placeholder
 * in the page text, so the order of the fills matters.
 */
#include "report/MainReport.h"

#include "model/LinkVerdict.h"
#include "report/PageChecks.h"
#include "report/PageTemplates.h"
#include "report/ReportRows.h"
#include "report/ReportSummary.h"
#include "report/ReportTexts.h"
#include "store/LanguageTexts.h"
#include "text/Utf16Text.h"

#include <optional>
#include <vector>

namespace corvane {

namespace {

using namespace report_text;

// How a section turns the pages of its check into rows.
enum class RowKind {
    Status,         // status code and reason phrase
    Text,           // one text of the page
    Length,         // one text of the page with its length
    CharsetPair,    // charset and content type
    MissingAnchor,  // the fragment that the page lacks
    Unverified,     // status of an external page that would not answer a robot
};

// Pairs a template placeholder with the number of the language text that replaces it.
struct Label {
    std::u16string_view placeholder;
    int text;
};

// One entry of the Sections() table. Its check is set exactly when kind is neither MissingAnchor
// nor Unverified, and the last branch of SectionRows relies on that.
struct Section {
    std::vector<Label> labels;  // the title first, filled left to right before the rows
    std::u16string_view rowsPlaceholder;
    std::optional<PageCheck> check;  // none for the missing anchors
    RowKind kind;
    // These are member pointers, so one table entry can name which record text a row shows and
    // which settings limit follows the title.
    const std::u16string PageRecord::*field = nullptr;     // for Text and Length
    const std::int32_t WebsiteSettings::*limit = nullptr;  // shown behind the title as " [n]"
    int allRightText;
    // True only for the charset-conflicts section, the one section whose rows hold two texts.
    bool wideAllRight = false;
};

// Fill order of steps 14 to 29; the page shows the sections in another order.
const std::vector<Section>& Sections()
{
    // A function-local static, built on the first call and shared by every later report.
    static const std::vector<Section> sections = {
        {{{u"#BROKENLINKS#", kBrokenLinks}},
         u"#REPORTLIST404#",
         PageCheck::BrokenLinks,
         RowKind::Status,
         nullptr,
         nullptr,
         kNoBrokenLinks},
        {{{u"#REDIRECTS#", kRedirects}},
         u"#REPORTLIST3xx#",
         PageCheck::Redirects,
         RowKind::Status,
         nullptr,
         nullptr,
         kNoBrokenLinks},
        {{{u"#CLIENTERROR#", kClientError}},
         u"#REPORTLIST4xx#",
         PageCheck::ClientErrors,
         RowKind::Status,
         nullptr,
         nullptr,
         kNoClientErrors},
        {{{u"#SERVERERROR#", kServerError}},
         u"#REPORTLIST5xx#",
         PageCheck::ServerErrors,
         RowKind::Status,
         nullptr,
         nullptr,
         kNoServerErrors},
        {{{u"#METAREDIR#", 467}, {u"#METAREDIR2#", 468}},
         u"#REPORTMETAREDIR#",
         PageCheck::MetaRedirects,
         RowKind::Text,
         &PageRecord::metaRefresh,
         nullptr,
         469},
        {{{u"#MISSINGANCHORS#", kMissingAnchors}, {u"#MISSINGANCHORS2#", kMissingAnchor}},
         u"#REPORTANCHORS#",
         std::nullopt,
         RowKind::MissingAnchor,
         nullptr,
         nullptr,
         kNoMissingAnchors},
        {{{u"#DUPLICATETITLE#", 435}, {u"#DUPLICATETITLE2#", 436}},
         u"#REPORTDUPLICATETITLE#",
         PageCheck::DuplicateTitles,
         RowKind::Text,
         &PageRecord::title,
         nullptr,
         437},
        {{{u"#DUPLICATECONTENT#", 438}, {u"#DUPLICATECONTENT2#", 439}},
         u"#REPORTDUPLICATECONTENT#",
         PageCheck::DuplicateContent,
         RowKind::Text,
         &PageRecord::md5,
         nullptr,
         440},
        {{{u"#MISSINGTITLE#", 444}, {u"#MISSINGTITLE2#", 445}},
         u"#REPORTMISSINGTITLE#",
         PageCheck::MissingTitles,
         RowKind::Text,
         &PageRecord::md5,
         nullptr,
         446},
        {{{u"#DUPLICATEDESC#", 441}, {u"#DUPLICATEDESC2#", 442}},
         u"#REPORTDUPLICATEDESC#",
         PageCheck::DuplicateDescriptions,
         RowKind::Text,
         &PageRecord::description,
         nullptr,
         443},
        {{{u"#MISSINGDESC#", 447}, {u"#MISSINGDESC2#", 448}},
         u"#REPORTMISSINGDESC#",
         PageCheck::MissingDescriptions,
         RowKind::Text,
         &PageRecord::md5,
         nullptr,
         449},
        {{{u"#MISSINGCHARSET#", 454}, {u"#MISSINGCHARSET2#", 455}},
         u"#REPORTMISSINGCHARSET#",
         PageCheck::MissingCharsets,
         RowKind::Text,
         &PageRecord::md5,
         nullptr,
         456},
        {{{u"#CHARSETCONFLICTS#", 450}, {u"#CHARSETCONFLICTS2#", 451}, {u"#CHARSETCONFLICTS3#", 452}},
         u"#REPORTCHARSETCONFLICTS#",
         PageCheck::CharsetConflicts,
         RowKind::CharsetPair,
         nullptr,
         nullptr,
         453,
         true},
        {{{u"#LONGTITLE#", 457}, {u"#LONGTITLE2#", 458}},
         u"#REPORTLONGTITLE#",
         PageCheck::LongTitles,
         RowKind::Length,
         &PageRecord::title,
         &WebsiteSettings::MAXTITLE,
         459},
        {{{u"#LONGDESC#", 460}, {u"#LONGDESC2#", 461}},
         u"#REPORTLONGDESC#",
         PageCheck::LongDescriptions,
         RowKind::Length,
         &PageRecord::description,
         &WebsiteSettings::MAXDESC,
         462},
        {{{u"#LONGKEYWORDS#", 463}, {u"#LONGKEYWORDS2#", 464}},
         u"#REPORTLONGKEYWORDS#",
         PageCheck::LongKeywords,
         RowKind::Length,
         &PageRecord::keywords,
         &WebsiteSettings::MAXKEYWORDS,
         465},
        // Beyond the original checks: links that could not be verified, after every other section.
        {{{u"#UNVERIFIED#", 958}, {u"#UNVERIFIED2#", 959}},
         u"#REPORTUNVERIFIED#",
         std::nullopt,
         RowKind::Unverified,
         nullptr,
         nullptr,
         962},
    };
    return sections;
}

// Redirect rows take their colour from RedirectColour; rows of every other status check are red.
RowColour StatusColour(PageCheck check, const PageRecord& page)
{
    return check == PageCheck::Redirects ? RedirectColour(page) : RowColour::Red;
}

std::u16string SectionRows(const Section& section, PageTable& table, const WebsiteSettings& website)
{
    std::u16string rows;
    // Unverified links are picked by their verdict rather than by a PageCheck, and their rows are
    // shown uncoloured.
    if (section.kind == RowKind::Unverified) {
        for (const PageRecord& page : table) {
            if (VerdictOf(page) == LinkVerdict::Unverified)
                AppendStatusRow(rows, RowColour::Plain, page);
        }
    } else if (section.kind == RowKind::MissingAnchor) {
        // This call sorts each record's anchors in place before listing them. Each fragment is a
        // view into those sorted entries, so the table must not change while the rows are built.
        const std::vector<MissingAnchor> anchors = ListMissingAnchors(table);
        // The figure of 160 code units per row is only a reservation; longer or shorter rows still
        // work.
        rows.reserve(anchors.size() * 160);
        for (const MissingAnchor& anchor : anchors)
            AppendTextRow(rows, anchor.fragment, anchor.page->uri);
    } else {
        // Rows appear in the order that ListPages returns the pages.
        const std::vector<const PageRecord*> pages = ListPages(*section.check, table, website);
        rows.reserve(pages.size() * 160);
        for (const PageRecord* page : pages) {
            switch (section.kind) {
            case RowKind::Status: AppendStatusRow(rows, StatusColour(*section.check, *page), *page); break;
            case RowKind::Text: AppendTextRow(rows, page->*section.field, page->uri); break;
            case RowKind::Length: AppendLengthRow(rows, page->*section.field, page->uri); break;
            case RowKind::CharsetPair: AppendTwoTextRow(rows, page->charset, page->contentType, page->uri); break;
            // These kinds are handled by the two branches above; they are listed here so that the
            // switch names every kind.
            case RowKind::MissingAnchor:
            case RowKind::Unverified: break;
            }
        }
    }
    // A section with no listed page still shows one row, holding its all-right text.
    if (rows.empty())
        AppendAllRightRow(rows, LanguageText(section.allRightText), section.wideAllRight);
    return rows;
}

void FillSection(ReportPage& page, const Section& section, PageTable& table, const WebsiteSettings& website)
{
    for (std::size_t i = 0; i < section.labels.size(); ++i) {
        std::u16string text = LanguageText(section.labels[i].text);
        // Only the first label, the title, gets the limit: with MAXTITLE at 70, the long-titles
        // title ends in " [70]".
        if (i == 0 && section.limit)
            text += u" [" + ToText(website.*section.limit) + u"]";
        page.Fill(section.labels[i].placeholder, text);
    }
    // Built only now: a crawled text that looks like a later placeholder is filled by that later step.
    page.FillRows(section.rowsPlaceholder, SectionRows(section, table, website));
}

}  // namespace

// The table is taken non-const only because the missing-anchors section sorts each record's
// anchors in place.
ReportPage BuildMainReport(PageTable& table, const WebsiteSettings& website, std::u16string_view programFolder)
{
    ReportPage page(LoadPageTemplate(kMainReportTemplate, programFolder));
    page.Fill(u"#REPORT#", LanguageText(kReport));
    // Website values go through EscapeHtml, so a name containing "<" or "&" cannot open markup;
    // the start URI goes in through PageLink.
    page.Fill(u"#NAME#", EscapeHtml(website.NAME));
    page.Fill(u"#URI#", PageLink(website.URI));
    page.Fill(u"#DATE#", LanguageText(kDate));
    // LAST stands in a hand-editable project file.
    page.Fill(u"#DATE2#", EscapeHtml(website.LAST));
    page.Fill(u"#INTERNAL#", LanguageText(kInternal));
    page.Fill(u"#EXTERNAL#", LanguageText(kExternal));
    page.Fill(u"#RECHECK#", LanguageText(kRecheck));
    page.Fill(u"#DETAILS#", LanguageText(kDetails));
    page.Fill(u"#STATUSCODE#", LanguageText(kStatusCode));
    page.Fill(u"#URL#", LanguageText(kUrl));
    page.Fill(u"#OPENGRID#", LanguageText(kOpenGrid));
    page.Fill(u"#SITEMAP#", LanguageText(kSitemap));
    for (const Section& section : Sections())
        FillSection(page, section, table, website);
    page.Fill(u"#CONTENTTYPE#", LanguageText(kContentType));
    page.Fill(u"#TOTALSIZE#", LanguageText(kTotalSize));
    page.Fill(u"#NUMBEROFELEMENTS#", LanguageText(kNumberOfElements));
    // The same summary is built twice: with false for the internal placeholder and with true for
    // the external one.
    page.FillRows(u"#REPORTINTERNAL#", ContentTypeSummaryRows(table, false));
    page.FillRows(u"#REPORTEXTERNAL#", ContentTypeSummaryRows(table, true));
    return page;
}

}  // namespace corvane
