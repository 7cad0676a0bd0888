/*
 * Writes a report as JUnit XML with one test suite and one test case per internal page.
 * FailuresByPage first groups every failing finding under the page it blames: the finding's own
 * URI for an internal status, and each referring page. A page that has entries gets a failure
 * element listing one line per entry. The map's keys view strings held in the report, so the
 * report must outlive it.
 */
#include "report/FindingsOutput.h"

#include "report/MachineText.h"
#include "text/Utf16Text.h"

#include <unordered_map>

namespace corvane {

namespace {

// A finding that fails a test case: a link problem that is not fixed and not merely unverified; in a
// diff, only a new one.
bool Fails(const Finding& finding, bool diff)
{
    if (!IsLinkProblem(finding.kind) || finding.unverified)
        return false;
    // In a diff only New findings fail. In a full crawl anything except Fixed fails.
    return diff ? finding.baseline == Baseline::New : finding.baseline != Baseline::Fixed;
}

// The failing findings of each internal page: its own error status, and the problems of its links.
// A failing finding on a page, with where the page writes its link when it is a referring page.
struct Failure {
    // Points into report.findings.
    const Finding* finding;
    // Where the blamed page writes the link, or kOwnStatus when the finding is the page's own
    // status.
    const LinkSite* site;
};

std::unordered_map<std::u16string_view, std::vector<Failure>> FailuresByPage(const FindingsReport& report)
{
    // Static, so pointers to it stay valid after return. Its line is 0, so FailureLine prints no
    // position.
    static const LinkSite kOwnStatus;
    std::unordered_map<std::u16string_view, std::vector<Failure>> failures;
    for (const Finding& finding : report.findings) {
        if (!Fails(finding, report.diff))
            continue;
        // A missing anchor is blamed only on its referrers, and an external URI gets no test case
        // of its own, so either is listed only under the pages that link to it.
        if (finding.kind != FindingKind::MissingAnchor && !finding.external)
            failures[finding.uri].push_back({&finding, &kOwnStatus});
        // A page that is both the finding's URI and one of its referrers gets two entries.
        for (std::size_t i = 0; i < finding.referrers.size(); ++i)
            failures[finding.referrers[i]].push_back({&finding, &ReferrerSite(finding, i)});
    }
    return failures;
}

std::u16string FailureLine(const Finding& finding, std::u16string_view page, const LinkSite& site)
{
    std::u16string line;
    if (finding.kind == FindingKind::MissingAnchor) {
        line = u"missing anchor " + finding.detail + u" on " + finding.uri;
    } else {
        line = StatusLine(finding.statusCode, finding.statusText) + u" ";
        // On the failing page itself, "this page" stands in for its own URI.
        line += finding.uri == page ? u"this page" : finding.uri;
    }
    // The position and link text appear only when the line is known.
    if (site.line > 0) {
        line += u" at line " + ToText(site.line) + u", column " + ToText(site.column);
        if (!site.text.empty())
            line += u" (link text \"" + site.text + u"\")";
    }
    return line + u"\n";
}

std::u16string HostOf(std::u16string_view uri)
{
    const std::size_t scheme = uri.find(u"://");
    if (scheme == std::u16string_view::npos)
        return u"localhost";
    const std::u16string_view rest = uri.substr(scheme + 3);
    const std::u16string_view host = rest.substr(0, rest.find_first_of(u"/?#"));
    return host.empty() ? u"localhost" : std::u16string(host);
}

void Attribute(std::string& out, std::string_view name, std::u16string_view value)
{
    out += ' ';
    out += name;
    out += "=\"";
    AppendXmlText(out, value);
    out += '"';
}

}  // namespace

std::string FindingsAsJunit(const FindingsReport& report)
{
    const auto failures = FailuresByPage(report);
    std::size_t failing = 0;
    // Counts internal pages with at least one failure. Failures keyed to pages outside
    // internalPages add nothing and get no test case.
    for (const CheckedPage& page : report.internalPages)
        failing += failures.count(page.uri);

    std::string timestamp = IsoDateFromLast(report.website.LAST);
    // JUnit expects a timestamp, so an unknown crawl date falls back to the epoch.
    if (timestamp.empty())
        timestamp = "1970-01-01T00:00:00";
    // The suite is named by NAME, then URI, then "website" when both are empty.
    const std::u16string suite = report.website.NAME.empty() ? report.website.URI : report.website.NAME;
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites>\n  <testsuite";
    Attribute(out, "package", u"corvane");
    Attribute(out, "id", u"0");
    Attribute(out, "name", suite.empty() ? u"website" : suite);
    Attribute(out, "timestamp", FromUtf8(timestamp));
    Attribute(out, "hostname", HostOf(report.website.URI));
    Attribute(out, "tests", ToText(static_cast<std::int64_t>(report.internalPages.size())));
    Attribute(out, "failures", ToText(static_cast<std::int64_t>(failing)));
    Attribute(out, "errors", u"0");
    Attribute(out, "time", u"0");
    out += ">\n    <properties>\n      <property";
    Attribute(out, "name", u"uri");
    Attribute(out, "value", report.website.URI);
    out += "/>\n    </properties>\n";
    for (const CheckedPage& page : report.internalPages) {
        out += "    <testcase";
        Attribute(out, "name", page.uri);
        // The class name tells a diff run from a full crawl.
        Attribute(out, "classname", report.diff ? u"corvane.new-problems" : u"corvane.internal-pages");
        Attribute(out, "time", u"0");
        const auto it = failures.find(page.uri);
        // A page with no failures becomes a self-closing, passing test case.
        if (it == failures.end()) {
            out += "/>\n";
            continue;
        }
        const std::vector<Failure>& found = it->second;
        std::u16string details;
        for (const Failure& failure : found)
            details += FailureLine(*failure.finding, page.uri, *failure.site);
        out += ">\n      <failure";
        // The type is the kind of the first failure only; the message gives the total, for example
        // "3 problems".
        Attribute(out, "type", FromUtf8(std::string(FindingKindName(found.front().finding->kind))));
        Attribute(out, "message",
                  ToText(static_cast<std::int64_t>(found.size())) + (found.size() == 1 ? u" problem" : u" problems"));
        out += '>';
        AppendXmlText(out, details);
        out += "</failure>\n    </testcase>\n";
    }
    out += "    <system-out/>\n    <system-err/>\n  </testsuite>\n</testsuites>\n";
    return out;
}

}  // namespace corvane
