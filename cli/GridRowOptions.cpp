/*
 * Parses the command-line options that choose grid rows, and builds a grid model from a website's
 * stored crawl result with them. GridRowOptions::Take tries toggles, searches, a links view, a
 * sort and a verdict in turn, consuming one option per call. CommandLineGrid opens the workspace
 * and loads the settings and the crawl result. It then creates the model with texts that fall back
 * to English, applies filter, search, verdict and links view, adopts the built rows, and sorts
 * last. Every failure throws CommandError.
 */
#include "cli/GridRowOptions.h"

#include "cli/WorkspaceAccess.h"
#include "store/CrawlResultFile.h"
#include "text/Utf16Text.h"

#include <array>

namespace corvane::cli {

namespace {

struct ToggleFlag {
    std::string_view name;
    GridToggle toggle;
};
// Each entry gives two flags, --NAME to turn the toggle on and --no-NAME to turn it off.
constexpr std::array<ToggleFlag, kGridToggleCount> kToggleFlags{{
    {"internal", GridToggle::Internal},
    {"external", GridToggle::External},
    {"status-below-300", GridToggle::StatusBelow300},
    {"status-3xx", GridToggle::Status3xx},
    {"status-4xx", GridToggle::Status4xx},
    {"status-5xx", GridToggle::Status5xx},
    {"html-only", GridToggle::HtmlOnly},
}};

// Returns at the first match, so one call consumes one flag. A toggle given several times ends
// with the last value taken.
bool TakeToggle(Arguments& args, GridFilter& filter)
{
    for (const ToggleFlag& flag : kToggleFlags) {
        const std::string name(flag.name);
        if (args.TakeFlag("--" + name)) {
            filter.Set(flag.toggle, true);
            return true;
        }
        if (args.TakeFlag("--no-" + name)) {
            filter.Set(flag.toggle, false);
            return true;
        }
    }
    return false;
}

// A repeated search option replaces the earlier text.
bool TakeSearch(Arguments& args, GridSearchTexts& search)
{
    const std::array<std::pair<const char*, std::u16string*>, 4> fields{{
        {"--search-uri", &search.uri},
        {"--search-title", &search.title},
        {"--search-description", &search.description},
        {"--search-keywords", &search.keywords},
    }};
    for (const auto& [flag, text] : fields) {
        if (const std::optional<std::string> value = args.TakeOption(flag)) {
            *text = FromUtf8(*value);
            return true;
        }
    }
    return false;
}

// This order sets the names in the --verdict error message and the verdicts that get English
// fallback labels.
constexpr std::array<LinkVerdict, 5> kVerdictsByName{LinkVerdict::Ok, LinkVerdict::Redirect, LinkVerdict::Broken,
                                                     LinkVerdict::Unverified, LinkVerdict::Excluded};

LinkVerdict ParseVerdict(const std::string& value)
{
    for (const LinkVerdict verdict : kVerdictsByName) {
        if (value == VerdictName(verdict))
            return verdict;
    }
    throw CommandError{"option --verdict needs ok, redirect, broken, unverified or excluded, not '" + value + "'"};
}

GridSortState ParseSort(const std::string& value)
{
    // A value such as "NAME:desc" splits at the first colon. A bare "NAME" takes the whole string
    // as the name and defaults to "asc". "NAME:" leaves an empty direction and throws.
    const std::size_t colon = value.find(':');
    const std::string name = value.substr(0, colon);
    const std::string direction = colon == std::string::npos ? "asc" : value.substr(colon + 1);
    if (direction != "asc" && direction != "desc")
        throw CommandError{"--sort takes COLUMN, COLUMN:asc or COLUMN:desc, not '" + value + "'"};
    for (int i = 0; i < kGridColumnCount; ++i) {
        const GridColumn column = ColumnAt(i);
        // Only columns that have a sort key match, and the name is compared exactly, case
        // included.
        if (ColumnInfo(column).sortKey != SortKeyKind::None && ColumnInfo(column).name == name)
            return {column, direction == "asc" ? SortDirection::Ascending : SortDirection::Descending};
    }
    throw CommandError{"--sort: unknown column '" + name + "' (see 'corvane help')"};
}

void SetIfEmpty(std::u16string& text, std::u16string_view fallback)
{
    if (text.empty())
        text = fallback;
}

// The language texts, with English where no language file set them (the command line loads none).
GridTexts CommandLineGridTexts()
{
    // Each text the language left empty gets English. Headers fall back to the column's name, the
    // same name --sort accepts.
    GridTexts texts = GridTextsFromLanguage();
    for (int i = 0; i < kGridColumnCount; ++i)
        SetIfEmpty(texts.headers[static_cast<std::size_t>(i)], FromUtf8(ColumnInfo(ColumnAt(i)).name));
    SetIfEmpty(texts.internalPage, u"internal");
    SetIfEmpty(texts.externalPage, u"external");
    SetIfEmpty(texts.unknownValue, u"-");
    SetIfEmpty(texts.allPages, u"All pages of");
    SetIfEmpty(texts.filteredPages, u"Filtered pages of");
    SetIfEmpty(texts.countOf, u"of");
    SetIfEmpty(texts.onePage, u"page");
    SetIfEmpty(texts.pages, u"pages");
    SetIfEmpty(texts.linksInLabel, u"Links in:");
    SetIfEmpty(texts.linksOutLabel, u"Links out:");
    SetIfEmpty(texts.uriSearchLabel, u"URI:");
    SetIfEmpty(texts.titleSearchLabel, u"Title:");
    SetIfEmpty(texts.descriptionSearchLabel, u"Description:");
    SetIfEmpty(texts.keywordsSearchLabel, u"Keywords:");
    for (const LinkVerdict verdict : kVerdictsByName)
        SetIfEmpty(texts.verdicts[static_cast<std::size_t>(verdict)], FromUtf8(VerdictName(verdict)));
    SetIfEmpty(texts.recheckedNote, u"re-checked");
    return texts;
}

}  // namespace

// Toggles and searches are tried first. Repeated --sort or --verdict keep the last value, but a
// second links option of either direction throws.
bool GridRowOptions::Take(Arguments& args)
{
    if (TakeToggle(args, filter) || TakeSearch(args, filter.search))
        return true;
    for (const auto& [flag, direction] :
         {std::pair{"--links-in", LinksDirection::In}, std::pair{"--links-out", LinksDirection::Out}}) {
        if (const std::optional<std::string> uri = args.TakeOption(flag)) {
            if (links)
                throw CommandError{"give one --links-in or --links-out, not several"};
            // An empty URI is refused here rather than left for the row building.
            if (uri->empty())
                throw CommandError{std::string("option ") + flag + " needs a URI"};
            links = GridLinksView{direction, FromUtf8(*uri)};
            return true;
        }
    }
    if (const std::optional<std::string> value = args.TakeOption("--sort")) {
        sort = ParseSort(*value);
        return true;
    }
    if (const std::optional<std::string> value = args.TakeOption("--verdict")) {
        filter.verdict = ParseVerdict(*value);
        return true;
    }
    return false;
}

CommandLineGrid::CommandLineGrid(const CommandContext& context, const std::string& number,
                                 const GridRowOptions& options)
    : workspace_(OpenWorkspace(context))
{
    LoadWebsite(ListWebsites(workspace_), number, settings_);
    // A file that fails to load and a result with no pages give the same message.
    if (!LoadCrawlResult(settings_, table_) || table_.empty())
        throw CommandError{"website " + number + " has no crawl result yet; run 'corvane crawl " + number + "' first"};
    // The model is created only here, after table_ is filled, which is why it is held in an
    // optional.
    model_.emplace(CommandLineGridTexts(), settings_.NAME, settings_.SKIPEXTERNAL);
    // Every toggle is set from the options, so the model's own starting toggles never leak
    // through.
    for (int i = 0; i < kGridToggleCount; ++i) {
        const auto toggle = static_cast<GridToggle>(i);
        model_->SetToggle(toggle, options.filter.IsOn(toggle));
    }
    model_->SetSearchTexts(options.filter.search);
    model_->SetVerdictFilter(options.filter.verdict);
    model_->SetLinksView(options.links);
    // Rows are built once from the query that reflects all the settings above. When the row set
    // reports its view not found, the error names the links view's URI.
    GridRowSet rows = BuildGridRows(table_, model_->Query());
    if (!rows.viewFound)
        throw CommandError{"website " + number + " has no page " + ToUtf8(options.links->uri)};
    model_->Adopt(std::move(rows));
    // Sorting comes after Adopt because it orders the adopted rows.
    if (options.sort)
        model_->Sort(*options.sort);
}

}  // namespace corvane::cli
