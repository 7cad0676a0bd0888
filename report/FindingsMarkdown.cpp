#include "report/FindingsOutput.h"

#include "report/MachineText.h"
#include "text/Utf16Text.h"

#include <algorithm>
#include <functional>

namespace corvane {

namespace {

// Rows per table: a comment or job summary stays short; the JSON and the report files hold everything.
constexpr std::size_t kTopRows = 20;

void Cell(std::string& out, std::u16string_view text)
{
    out += ' ';
    AppendMarkdownText(out, text);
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

std::u16string LinkedFrom(const Finding& finding)
{
    if (finding.referrers.empty())
        return {};
    std::u16string text = finding.referrers.front();
    if (finding.referrers.size() > 1)
        text += u" (+" + ToText(static_cast<std::int64_t>(finding.referrers.size() - 1)) + u")";
    return text;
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

void MoreLine(std::string& out, std::size_t total)
{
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
    for (std::size_t i = 0; i < findings.size() && i < kTopRows; ++i) {
        const Finding& finding = *findings[i];
        out += '|';
        Cell(out, FindingKindName(finding.kind));
        Cell(out, StatusLine(finding.statusCode, finding.statusText) + (finding.unverified ? u" (unverified)" : u""));
        Cell(out, finding.uri);
        Cell(out, finding.detail);
        Cell(out, LinkedFrom(finding));
        out += '\n';
    }
    MoreLine(out, findings.size());
}

void ChangesTable(std::string& out, const std::vector<PageChange>& changes)
{
    out += "\n### Page changes\n\n";
    if (changes.empty()) {
        out += "None.\n";
        return;
    }
    out += "| Change | URI | Before | After |\n|---|---|---|---|\n";
    for (std::size_t i = 0; i < changes.size() && i < kTopRows; ++i) {
        out += '|';
        Cell(out, PageChangeName(changes[i].kind));
        Cell(out, changes[i].uri);
        Cell(out, changes[i].before);
        Cell(out, changes[i].after);
        out += '\n';
    }
    MoreLine(out, changes.size());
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
    AppendMarkdownText(out, website.NAME.empty() ? website.URI : website.NAME);
    out += "\n\n";
    AppendMarkdownText(out, website.URI);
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
