#include "report/FindingsOutput.h"

#include "report/SourceFiles.h"
#include "text/Utf16Text.h"

namespace corvane {

namespace {

// A workflow command's data and property values: "%", CR and LF would end or garble the command, and
// in a property ":" and "," would end the value.
std::string Escaped(std::u16string_view text, bool property)
{
    std::string out;
    for (const char c : ToUtf8(text)) {
        if (c == '%')
            out += "%25";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else if (property && c == ':')
            out += "%3A";
        else if (property && c == ',')
            out += "%2C";
        else
            out += c;
    }
    return out;
}

// A broken link or error status fails the job's annotations as an error; a missing anchor or a redirect
// still works for the reader, and an unverified link may well work in a browser.
std::string_view CommandOf(const Finding& finding)
{
    if (finding.unverified)
        return "notice";
    if (finding.kind == FindingKind::MissingAnchor || finding.kind == FindingKind::Redirect)
        return "warning";
    return "error";
}

std::u16string Title(const Finding& finding)
{
    if (finding.kind == FindingKind::MissingAnchor)
        return u"Missing anchor " + finding.detail;
    if (finding.kind == FindingKind::Redirect)
        return u"Redirect " + StatusLine(finding.statusCode, finding.statusText);
    return u"Failing link " + StatusLine(finding.statusCode, finding.statusText);
}

void AppendCommand(std::string& out, const Finding& finding, const std::u16string& file, const LinkSite& site)
{
    out += "::";
    out += CommandOf(finding);
    out += " file=" + Escaped(file, true);
    if (site.line > 0)
        out += ",line=" + std::to_string(site.line) + ",col=" + std::to_string(site.column);
    out += ",title=" + Escaped(Title(finding), true);
    std::u16string message = FailingLinkMessage(finding);
    if (finding.kind == FindingKind::Redirect && !finding.detail.empty())
        message += u" to " + finding.detail;
    if (!site.text.empty())
        message += u" (link text \"" + site.text + u"\")";
    out += "::" + Escaped(message, false) + '\n';
}

}  // namespace

std::string FindingsAsGithub(const FindingsReport& report)
{
    std::string out;
    const SourceFiles files(report.website, report.sourceRoot);
    for (const Finding& finding : report.findings) {
        if (!IsFailingLink(finding.kind) || finding.baseline == Baseline::Fixed)
            continue;
        // A page that nothing links to (the start page) is its own location.
        if (finding.referrers.empty())
            AppendCommand(out, finding, files.Of(finding.uri), LinkSite{});
        for (std::size_t i = 0; i < finding.referrers.size(); ++i)
            AppendCommand(out, finding, files.Of(finding.referrers[i]), ReferrerSite(finding, i));
    }
    return out;
}

}  // namespace corvane
