// Feeds arbitrary texts to the tagged value readers. Checks that nothing crashes, that the one-pass
// line and list readers give exactly the answers of the readers that scan once per tag, and that a
// crawl result line parsed in one pass equals the record read tag by tag.
#include "FuzzInput.h"
#include "store/CrawlResultFile.h"
#include "store/TaggedLineReader.h"
#include "text/CharacterReferences.h"
#include "text/TaggedValues.h"
#include "text/Utf16Text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace corvane {
namespace {

// Cross-checks the one-pass tagged readers against readers that scan the line once per tag. A
// static TaggedLineReader, built once from kTags, scans each line, and each tag's value is
// compared with a per-tag reader: for exact-case tags, a plain text find; for case-ignoring tags,
// ReadTextView plus the text and number list readers. The crawl result parser is then checked
// field by field against ReadInt, ReadText and the list readers on the same line.
void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// "ID" appears both exactly and, as "id", ignoring case, and "A" opens like "ANC", so the one-pass
// reader must keep tags with overlapping names apart.
const std::vector<LineTag> kTags = {
    {u"ID", false}, {u"ISE", false}, {u"URI", true},  {u"SIZ", false}, {u"LIN", true},
    {u"ANC", true}, {u"TIT", true},  {u"NUM", false}, {u"id", true},   {u"A", true},
};

// Takes the first "<tag>" and the first "</tag>" after it, then trims what lies between, so "<ID>
// 7 </ID>" gives "7". A missing open or close tag gives an empty view.
std::u16string_view ExactValue(std::u16string_view text, std::u16string_view tag)
{
    const std::u16string open = u"<" + std::u16string(tag) + u">";
    const std::u16string close = u"</" + std::u16string(tag) + u">";
    const std::size_t start = text.find(open);
    if (start == std::u16string_view::npos)
        return {};
    const std::size_t end = text.find(close, start);
    return end == std::u16string_view::npos ? std::u16string_view{}
                                            : TrimView(text.substr(start + open.size(), end - start - open.size()));
}

void CheckLineReader(std::u16string_view line)
{
    // Both readers persist across inputs, so any value left over from an earlier line shows up as
    // a mismatch.
    static TaggedLineReader reader(kTags);
    static TaggedListReader lists;
    reader.Scan(line);
    for (std::size_t i = 0; i < kTags.size(); ++i) {
        const LineTag& tag = kTags[i];
        if (!tag.ignoreCase) {
            Require(reader.Value(i) == ExactValue(line, tag.name));
            Require(ParseInt64(reader.Value(i)) == ReadInt64(line, tag.name));
            continue;
        }
        Require(reader.Value(i) == ReadTextView(line, tag.name));
        std::vector<std::u16string> texts, expectedTexts;
        // The returned result and the filled list must both match the per-tag reader.
        Require(lists.ReadTextList(reader.Value(i), texts) == ReadTextList(line, tag.name, expectedTexts));
        Require(texts == expectedTexts);
        std::vector<std::uint32_t> ids, expectedIds;
        Require(lists.ReadIntList(reader.Value(i), ids) == ReadIntList(line, tag.name, expectedIds));
        Require(ids == expectedIds);
    }
}

void CheckRecordParser(std::u16string_view line)
{
    static CrawlResultLineParser parser;
    // The result is dereferenced unchecked, so every input, even an empty one, must yield a
    // record.
    const auto record = parser.Parse(line);
    Require(record->id == ReadInt(line, u"ID"));
    Require(record->external == (ReadInt(line, u"ISE") != 0));
    Require(record->uri == ReadText(line, u"URI"));
    Require(record->statusCode == ReadInt(line, u"SIN"));
    Require(record->size == ReadInt64(line, u"SIZ"));
    // Titles are stored as HTML text and decoded on reading.
    Require(record->title == DecodeCharacterReferences(ReadText(line, u"TIT"), ReferenceContext::Text));
    Require(record->canonical == ReadText(line, u"CAN"));
    IdList ids;
    ReadIntList(line, u"LOU", ids);
    Require(record->linksOut == ids);
    TextList anchors;
    ReadTextList(line, u"ANC", anchors);
    Require(record->anchors == anchors);
    // Parsing always marks a record checked and not in progress, whatever the line holds.
    Require(record->checked && !record->inProgress);
}

}  // namespace
}  // namespace corvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::u16string text = corvane::FuzzText(data, size);
    corvane::CheckLineReader(text);
    corvane::CheckRecordParser(text);
    return 0;
}
