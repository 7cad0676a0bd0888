// The in-memory result of one crawl: one PageRecord per distinct URI, walked in ascending order of
// `uri` compared code unit by code unit. Look-ups by URI are O(1) through a hash index; inserts are
// O(1) and the order is restored when the table is next walked (sort of the new records, one merge).
// Not thread-safe: one thread at a time (the crawl thread while a crawl runs), walks included; only a
// table whose records were inserted in URI order (a loaded crawl result) changes nothing when walked,
// so several threads may walk it at once.
#pragma once

#include "model/PageRecord.h"

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvane {

class PageTable {
    using Records = std::vector<std::unique_ptr<PageRecord>>;

public:
    template <typename Record, typename Base>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = PageRecord;
        using difference_type = std::ptrdiff_t;
        using pointer = Record*;
        using reference = Record&;

        Iterator() = default;
        explicit Iterator(Base it) : it_(it) {}
        Record& operator*() const { return **it_; }
        Record* operator->() const { return it_->get(); }
        Iterator& operator++()
        {
            ++it_;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator old = *this;
            ++it_;
            return old;
        }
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

    // Takes ownership; a record whose uri equals an existing one lands after it. Iterators of an
    // earlier walk are no longer valid afterwards.
    PageRecord& InsertSorted(std::unique_ptr<PageRecord> record);
    void Clear();

    // The first record (in list order) whose uri equals `uri` exactly; nullptr when none does.
    PageRecord* Find(std::u16string_view uri);
    const PageRecord* Find(std::u16string_view uri) const;
    // The same with the URI's hash already computed (UriHash), for callers that look up in batches.
    PageRecord* Find(std::u16string_view uri, std::uint64_t hash);
    static std::uint64_t UriHash(std::u16string_view uri);
    // Hints for look-ups that are issued well ahead of the look-up itself, so that the memory loads
    // of many look-ups overlap: first bring the URI's index slot into the cache, later read the
    // record it names (nullptr when the slot is empty or holds another hash). Not a look-up: the
    // record may not be the one for the URI.
    void PrefetchSlot(std::uint64_t hash) const;
    const PageRecord* SlotRecordHint(std::uint64_t hash) const;
    // `id` of that record, or -1.
    std::int64_t FindIdByUri(std::u16string_view uri) const;
    // `uri` of the first record (in list order) whose id equals `id`; empty when none does.
    std::u16string FindUriById(std::int64_t id) const;

    // Sets every id to the record's position: 0, 1, 2, ...
    void NumberRecords();
    // Call after changing ids by other means, so FindUriById sees them.
    void InvalidateIdIndex() { idIndexValid_ = false; }

    bool AllChecked() const;
    // Calls `visit` with every record in no particular order, without restoring the URI order first:
    // for counting during a crawl, where walking in order would sort what was inserted meanwhile.
    template <typename Visit>
    void VisitInAnyOrder(Visit&& visit) const
    {
        for (const auto& record : records_)
            visit(static_cast<const PageRecord&>(*record));
    }
    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }

    iterator begin() { return iterator(Sorted().begin()); }
    iterator end() { return iterator(Sorted().end()); }
    const_iterator begin() const { return const_iterator(Sorted().begin()); }
    const_iterator end() const { return const_iterator(Sorted().end()); }

private:
    // records_[0, sortedCount_) are in order; the records behind them were inserted since.
    mutable Records records_;
    mutable std::size_t sortedCount_ = 0;
    const Records& Sorted() const;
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
