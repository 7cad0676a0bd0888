#include "report/FindingsOutput.h"

#include "report/MachineText.h"
#include "text/Utf16Text.h"

#include <algorithm>
#include <functional>

namespace corvane {

namespace {

// Rows per table: a comment or job summary stays short; the JSON and the report files hold everything.
constexpr std::size_t kTopRows = 20;
// The longest value of a cell, in UTF-16 code units; the rest is cut off with an ellipsis. A title of a
// megabyte would otherwise make a summary of megabytes.
constexpr std::size_t kMaxCellLength = 300;
// Whatever the crawl, the file stays below what a CI job summary takes (1 MiB); rows that would pass
// this are left out, and the file says how many.
constexpr std::size_t kMaxBytes = 1000 * 1000;

// At most kMaxCellLength code units of `text`, never ending inside a surrogate pair, with "…" when cut.
std::u16string Shortened(std::u16string_view text)
{
    if (text.size() <= kMaxCellLength)
        return std::u16string(text);
    std::size_t length = kMaxCellLength;
    if (text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF)
        --length;
    return std::u16string(text.substr(0, length)) + u"\u2026";
}

void Cell(std::string& out, std::u16string_view text)
{
    out += ' ';
    AppendMarkdownText(out, Shortened(text));
    out += " |";
}

// A URI as a code span, readable and never markup; a long one is cut like any value.
void UriCell(std::string& out, std::u16string_view uri, std::string_view after = {})
{
    out += ' ';
    AppendMarkdownUri(out, uri.size() > kMaxCellLength ? Shortened(uri) : std::u16string(uri));
    out += after;
    out += " |";
}

// The program's own names, which hold no markup.
void Cell(std::string& out, std::string_view name)
{
    out += ' ';
    out += name;
    out += " |";
}

std::string Count(std::size_t count)
{
    return std::to_string(count);
}

void LinkedFromCell(std::string& out, const Finding& finding)
{
    if (finding.referrers.empty()) {
        Cell(out, std::u16string_view());
        return;
    }
    // Where the first referring page writes the link, its text escaped like any page text.
    std::string after;
    if (const LinkSite& site = ReferrerSite(finding, 0); site.line > 0) {
        after = " line " + Count(site.line) + ", column " + Count(site.column);
        if (!site.text.empty()) {
            after += " \u201c";
            AppendMarkdownText(after, site.text);
            after += "\u201d";
        }
    }
    const std::size_t more = finding.referrers.size() - 1;
    if (more > 0)
        after += " \\(\\+" + Count(more) + "\\)";
    UriCell(out, finding.referrers.front(), after);
}

// Link problems first, each group in report order.
std::vector<const Finding*> Selected(const FindingsReport& report, const std::function<bool(const Finding&)>& take)
{
    std::vector<const Finding*> selected;
    for (const Finding& finding : report.findings) {
        if (take(finding))
            selected.push_back(&finding);
    }
    std::stable_partition(selected.begin(), selected.end(), [](const Finding* f) { return IsLinkProblem(f->kind); });
    return selected;
}

// Adds the rows that `row` writes, up to kTopRows and while the file stays below kMaxBytes, then says
// what was left out.
void Rows(std::string& out, std::size_t total, const std::function<void(std::string&, std::size_t)>& row)
{
    // Room kept for the lines that may follow: the other tables' headings and their own notes.
    constexpr std::size_t kReserve = 4096;
    std::size_t written = 0;
    std::string line;
    for (; written < total && written < kTopRows; ++written) {
        line.clear();
        row(line, written);
        if (out.size() + line.size() + kReserve > kMaxBytes)
            break;
        out += line;
    }
    if (written < std::min(total, kTopRows))
        out += "\n" + Count(std::min(total, kTopRows) - written) +
            " more rows were left out to keep this file under 1 MiB; the JSON output and the reports hold them.\n";
    if (total > kTopRows)
        out += "\nand " + Count(total - kTopRows) + " more.\n";
}

void FindingsTable(std::string& out, std::string_view heading, const std::vector<const Finding*>& findings)
{
    out += "\n### " + std::string(heading) + "\n\n";
    if (findings.empty()) {
        out += "None.\n";
        return;
    }
    out += "| Finding | Status | URI | Detail | Linked from |\n|---|---|---|---|---|\n";
    Rows(out, findings.size(), [&](std::string& line, std::size_t i) {
        const Finding& finding = *findings[i];
        line += '|';
        Cell(line, FindingKindName(finding.kind));
        Cell(line, StatusLine(finding.statusCode, finding.statusText) + (finding.unverified ? u" (unverified)" : u""));
        UriCell(line, finding.uri);
        // A redirect's detail is its target.
        if (finding.kind == FindingKind::Redirect && !finding.detail.empty())
            UriCell(line, finding.detail);
        else
            Cell(line, finding.detail);
        LinkedFromCell(line, finding);
        line += '\n';
    });
}

void ChangesTable(std::string& out, const std::vector<PageChange>& changes)
{
    out += "\n### Page changes\n\n";
    if (changes.empty()) {
        out += "None.\n";
        return;
    }
    out += "| Change | URI | Before | After |\n|---|---|---|---|\n";
    Rows(out, changes.size(), [&](std::string& line, std::size_t i) {
        line += '|';
        Cell(line, PageChangeName(changes[i].kind));
        UriCell(line, changes[i].uri);
        Cell(line, changes[i].before);
        Cell(line, changes[i].after);
        line += '\n';
    });
}

std::size_t CountKind(const FindingsReport& report, FindingKind kind)
{
    return static_cast<std::size_t>(
        std::count_if(report.findings.begin(), report.findings.end(),
                      [&](const Finding& f) { return f.kind == kind && f.baseline != Baseline::Fixed; }));
}

std::size_t CountBaseline(const FindingsReport& report, Baseline baseline, bool linkProblems)
{
    return static_cast<std::size_t>(
        std::count_if(report.findings.begin(), report.findings.end(), [&](const Finding& f) {
            return f.baseline == baseline && (!linkProblems || IsLinkProblem(f.kind));
        }));
}

}  // namespace

std::string FindingsAsMarkdown(const FindingsReport& report)
{
    const WebsiteSettings& website = report.website;
    std::string out = report.diff ? "## Vardel Corvane: changes on " : "## Vardel Corvane: ";
    AppendMarkdownText(out, Shortened(website.NAME.empty() ? website.URI : website.NAME));
    out += "\n\n";
    AppendMarkdownUri(out, Shortened(website.URI));
    const std::string crawled = IsoDateFromLast(website.LAST);
    if (!crawled.empty())
        out += ", crawled " + crawled;
    out += "\n\n**" + Count(report.internalPages.size()) + "** internal pages, **" +
        Count(static_cast<std::size_t>(report.statistics.external)) + "** external; ";
    const std::pair<FindingKind, std::string_view> counted[] = {
        {FindingKind::Broken, "broken links (404)"}, {FindingKind::MissingAnchor, "missing anchors"},
        {FindingKind::ClientError, "client errors"}, {FindingKind::ServerError, "server errors"},
        {FindingKind::Redirect, "redirects"},
    };
    for (const auto& [kind, label] : counted)
        out += "**" + Count(CountKind(report, kind)) + "** " + std::string(label) + ", ";
    out += "**" +
        Count(static_cast<std::size_t>(std::count_if(report.findings.begin(), report.findings.end(),
                                                     [](const Finding& f) {
                                                         return !IsLinkProblem(f.kind) &&
                                                             f.kind != FindingKind::Redirect &&
                                                             f.baseline != Baseline::Fixed;
                                                     }))) +
        "** page check findings.\n";
    if (!report.diff) {
        FindingsTable(out, "Top findings", Selected(report, [](const Finding&) { return true; }));
        return out;
    }
    out += "\nSince the previous crawl: **" + Count(CountBaseline(report, Baseline::New, false)) + "** new, **" +
        Count(CountBaseline(report, Baseline::Fixed, false)) + "** fixed, **" +
        Count(CountBaseline(report, Baseline::Unchanged, true)) + "** link problems still there, **" +
        Count(report.changes.size()) + "** page changes.\n";
    FindingsTable(out, "New findings", Selected(report, [](const Finding& f) { return f.baseline == Baseline::New; }));
    FindingsTable(out, "Fixed", Selected(report, [](const Finding& f) { return f.baseline == Baseline::Fixed; }));
    ChangesTable(out, report.changes);
    return out;
}

}  // namespace corvane
