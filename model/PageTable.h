// The in-memory result of one crawl: one PageRecord per distinct URI, kept in ascending order of
// `uri` compared code unit by code unit. Lookups by URI and inserts are O(log n).
// Not thread-safe: one thread at a time (the crawl thread while a crawl runs).
#pragma once

#include "model/PageRecord.h"

#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvane {

class PageTable {
    struct ByUri {
        using is_transparent = void;
        bool operator()(const std::unique_ptr<PageRecord>& a, const std::unique_ptr<PageRecord>& b) const { return a->uri < b->uri; }
        bool operator()(const std::unique_ptr<PageRecord>& a, std::u16string_view b) const { return std::u16string_view(a->uri) < b; }
        bool operator()(std::u16string_view a, const std::unique_ptr<PageRecord>& b) const { return a < std::u16string_view(b->uri); }
    };
    using Records = std::multiset<std::unique_ptr<PageRecord>, ByUri>;

public:
    template <typename Record, typename Base>
    class Iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = PageRecord;
        using difference_type = std::ptrdiff_t;
        using pointer = Record*;
        using reference = Record&;

        Iterator() = default;
        explicit Iterator(Base it) : it_(it) {}
        Record& operator*() const { return **it_; }
        Record* operator->() const { return it_->get(); }
        Iterator& operator++() { ++it_; return *this; }
        Iterator operator++(int) { Iterator old = *this; ++it_; return old; }
        Iterator& operator--() { --it_; return *this; }
        bool operator==(const Iterator& other) const { return it_ == other.it_; }

    private:
        Base it_;
    };
    using iterator = Iterator<PageRecord, Records::const_iterator>;
    using const_iterator = Iterator<const PageRecord, Records::const_iterator>;

    PageTable() = default;
    PageTable(const PageTable&) = delete;
    PageTable& operator=(const PageTable&) = delete;
    PageTable(PageTable&&) = default;
    PageTable& operator=(PageTable&&) = default;

    // Takes ownership; a record whose uri equals an existing one lands after it.
    PageRecord& InsertSorted(std::unique_ptr<PageRecord> record);
    void Clear();

    // The first record (in list order) whose uri equals `uri` exactly; nullptr when none does.
    PageRecord* Find(std::u16string_view uri);
    const PageRecord* Find(std::u16string_view uri) const;
    // `id` of that record, or -1.
    std::int64_t FindIdByUri(std::u16string_view uri) const;
    // `uri` of the first record (in list order) whose id equals `id`; empty when none does.
    std::u16string FindUriById(std::int64_t id) const;

    // Sets every id to the record's position: 0, 1, 2, ...
    void NumberRecords();
    // Call after changing ids by other means, so FindUriById sees them.
    void InvalidateIdIndex() { idIndexValid_ = false; }

    bool AllChecked() const;
    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }

    iterator begin() { return iterator(records_.begin()); }
    iterator end() { return iterator(records_.end()); }
    const_iterator begin() const { return const_iterator(records_.begin()); }
    const_iterator end() const { return const_iterator(records_.end()); }

private:
    Records records_;
    // The first record of every URI, for O(1) look-ups: open addressing with linear probing over
    // a flat array, each slot holding the URI's hash beside the record, so a look-up touches one
    // slot and, on an equal hash, the record's uri.
    struct IndexSlot {
        std::uint64_t hash = 0;
        PageRecord* record = nullptr;
    };
    std::vector<IndexSlot> byUri_;
    std::size_t indexed_ = 0;
    void IndexRecord(PageRecord& record);
    void GrowIndex();
    mutable std::unordered_map<std::int64_t, const PageRecord*> idIndex_;
    mutable bool idIndexValid_ = false;
};

}  // namespace corvane
