/*
 * Writes a FindingsReport as indented JSON text by hand. JsonObject opens its brace when built and
 * closes it when destroyed, and it tracks whether it has written a key so it can place commas and
 * newlines. A nested object is built on the string that its parent's Key returns, using the
 * parent's Indent. It must be destroyed before the parent writes another key, which is why each
 * Write function scopes its object to the function. ObjectArray does the same for arrays of
 * objects, and FindingsAsJson puts the fields together in a fixed order.
 */
#include "report/FindingsOutput.h"

#include "report/MachineText.h"

#include <utility>

namespace corvane {

namespace {

// Holds a reference to the output, so it must not outlive that string. An object with no keys
// comes out as "{}" on one line, because first_ stays true and the destructor adds no newline.
class JsonObject {
public:
    explicit JsonObject(std::string& out, int indent) : out_(out), indent_(indent) { out_ += '{'; }
    ~JsonObject()
    {
        // Puts the closing brace on its own line, at this object's indent, after the last key.
        if (!first_)
            NewLine(indent_);
        out_ += '}';
    }
    // Returns the output so the caller appends the value straight after ": ". Each call must be
    // followed by exactly one value, or the text is not valid JSON.
    std::string& Key(std::string_view key)
    {
        out_ += first_ ? "" : ",";
        first_ = false;
        // Keys sit one level deeper than the object, at two spaces a level: a root key gets 2
        // spaces and a key of a nested object gets 4.
        NewLine(indent_ + 1);
        AppendJsonString(out_, key);
        out_ += ": ";
        return out_;
    }
    void Text(std::string_view key, std::u16string_view value) { AppendJsonString(Key(key), value); }
    void Number(std::string_view key, std::int64_t value) { Key(key) += std::to_string(value); }
    void Bool(std::string_view key, bool value) { Key(key) += value ? "true" : "false"; }
    void TextList(std::string_view key, const std::vector<std::u16string>& values)
    {
        std::string& out = Key(key);
        out += '[';
        for (std::size_t i = 0; i < values.size(); ++i) {
            out += i ? ", " : "";
            AppendJsonString(out, values[i]);
        }
        out += ']';
    }
    // The indent of this object's keys, which is also the indent a nested object takes when built
    // on Key's output.
    int Indent() const { return indent_ + 1; }

private:
    void NewLine(int indent)
    {
        out_ += '\n';
        out_.append(2 * static_cast<std::size_t>(indent), ' ');
    }
    std::string& out_;
    int indent_;
    bool first_ = true;
};

// Writes `items` as an array of objects, one a line, each filled by `fill`.
template <typename Item, typename Fill>
void ObjectArray(JsonObject& parent, std::string_view key, const std::vector<Item>& items, Fill fill)
{
    // The array opens on the key's line; each item starts on a new line.
    std::string& out = parent.Key(key);
    out += '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += i ? ",\n" : "\n";
        // Items sit one level deeper than the parent's keys. The item's JsonObject is given that
        // same level, so its closing brace lines up with its opening one.
        out.append(2 * static_cast<std::size_t>(parent.Indent() + 1), ' ');
        // Destroyed at the end of each iteration, so every item is closed before the next comma.
        JsonObject item(out, parent.Indent() + 1);
        fill(item, items[i]);
    }
    // An empty array stays "[]"; otherwise the bracket lines up with the key.
    if (!items.empty()) {
        out += '\n';
        out.append(2 * static_cast<std::size_t>(parent.Indent()), ' ');
    }
    out += ']';
}

void WriteWebsite(JsonObject& root, const WebsiteSettings& website)
{
    // Closes when the function returns, before root writes its next key.
    JsonObject object(root.Key("website"), root.Indent());
    object.Text("name", website.NAME);
    object.Text("uri", website.URI);
    const std::string crawled = IsoDateFromLast(website.LAST);
    // An empty date from IsoDateFromLast is written as JSON null rather than an empty string.
    if (crawled.empty())
        object.Key("crawled") += "null";
    else
        AppendJsonString(object.Key("crawled"), crawled);
}

void WriteSettings(JsonObject& root, const WebsiteSettings& website)
{
    JsonObject object(root.Key("settings"), root.Indent());
    object.Number("threads", website.THREADS);
    object.Number("timeout", website.TIMEOUT);
    object.Number("maxRetries", website.MAXRETRIES);
    object.Number("maxDepth", website.MAXDEPTH);
    // Inverts SKIPEXTERNAL so the field reads positively.
    object.Bool("checkExternal", !website.SKIPEXTERNAL);
    object.Bool("httpAndHttps", website.HTTPANDS);
    object.TextList("includes", website.INCLUDES);
    object.TextList("excludes", website.EXCLUDES);
    object.TextList("blacklist", website.BLACKLIST);
    object.TextList("homePageNames", website.HPNAMES);
    object.Number("maxTitle", website.MAXTITLE);
    object.Number("maxDescription", website.MAXDESC);
    object.Number("maxKeywords", website.MAXKEYWORDS);
    object.Text("userAgent", website.USERAGENT);
}

void WriteStatistics(JsonObject& root, const CrawlStatistics& s)
{
    JsonObject object(root.Key("statistics"), root.Indent());
    // Keys are written in the order of this table.
    const std::pair<std::string_view, std::int64_t> counts[] = {
        {"records", s.records},
        {"checked", s.checked},
        {"unchecked", s.unchecked},
        {"internal", s.internal},
        {"external", s.external},
        {"internalCheckedSize", s.internalCheckedSize},
        {"internalPageSize", s.internalPageSize},
        {"internalStatus2xx", s.internalStatus2xx},
        {"internalStatus3xx", s.internalStatus3xx},
        {"internalStatus4xx", s.internalStatus4xx},
        {"internalStatus5xx", s.internalStatus5xx},
        {"internalWithErrors", s.internalWithErrors},
        {"externalStatus2xx", s.externalStatus2xx},
        {"externalStatus3xx", s.externalStatus3xx},
        {"externalStatus4xx", s.externalStatus4xx},
        {"externalStatus5xx", s.externalStatus5xx},
        {"externalWithErrors", s.externalWithErrors},
    };
    for (const auto& [name, value] : counts)
        object.Number(name, value);
}

// Where a referring page writes a failing link: line and column are null where that is unknown (a
// redirect's Location, or a crawl result saved before they were kept).
void AppendSite(std::string& out, const LinkSite& site)
{
    // Zero means unknown and is written as null.
    const auto number = [&out](std::uint32_t value) {
        out += value == 0 ? std::string("null") : std::to_string(value);
    };
    out += ", \"line\": ";
    number(site.line);
    out += ", \"column\": ";
    // The column is null whenever the line is, even when a column value is stored.
    number(site.line == 0 ? 0 : site.column);
    out += ", \"text\": ";
    AppendJsonString(out, site.text);
}

}  // namespace

std::string FindingsAsJson(const FindingsReport& report)
{
    std::string out;
    {
        // The inner block makes root's destructor write the closing brace before the final
        // newline.
        JsonObject root(out, 0);
        root.Number("schemaVersion", kFindingsJsonSchemaVersion);
        AppendJsonString(root.Key("type"), std::string_view(report.diff ? "diff" : "crawl"));
        WriteWebsite(root, report.website);
        WriteSettings(root, report.website);
        WriteStatistics(root, report.statistics);
        ObjectArray(root, "findings", report.findings, [&](JsonObject& item, const Finding& finding) {
            AppendJsonString(item.Key("kind"), FindingKindName(finding.kind));
            item.Text("uri", finding.uri);
            item.Bool("external", finding.external);
            item.Bool("unverified", finding.unverified);
            item.Number("status", finding.statusCode);
            item.Text("statusText", finding.statusText);
            item.Text("detail", finding.detail);
            // Referrers stay on one line as small inline objects rather than going through
            // ObjectArray.
            std::string& referrers = item.Key("referrers");
            referrers += '[';
            for (std::size_t i = 0; i < finding.referrers.size(); ++i) {
                referrers += i ? ", {\"uri\": " : "{\"uri\": ";
                AppendJsonString(referrers, finding.referrers[i]);
                // referrerSites may be shorter than referrers; such entries carry only "uri".
                if (i < finding.referrerSites.size())
                    AppendSite(referrers, finding.referrerSites[i]);
                referrers += '}';
            }
            referrers += ']';
            // Crawl reports carry neither baseline nor changes; only diff reports do.
            if (report.diff)
                AppendJsonString(item.Key("baseline"), BaselineName(finding.baseline));
        });
        if (report.diff) {
            ObjectArray(root, "changes", report.changes, [](JsonObject& item, const PageChange& change) {
                AppendJsonString(item.Key("change"), PageChangeName(change.kind));
                item.Text("uri", change.uri);
                item.Text("before", change.before);
                item.Text("after", change.after);
            });
        }
    }
    out += '\n';
    return out;
}

}  // namespace corvane
