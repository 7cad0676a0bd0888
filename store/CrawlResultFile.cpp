/*
 * Turns PageRecords into tagged lines and back, and writes and reads the crawl result file. Saving
 * builds each line in UTF-16 and converts it to UTF-16LE bytes. The bytes go to an
 * AtomicFileWriter in chunks of about a megabyte. Just before the commit, the old result is kept
 * as the previous one; after it, LAST is stamped and the project file is saved. Loading reads
 * lines with TextLineReader and parses each with one reused CrawlResultLineParser. Its
 * TaggedLineReader is built from LineTags, and values are fetched by the Field index.
 */
#include "store/CrawlResultFile.h"

#include "store/AtomicFile.h"
#include "store/PathText.h"
#include "store/ProjectFile.h"
#include "store/TextLineReader.h"
#include "store/Workspace.h"
#include "text/CharacterReferences.h"
#include "text/Utf16Text.h"

#include <bit>
#include <charconv>
#include <chrono>
#include <cstring>

namespace corvane {

namespace {

// 1,048,576 bytes. The buffer is handed to the writer once it reaches this size, so it never holds
// much more than one chunk plus one line.
constexpr std::size_t kWriteChunkBytes = 1 << 20;

void AppendOpenTag(std::u16string& out, std::u16string_view tag)
{
    out += u'<';
    out += tag;
    out += u'>';
}

void AppendCloseTag(std::u16string& out, std::u16string_view tag)
{
    out += u"</";
    out += tag;
    out += u'>';
}

void AppendDecimal(std::u16string& out, std::int64_t value)
{
    // Twenty-four chars hold any int64 in decimal, sign included; each ASCII digit is widened to
    // one code unit by the append.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

void AppendInt(std::u16string& out, std::u16string_view tag, std::int64_t value)
{
    AppendOpenTag(out, tag);
    AppendDecimal(out, value);
    AppendCloseTag(out, tag);
}

void AppendText(std::u16string& out, std::u16string_view tag, std::u16string_view text)
{
    AppendOpenTag(out, tag);
    const std::size_t start = out.size();
    out += text;
    // Only line feeds become spaces; a carriage return is kept, so "a\nb" is stored as "a b".
    for (std::size_t i = start; i < out.size(); ++i) {
        if (out[i] == u'\n')
            out[i] = u' ';
    }
    AppendCloseTag(out, tag);
}

// Titles, descriptions and keywords are held as the text a reader sees and stored as HTML text, as
// files written before they were decoded hold them: "&", "<" and ">" and line breaks as references,
// so that no value can close its tag or end its line, and loading decodes them in either file.
void AppendReadableText(std::u16string& out, std::u16string_view tag, std::u16string_view text)
{
    AppendOpenTag(out, tag);
    AppendEscaped(out, text,
                  {{u'&', u"&amp;"}, {u'<', u"&lt;"}, {u'>', u"&gt;"}, {u'\r', u"&#13;"}, {u'\n', u"&#10;"}});
    AppendCloseTag(out, tag);
}

// Decodes references in text context, so a stored "&amp;" becomes "&" again.
std::u16string ReadableText(std::u16string_view stored)
{
    return DecodeCharacterReferences(stored, ReferenceContext::Text);
}

// "ID" + index without building a text per entry.
std::u16string_view EntryTag(std::size_t index, char16_t (&buffer)[24])
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, index);
    buffer[0] = u'I';
    buffer[1] = u'D';
    std::size_t length = 2;
    for (const char* c = digits; c != result.ptr; ++c)
        buffer[length++] = static_cast<char16_t>(*c);
    return {buffer, length};
}

void AppendIntList(std::u16string& out, std::u16string_view listTag, const IdList& entries)
{
    char16_t tag[24];
    AppendOpenTag(out, listTag);
    AppendInt(out, u"NUM", static_cast<std::int32_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i)
        AppendInt(out, EntryTag(i, tag), static_cast<std::int32_t>(entries[i]));
    AppendCloseTag(out, listTag);
}

void AppendTextList(std::u16string& out, std::u16string_view listTag, const TextList& entries)
{
    char16_t tag[24];
    // Empty entries are skipped and the rest renumbered from ID0, so {"a", "", "b"} is written as
    // NUM 2, ID0 a, ID1 b.
    std::size_t written = 0;
    for (const std::u16string& entry : entries)
        written += entry.empty() ? 0 : 1;
    AppendOpenTag(out, listTag);
    AppendInt(out, u"NUM", static_cast<std::int32_t>(written));
    std::size_t k = 0;
    for (const std::u16string& entry : entries) {
        if (!entry.empty())
            AppendText(out, EntryTag(k++, tag), entry);
    }
    AppendCloseTag(out, listTag);
}

// Where each page of LIN writes its link, for a record that can fail: "LINE,COLUMN,TEXT" per entry.
void AppendSiteList(std::u16string& out, const LinkSites& sites)
{
    TextList entries;
    for (const LinkSite& site : sites.Entries()) {
        entries.emplace_back();
        AppendSiteText(entries.back(), site);
    }
    AppendTextList(out, u"LIS", entries);
}

void AppendLine(std::u16string& out, const PageRecord& record)
{
    AppendInt(out, u"ID", record.id);
    // The tag itself differs by value. The reader looks only for ISE, so an internal record's ISE
    // is missing on load and reads as 0.
    if (record.external)
        AppendInt(out, u"ISE", 1);
    else
        AppendInt(out, u"ISEXT", 0);
    AppendText(out, u"URI", record.uri);
    AppendInt(out, u"SIN", record.statusCode);
    AppendText(out, u"STX", record.statusText);
    AppendText(out, u"CON", record.contentType);
    AppendText(out, u"MD5", record.md5);
    AppendInt(out, u"SIZ", record.size);
    AppendInt(out, u"ERR", record.errorCount);
    AppendIntList(out, u"LIN", record.linksIn);
    AppendIntList(out, u"LOU", record.linksOut);
    AppendTextList(out, u"ANC", record.anchors);
    AppendReadableText(out, u"TIT", record.title);
    AppendText(out, u"CHR", record.charset);
    AppendInt(out, u"DEP", record.depth);
    AppendReadableText(out, u"DSC", record.description);
    AppendReadableText(out, u"KYW", record.keywords);
    AppendText(out, u"MRD", record.metaRefresh);
    AppendText(out, u"ROB", record.robots);
    AppendText(out, u"CAN", record.canonical);
    // Written only when there is something to say, so that a plain crawl's file stays as it was.
    if (record.notes != 0)
        AppendInt(out, u"NTS", record.notes);
    if (!record.referrerSites.empty())
        AppendSiteList(out, record.referrerSites);
}

void AppendAsUtf16Le(std::string& bytes, std::u16string_view text)
{
    const std::size_t start = bytes.size();
    bytes.resize(start + 2 * text.size());
    char* out = bytes.data() + start;
    // Both branches give the same bytes, low byte first; memcpy is used only where memory already
    // has that order.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, text.data(), 2 * text.size());
    } else {
        for (char16_t c : text) {
            *out++ = static_cast<char>(c & 0xFF);
            *out++ = static_cast<char>(c >> 8);
        }
    }
}

// Tags of a line as the readers take them: texts without regard to case, numbers letter for letter.
enum Field {
    // Each enumerator is the position of its tag in LineTags, so the two lists must keep the same
    // order.
    kId,
    kIse,
    kUri,
    kSin,
    kStx,
    kCon,
    kMd5,
    kSiz,
    kErr,
    kLin,
    kLou,
    kAnc,
    kTit,
    kChr,
    kDep,
    kDsc,
    kKyw,
    kMrd,
    kRob,
    kCan,
    kNts,
    kLis
};

const std::vector<LineTag>& LineTags()
{
    static const std::vector<LineTag> tags = {
        {u"ID", false}, {u"ISE", false}, {u"URI", true},  {u"SIN", false}, {u"STX", true}, {u"CON", true},
        {u"MD5", true}, {u"SIZ", false}, {u"ERR", false}, {u"LIN", true},  {u"LOU", true}, {u"ANC", true},
        {u"TIT", true}, {u"CHR", true},  {u"DEP", false}, {u"DSC", true},  {u"KYW", true}, {u"MRD", true},
        {u"ROB", true}, {u"CAN", true},  {u"NTS", false}, {u"LIS", true},
    };
    return tags;
}

std::u16string Widen(std::string_view ascii)
{
    // Meant for ASCII only: each byte becomes one code unit, which suffices for strftime's digits
    // and punctuation here.
    return std::u16string(ascii.begin(), ascii.end());
}

// The result file about to be replaced becomes the previous one: a second name for it (a copy where the
// file system has no hard links) moved over the old previous file, so that a failure leaves both intact.
void KeepAsPrevious(const std::filesystem::path& result, const std::filesystem::path& previous)
{
    std::error_code error;
    // A symlink in the result file's place is not kept: its copy would bring whatever file it points to
    // into the workspace, for `diff` to print.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(result, error)))
        return;
    std::filesystem::path kept = previous;
    kept += ".keep";
    // A leftover ".keep" would make create_hard_link fail, so it is removed first.
    std::filesystem::remove(kept, error);
    std::filesystem::create_hard_link(result, kept, error);
    // When no hard link can be made, a copy is tried; if that fails too, the previous file stays
    // untouched.
    if (error && !std::filesystem::copy_file(result, kept, error))
        return;
    // rename replaces the previous file in one step; when it fails, the ".keep" name is removed
    // again.
    std::filesystem::rename(kept, previous, error);
    if (error)
        std::filesystem::remove(kept, error);
}

bool LoadResultFile(const std::u16string& path, PageTable& table)
{
    // Cleared first, so a file that cannot be opened leaves the table empty.
    table.Clear();
    TextLineReader file;
    if (!file.Open(PathFromText(path)))
        return false;
    CrawlResultLineParser parser;
    std::u16string line;
    while (file.NextLine(line)) {
        if (!line.empty())
            table.InsertSorted(parser.Parse(line));
    }
    // Records read before a failure stay in the table.
    return !file.ReadFailed();
}

}  // namespace

std::u16string CrawlResultLine(const PageRecord& record)
{
    std::u16string line;
    AppendLine(line, record);
    return line;
}

CrawlResultLineParser::CrawlResultLineParser() : tags_(LineTags()) {}

std::unique_ptr<PageRecord> CrawlResultLineParser::Parse(std::u16string_view line)
{
    const TaggedLineReader& tags = tags_;
    tags_.Scan(line);
    auto record = std::make_unique<PageRecord>();
    record->id = ParseInt32(tags.Value(kId));
    record->external = ParseInt32(tags.Value(kIse)) != 0;
    // Set regardless of the file, since every stored record comes from a finished crawl.
    record->checked = true;
    record->inProgress = false;
    record->uri = tags.Value(kUri);
    record->statusCode = ParseInt32(tags.Value(kSin));
    record->statusText = tags.Value(kStx);
    record->contentType = tags.Value(kCon);
    record->md5 = tags.Value(kMd5);
    record->size = ParseInt64(tags.Value(kSiz));
    record->errorCount = ParseInt32(tags.Value(kErr));
    lists_.ReadIntList(tags.Value(kLin), record->linksIn);
    lists_.ReadIntList(tags.Value(kLou), record->linksOut);
    lists_.ReadTextList(tags.Value(kAnc), record->anchors);
    record->title = ReadableText(tags.Value(kTit));
    record->charset = tags.Value(kChr);
    record->depth = ParseInt32(tags.Value(kDep));
    record->description = ReadableText(tags.Value(kDsc));
    record->keywords = ReadableText(tags.Value(kKyw));
    record->metaRefresh = tags.Value(kMrd);
    record->robots = tags.Value(kRob);
    record->canonical = tags.Value(kCan);
    // Only the low eight bits survive: a stored 257 loads as 1.
    record->notes = static_cast<std::uint8_t>(ParseInt32(tags.Value(kNts)) & 0xFF);
    if (!tags.Value(kLis).empty()) {
        // sites_ is reused from line to line, and each entry is turned back into a LinkSite by
        // ParseSiteText.
        lists_.ReadTextList(tags.Value(kLis), sites_);
        for (const std::u16string& site : sites_)
            record->referrerSites.Add(ParseSiteText(site));
    }
    return record;
}

std::u16string FormatLastText(const std::tm& local, bool germanLanguage)
{
    char text[64];
    // Both formats yield nineteen characters; strftime returns 0 when the text does not fit,
    // giving an empty result.
    const std::size_t length =
        std::strftime(text, sizeof text, germanLanguage ? "%d.%m.%Y %H:%M:%S" : "%m/%d/%Y %H:%M:%S", &local);
    return Widen(std::string_view(text, length));
}

bool SaveCrawlResult(const PageTable& table, WebsiteSettings& settings, bool germanLanguage)
{
    if (table.empty() || settings.projectFilePath.empty())
        return false;
    const std::filesystem::path resultPath =
        PathFromText(WebsiteFilePath(settings.projectFilePath, WebsiteFile::CrawlResult));
    AtomicFileWriter writer(resultPath);
    if (!writer.Open())
        return false;
    // The byte-order mark alone; each record's bytes are appended after it.
    std::string bytes = EncodeUtf16LeWithBom({});
    std::u16string line;
    for (const PageRecord& record : table) {
        line.clear();
        AppendLine(line, record);
        line += u"\r\n";
        AppendAsUtf16Le(bytes, line);
        if (bytes.size() >= kWriteChunkBytes) {
            // Returning before Commit destroys the writer, which removes its temporary file; the
            // target and LAST stay unchanged.
            if (!writer.Append(bytes))
                return false;
            bytes.clear();
        }
    }
    if (!writer.Append(bytes))
        return false;
    // This runs while the current result still has its own name. If Commit then fails, the
    // previous file already holds the current result, and the result file itself is unchanged.
    KeepAsPrevious(resultPath,
                   PathFromText(WebsiteFilePath(settings.projectFilePath, WebsiteFile::PreviousCrawlResult)));
    if (!writer.Commit())
        return false;

    // LAST is set only after a successful commit.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    settings.LAST = FormatLastText(local, germanLanguage);
    // Settings changed on disk since the crawl loaded them stay; only a file never written gets them all.
    if (ProjectFileExists(settings))
        SaveLast(settings);
    else
        Save(settings);
    return true;
}

bool LoadCrawlResult(const WebsiteSettings& settings, PageTable& table)
{
    // Returns before touching the table, which therefore keeps its contents.
    if (settings.projectFilePath.empty())
        return false;
    return LoadResultFile(WebsiteFilePath(settings.projectFilePath, WebsiteFile::CrawlResult), table);
}

bool LoadPreviousCrawlResult(const WebsiteSettings& settings, PageTable& table)
{
    if (settings.projectFilePath.empty())
        return false;
    return LoadResultFile(WebsiteFilePath(settings.projectFilePath, WebsiteFile::PreviousCrawlResult), table);
}

}  // namespace corvane
