#include "model/PageTable.h"

namespace corvane {

PageRecord& PageTable::InsertSorted(std::unique_ptr<PageRecord> record)
{
    idIndexValid_ = false;
    // multiset::insert places an equal key after the existing ones, as the list walk does.
    PageRecord& inserted = **records_.insert(std::move(record));
    byUri_.try_emplace(std::u16string_view(inserted.uri), &inserted);
    return inserted;
}

void PageTable::Clear()
{
    byUri_.clear();
    records_.clear();
    idIndex_.clear();
    idIndexValid_ = false;
}

PageRecord* PageTable::Find(std::u16string_view uri)
{
    const auto it = byUri_.find(uri);
    return it == byUri_.end() ? nullptr : it->second;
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
