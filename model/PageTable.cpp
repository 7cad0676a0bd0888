#include "model/PageTable.h"

#include "model/UriSort.h"

#include "text/KeyedHash.h"

#include <algorithm>

namespace corvane {

// Keyed, so that a site cannot choose URIs that pile into one probe cluster.
std::uint64_t PageTable::UriHash(std::u16string_view uri)
{
    return KeyedTextHash(uri);
}

void PageTable::GrowIndex()
{
    std::vector<IndexSlot> old = std::move(byUri_);
    byUri_.assign(old.empty() ? 64 : old.size() * 2, IndexSlot{});
    const std::size_t mask = byUri_.size() - 1;
    for (const IndexSlot& slot : old) {
        if (!slot.record)
            continue;
        std::size_t at = slot.hash & mask;
        while (byUri_[at].record)
            at = (at + 1) & mask;
        byUri_[at] = slot;
    }
}

void PageTable::IndexRecord(PageRecord& record)
{
    if ((indexed_ + 1) * 2 > byUri_.size())
        GrowIndex();
    const std::uint64_t hash = UriHash(record.uri);
    const std::size_t mask = byUri_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        IndexSlot& slot = byUri_[at];
        if (!slot.record) {
            slot = IndexSlot{hash, &record};
            ++indexed_;
            return;
        }
        if (slot.hash == hash && slot.record->uri == record.uri)
            return;  // an equal URI is indexed already, and the first in list order wins
    }
}

PageRecord& PageTable::InsertSorted(std::unique_ptr<PageRecord> record)
{
    idIndexValid_ = false;
    // A record that belongs at the end keeps the table in order, so a table filled in URI order
    // (a loaded crawl result) never needs sorting.
    const bool staysInOrder =
        sortedCount_ == records_.size() && (records_.empty() || !(record->uri < records_.back()->uri));
    PageRecord& inserted = *records_.emplace_back(std::move(record));
    if (staysInOrder)
        ++sortedCount_;
    IndexRecord(inserted);
    return inserted;
}

const PageTable::Records& PageTable::Sorted() const
{
    if (sortedCount_ == records_.size())
        return records_;
    // Sorted by views of the URIs, so that the records are not read. Equal URIs keep their order, and
    // in the merge the older record comes first: an equal URI lands after those inserted before it.
    std::vector<SortedText> entries;
    entries.reserve(records_.size());
    for (std::size_t i = 0; i < records_.size(); ++i)
        entries.push_back(SortedText{records_[i]->uri, i});
    const auto byText = [](const SortedText& a, const SortedText& b) { return a.text < b.text; };
    const auto newEntries = entries.begin() + static_cast<std::ptrdiff_t>(sortedCount_);
    SortTexts(std::span(newEntries, entries.end()));
    std::inplace_merge(entries.begin(), newEntries, entries.end(), byText);
    Records sorted;
    sorted.reserve(records_.size());
    for (const SortedText& entry : entries)
        sorted.push_back(std::move(records_[entry.position]));
    records_ = std::move(sorted);
    sortedCount_ = records_.size();
    return records_;
}

void PageTable::Clear()
{
    byUri_.clear();
    indexed_ = 0;
    records_.clear();
    sortedCount_ = 0;
    idIndex_.clear();
    idIndexValid_ = false;
}

PageRecord* PageTable::Find(std::u16string_view uri)
{
    return Find(uri, UriHash(uri));
}

PageRecord* PageTable::Find(std::u16string_view uri, std::uint64_t hash)
{
    if (byUri_.empty())
        return nullptr;
    const std::size_t mask = byUri_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const IndexSlot& slot = byUri_[at];
        if (!slot.record)
            return nullptr;
        if (slot.hash == hash && slot.record->uri == uri)
            return slot.record;
    }
}

void PageTable::PrefetchSlot(std::uint64_t hash) const
{
    if (!byUri_.empty())
        __builtin_prefetch(&byUri_[hash & (byUri_.size() - 1)]);
}

const PageRecord* PageTable::SlotRecordHint(std::uint64_t hash) const
{
    if (byUri_.empty())
        return nullptr;
    // Only the home slot: a record that had to probe further is rare at this load factor.
    const IndexSlot& slot = byUri_[hash & (byUri_.size() - 1)];
    return slot.hash == hash ? slot.record : nullptr;
}

const PageRecord* PageTable::Find(std::u16string_view uri) const
{
    return const_cast<PageTable*>(this)->Find(uri);
}

std::int64_t PageTable::FindIdByUri(std::u16string_view uri) const
{
    const PageRecord* record = Find(uri);
    return record ? record->id : -1;
}

std::u16string PageTable::FindUriById(std::int64_t id) const
{
    if (!idIndexValid_) {
        idIndex_.clear();
        idIndex_.reserve(records_.size());
        for (const auto& record : Sorted())
            idIndex_.try_emplace(record->id, record.get());  // the first in list order wins
        idIndexValid_ = true;
    }
    const auto it = idIndex_.find(id);
    return it == idIndex_.end() ? std::u16string() : it->second->uri;
}

void PageTable::NumberRecords()
{
    std::int32_t id = 0;
    for (const auto& record : Sorted())
        record->id = id++;
    idIndexValid_ = false;
}

bool PageTable::AllChecked() const
{
    return std::ranges::all_of(records_, [](const auto& record) { return record->checked; });
}

}  // namespace corvane
