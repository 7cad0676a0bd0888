// Small page tables for the page-check tests, written as the fields the checks read.
#pragma once

#include "model/PageTable.h"
#include "text/Utf16Text.h"

#include <memory>
#include <string>
#include <vector>

namespace corvane {

// Every member has an initializer, so that cases may name only the fields they set.
struct PageSpec {
    std::u16string uri{};
    std::u16string md5{};
    std::u16string title{};
    std::u16string description{};
    std::u16string canonical{};
    std::u16string contentType = u"text/html";
    std::int32_t statusCode = 200;
    std::u16string charset{};
    std::u16string keywords{};
    std::u16string metaRefresh{};
    std::u16string statusText{};
    IdList linksIn{};
    TextList anchors{};  // analysed form: fragment "||LF||" referrer id
};

inline PageTable MakeTable(const std::vector<PageSpec>& pages)
{
    PageTable table;
    for (const PageSpec& page : pages) {
        auto record = std::make_unique<PageRecord>();
        record->uri = page.uri;
        record->checked = true;
        record->md5 = page.md5;
        record->title = page.title;
        record->description = page.description;
        record->canonical = page.canonical;
        record->contentType = page.contentType;
        record->statusCode = page.statusCode;
        record->charset = page.charset;
        record->keywords = page.keywords;
        record->metaRefresh = page.metaRefresh;
        record->statusText = page.statusText;
        record->linksIn = page.linksIn;
        record->anchors = page.anchors;
        table.InsertSorted(std::move(record));
    }
    table.NumberRecords();
    return table;
}

inline std::vector<std::string> Uris(const std::vector<const PageRecord*>& pages)
{
    std::vector<std::string> uris;
    for (const PageRecord* page : pages)
        uris.push_back(ToUtf8(page->uri));
    return uris;
}

}  // namespace corvane
