// A crawl-result record read the way the format describes it: one full scan of the line per tag.
// The reference the one-pass reader is tested against, and the baseline its benchmark compares with.
#pragma once

#include "model/PageRecord.h"
#include "text/CharacterReferences.h"
#include "text/TaggedValues.h"

#include <string_view>

namespace corvane::test {

inline PageRecord LiteralRecordFromLine(std::u16string_view line)
{
    PageRecord r;
    r.id = ReadInt(line, u"ID");
    r.external = ReadInt(line, u"ISE") != 0;
    r.checked = true;
    r.uri = ReadText(line, u"URI");
    r.statusCode = ReadInt(line, u"SIN");
    r.statusText = ReadText(line, u"STX");
    r.contentType = ReadText(line, u"CON");
    r.md5 = ReadText(line, u"MD5");
    r.size = ReadInt64(line, u"SIZ");
    r.errorCount = ReadInt(line, u"ERR");
    ReadIntList(line, u"LIN", r.linksIn);
    ReadIntList(line, u"LOU", r.linksOut);
    ReadTextList(line, u"ANC", r.anchors);
    r.title = DecodeCharacterReferences(ReadText(line, u"TIT"), ReferenceContext::Text);
    r.charset = ReadText(line, u"CHR");
    r.depth = ReadInt(line, u"DEP");
    r.description = DecodeCharacterReferences(ReadText(line, u"DSC"), ReferenceContext::Text);
    r.keywords = DecodeCharacterReferences(ReadText(line, u"KYW"), ReferenceContext::Text);
    r.metaRefresh = ReadText(line, u"MRD");
    r.robots = ReadText(line, u"ROB");
    r.canonical = ReadText(line, u"CAN");
    return r;
}

}  // namespace corvane::test
