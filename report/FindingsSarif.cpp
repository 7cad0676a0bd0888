/*
 * Writes a findings report as one SARIF 2.1.0 log with a single run. The driver lists the four
 * link-problem rules of kRules. Each link-problem finding then yields one result per referring
 * page, or one at its own address when nothing refers to it. The JSON is built by hand into one
 * string, and AppendJsonString escapes every value taken from the report. Each result decides its
 * leading comma by whether the results array has just been opened.
 */
#include "report/FindingsOutput.h"

#include "report/MachineText.h"
#include "report/SourceFiles.h"

#include <array>

namespace corvane {

namespace {

struct Rule {
    FindingKind kind;
    std::string_view name;
    std::string_view description;
    std::string_view level;
};
// The order of kRules is both the rule order of the driver and the ruleIndex of every result, so
// reordering it changes the two together.
constexpr std::array<Rule, 4> kRules = {{
    {FindingKind::Broken, "BrokenLink", "A link to a page that answers 404 Not Found.", "error"},
    {FindingKind::ClientError, "ClientError", "A link to a page that answers another client error (4xx).", "error"},
    {FindingKind::ServerError, "ServerError", "A link to a page that answers a server error (5xx).", "error"},
    {FindingKind::MissingAnchor, "MissingAnchor", "A link to a fragment that the target page does not define.",
     "warning"},
}};

// The kind must be one of the four in kRules, because the search stops only on a match; for
// MissingAnchor the index is 3.
std::size_t RuleIndex(FindingKind kind)
{
    std::size_t index = 0;
    while (kRules[index].kind != kind)
        ++index;
    return index;
}

// SARIF's own word for a finding that the previous crawl had and this one has not.
std::string_view SarifBaseline(Baseline baseline)
{
    return baseline == Baseline::Fixed ? "absent" : BaselineName(baseline);
}

void AppendResult(std::string& out, const Finding& finding, std::u16string_view location, const LinkSite& site,
                  bool diff)
{
    const std::size_t rule = RuleIndex(finding.kind);
    // The array was opened with "[" just before the first result, so only later results take a
    // comma.
    out += out.back() == '[' ? "\n        {" : ",\n        {";
    out += "\"ruleId\": ";
    AppendJsonString(out, FindingKindName(finding.kind));
    out += ", \"ruleIndex\": " + std::to_string(rule) + ", \"level\": \"";
    // A server that would not answer a robot says nothing about the link: a note, not an error.
    out += finding.unverified ? "note" : kRules[rule].level;
    out += "\",\n         \"message\": {\"text\": ";
    AppendJsonString(out, FailingLinkMessage(finding));
    out += "},\n         \"locations\": [{\"physicalLocation\": {\"artifactLocation\": {\"uri\": ";
    AppendJsonString(out, location);
    out += '}';
    // A line of 0 means the place is unknown, and the result then has no region at all.
    if (site.line > 0)
        out += ", \"region\": {\"startLine\": " + std::to_string(site.line) +
            ", \"startColumn\": " + std::to_string(site.column) + '}';
    out += "}}]";
    if (diff) {
        out += ", \"baselineState\": ";
        AppendJsonString(out, SarifBaseline(finding.baseline));
    }
    out += '}';
}

}  // namespace

std::string FindingsAsSarif(const FindingsReport& report)
{
    std::string out =
        "{\n  \"$schema\": "
        "\"https://docs.oasis-open.org/sarif/sarif/v2.1.0/errata01/os/schemas/sarif-schema-2.1.0.json\",\n"
        "  \"version\": \"2.1.0\",\n  \"runs\": [{\n    \"tool\": {\"driver\": {\"name\": \"Vardel Corvane\", "
        "\"rules\": [";
    for (std::size_t i = 0; i < kRules.size(); ++i) {
        out += i ? ",\n" : "\n";
        out += "      {\"id\": ";
        AppendJsonString(out, FindingKindName(kRules[i].kind));
        out += ", \"name\": ";
        AppendJsonString(out, kRules[i].name);
        out += ", \"shortDescription\": {\"text\": ";
        AppendJsonString(out, kRules[i].description);
        out += "}}";
    }
    out += "]}},\n    \"results\": [";
    const SourceFiles files(report.website, report.sourceRoot);
    for (const Finding& finding : report.findings) {
        if (!IsLinkProblem(finding.kind))
            continue;
        // A page that nothing links to (the start page) is its own location.
        if (finding.referrers.empty())
            AppendResult(out, finding, files.ReferenceOf(finding.uri), LinkSite{}, report.diff);
        // A finding with three referring pages yields three results, each at its referrer and with
        // that referrer's link site.
        for (std::size_t i = 0; i < finding.referrers.size(); ++i)
            AppendResult(out, finding, files.ReferenceOf(finding.referrers[i]), ReferrerSite(finding, i), report.diff);
    }
    // With no results the array closes right after "[" as "[]"; otherwise the closing bracket goes
    // on its own line.
    out += out.back() == '[' ? "]\n  }]\n}\n" : "\n    ]\n  }]\n}\n";
    return out;
}

}  // namespace corvane
