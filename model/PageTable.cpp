#include "model/PageTable.h"

#include <functional>

namespace corvane {

namespace {

std::uint64_t HashUri(std::u16string_view uri) { return std::hash<std::u16string_view>{}(uri); }

}  // namespace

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
    const std::uint64_t hash = HashUri(record.uri);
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
    // multiset::insert places an equal key after the existing ones, as the list walk does.
    PageRecord& inserted = **records_.insert(std::move(record));
    IndexRecord(inserted);
    return inserted;
}

void PageTable::Clear()
{
    byUri_.clear();
    indexed_ = 0;
    records_.clear();
    idIndex_.clear();
    idIndexValid_ = false;
}

PageRecord* PageTable::Find(std::u16string_view uri)
{
    if (byUri_.empty())
        return nullptr;
    const std::uint64_t hash = HashUri(uri);
    const std::size_t mask = byUri_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const IndexSlot& slot = byUri_[at];
        if (!slot.record)
            return nullptr;
        if (slot.hash == hash && slot.record->uri == uri)
            return slot.record;
    }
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
        for (const auto& record : records_)
            idIndex_.try_emplace(record->id, record.get());  // the first in list order wins
        idIndexValid_ = true;
    }
    const auto it = idIndex_.find(id);
    return it == idIndex_.end() ? std::u16string() : it->second->uri;
}

void PageTable::NumberRecords()
{
    std::int32_t id = 0;
    for (const auto& record : records_)
        record->id = id++;
    idIndexValid_ = false;
}

bool PageTable::AllChecked() const
{
    for (const auto& record : records_) {
        if (!record->checked)
            return false;
    }
    return true;
}

}  // namespace corvane
