#include "engine/FetchWorker.h"

#include "engine/CharsetDecoder.h"
#include "engine/Extractors.h"
#include "engine/FetchSupport.h"
#include "engine/UriCanonical.h"
#include "engine/UrlRules.h"
#include "text/Utf16Text.h"

#include <algorithm>
#include <vector>

namespace corvane {

namespace {

// Hands every raw value an extractor finds to the link rules of the slot's page, resolved against the
// page's address or the web address its base element names.
class SlotLinkSink final : public RawLinkSink {
public:
    SlotLinkSink(WorkerSlot& slot, const WebsiteSettings& settings) : slot_(slot), settings_(settings) {}
    void Add(std::u16string_view raw, const LinkSource& source) override
    {
        AddRawLink(raw, base_.empty() ? std::u16string_view(slot_.uri) : std::u16string_view(base_), settings_,
                   slot_.links, LinkSite{source.line, source.column, std::u16string(source.text)});
    }
    void SetBase(std::u16string_view href) override
    {
        std::u16string base = ResolveOnSite(slot_.uri, href, settings_);
        if (StartsWithNoCase(base, u"http://") || StartsWithNoCase(base, u"https://") ||
            (IsFileUri(base) && IsFileUri(slot_.uri)))
            base_ = std::move(base);
    }

private:
    WorkerSlot& slot_;
    const WebsiteSettings& settings_;
    std::u16string base_;
};

// Head links that the metadata extraction finds before the page's links are read; handed on after them.
class HeldLinks final : public RawLinkSink {
public:
    void Add(std::u16string_view raw, const LinkSource& source) override
    {
        values_.push_back(
            {std::u16string(raw), source.offset, source.line, source.column, std::u16string(source.text)});
    }
    void HandOn(RawLinkSink& sink) const
    {
        for (const Held& held : values_)
            sink.Add(held.value, LinkSource{held.offset, held.line, held.column, held.text});
    }

private:
    struct Held {
        std::u16string value;
        std::size_t offset;
        std::uint32_t line;
        std::uint32_t column;
        std::u16string text;
    };
    std::vector<Held> values_;
};

bool Contains(const std::u16string& text, std::u16string_view part)
{
    return text.find(part) != std::u16string::npos;
}

bool Aborted(const WorkerSlot& slot)
{
    return slot.abort.load(std::memory_order_relaxed);
}

void FailAttempt(WorkerSlot& slot, FetchFailure failure)
{
    ++slot.errorCount;
    slot.failure = failure;
    slot.abort.store(true, std::memory_order_relaxed);
}

// What a polite crawl needs of an answer beyond its status.
void TakeManners(WorkerSlot& slot, const HttpResponse& response)
{
    slot.retryAfter = response.retryAfter.value_or(std::u16string());
    slot.challenge = response.challenge;
}

void TakeStatus(WorkerSlot& slot, const HttpResponse& response)
{
    slot.contentType = NormaliseContentType(response.contentType);
    slot.size = response.contentLength;
    slot.statusCode = response.statusCode;
    slot.statusText = response.statusText;
    TakeManners(slot, response);
}

// A target longer than any link the link rules keep is not taken: it would become a record (and a row of
// every report) as long as the server's header line. The redirect keeps its status and reason phrase.
void TakeRedirectTarget(WorkerSlot& slot, const HttpResponse& response)
{
    if (slot.statusCode < 300 || slot.statusCode > 399 || Aborted(slot) || !response.location ||
        response.location->empty() || response.location->size() > kMaxUriLength)
        return;
    // An absolute target is recorded in the canonical form a link gets (its host in IDNA form, or escaped
    // where it is no valid name), so it meets the link's record and can never spoof a host; one that
    // has no canonical form is not taken. A relative one names no host and stays as written.
    std::u16string target = Canonicalize(*response.location);
    if (target.empty() && response.location->find(u"://") == std::u16string::npos)
        target = *response.location;
    if (!target.empty())
        slot.links.Add(std::move(target));
}

void ReadPage(WorkerSlot& slot, HttpResponse& response, const WebsiteSettings& settings)
{
    std::u16string& body = response.body;
    slot.md5 = body.empty() ? std::u16string() : Md5Base64(body);
    slot.contentType = NormaliseContentType(response.contentType);
    slot.size = static_cast<std::int64_t>(body.size());
    slot.statusCode = response.statusCode;
    slot.statusText = response.statusText;
    TakeManners(slot, response);

    const bool html = Contains(slot.contentType, u"text/html");
    const bool css = Contains(slot.contentType, u"text/css");
    // The anchor check later needs only the id and name values of HTML and CSS bodies.
    if (html || css)
        slot.body = AnchorTargets::FromBody(body);
    // The head and the anchors are read first, so that the link scans, which need the whole body as a
    // working text, can make it in the body's own memory: a body is never held twice.
    SlotLinkSink sink(slot, settings);
    if (html && !Aborted(slot) && !body.empty()) {
        PageMetadata metadata;
        HeldLinks headLinks;
        ExtractMetadata(body, headLinks, metadata, slot.abort);
        if (css)
            ExtractHtmlLinks(body, sink, slot.canonical, slot.abort);  // the style sheet scan still needs the body
        else
            ExtractHtmlLinksInPlace(body, sink, slot.canonical, slot.abort);
        if (!Aborted(slot)) {
            headLinks.HandOn(sink);
            slot.title = std::move(metadata.title);
            slot.charset = std::move(metadata.charset);
            slot.description = std::move(metadata.description);
            slot.keywords = std::move(metadata.keywords);
            slot.robots = std::move(metadata.robots);
            slot.metaRefresh = std::move(metadata.metaRefresh);
        }
    }
    if (css && !Aborted(slot) && !body.empty())
        ExtractCssLinksInPlace(body, sink, slot.abort);
}

// A read of the website's folder, answered as a static web server would answer the same address.
void ReadFromFolder(WorkerSlot& slot, const SiteFolder& folder, const WebsiteSettings& settings, BodyBudget* budget)
{
    slot.requestsSent = 1;
    FolderAnswer answer = folder.Read(slot.uri, HttpClient::kMaxBodyBytes, budget, slot.abort);
    if (Aborted(slot))
        return;
    if (answer.statusCode == 0) {
        FailAttempt(slot, FetchFailure::None);
        slot.failureText = std::move(answer.statusText);
        // A file that cannot be read now will not be readable a moment later.
        slot.errorCount = std::max(slot.errorCount, settings.MAXRETRIES + 1);
        return;
    }
    HttpResponse response;
    response.statusCode = answer.statusCode;
    response.statusText = std::move(answer.statusText);
    response.contentType = std::move(answer.contentType);
    response.contentLength = answer.size;
    if (!answer.location.empty())
        response.location = std::move(answer.location);
    if (answer.statusCode != 200 ||
        !(Contains(*response.contentType, u"text/html") || Contains(*response.contentType, u"text/css"))) {
        TakeStatus(slot, response);
        TakeRedirectTarget(slot, response);
        return;
    }
    response.bodyTicket = std::move(answer.bodyTicket);
    response.body = DecodeBody(answer.bytes, *response.contentType);
    response.bodyTruncated = answer.truncated;
    std::string().swap(answer.bytes);
    ReadPage(slot, response, settings);
}

}  // namespace

int EffectiveTimeoutSeconds(std::int32_t timeoutSetting)
{
    return (timeoutSetting >= 1 && timeoutSetting <= 120) ? timeoutSetting : 5;
}

void RunFetch(WorkerSlot& slot, HttpClient& client, const WebsiteSettings& settings, const SiteFolder* folder,
              BodyBudget* budget)
{
    if (folder && folder->Serves(slot.uri)) {
        ReadFromFolder(slot, *folder, settings, budget);
        return;
    }
    if (IsFileUri(slot.uri)) {
        slot.statusCode = 404;
        slot.statusText = kOutsideSiteText;
        return;
    }
    client.Configure(EffectiveTimeoutSeconds(settings.TIMEOUT), UserAgentText(settings.USERAGENT));

    slot.requestsSent = 1;
    std::optional<HttpResponse> head = client.Head(slot.uri, slot.abort);
    if (!head) {
        FailAttempt(slot, client.LastFailure());
        return;
    }
    TakeStatus(slot, *head);
    if (!(Contains(slot.contentType, u"text/html") || Contains(slot.contentType, u"text/css")) || Aborted(slot))
        return;

    const bool redirect = slot.statusCode >= 300 && slot.statusCode <= 399;
    if (redirect || slot.external) {
        TakeRedirectTarget(slot, *head);
        return;
    }
    head.reset();
    slot.requestsSent = 2;
    std::optional<HttpResponse> get = client.Get(slot.uri, slot.abort);
    if (!get) {
        FailAttempt(slot, client.LastFailure());
        return;
    }
    if (get->statusCode != 200) {
        TakeStatus(slot, *get);
        TakeRedirectTarget(slot, *get);
        return;
    }
    ReadPage(slot, *get, settings);
}

void RunRecheck(WorkerSlot& slot, HttpClient& client, const WebsiteSettings& settings)
{
    client.Configure(EffectiveTimeoutSeconds(settings.TIMEOUT), std::u16string(kBrowserUserAgent));
    const std::optional<HttpResponse> get = client.Get(slot.uri, slot.abort);
    if (!get) {
        FailAttempt(slot, client.LastFailure());
        return;
    }
    TakeStatus(slot, *get);
}

}  // namespace corvane
