// The links that a fetched page yielded, in the order found, kept until the analysis turns them into
// ids. A link whose record (the link without its fragment) existed when the page was collected is
// held as that record, 8 bytes instead of a text of its own; only the others keep their text, to be
// looked up by the analysis. The records named belong to the same table and live as long as it does.
// Crawl thread only, like the record that owns the list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct PageRecord;

class OutLinks {
public:
    // `target` is the record the link names, or nullptr to keep `text` for a look-up later.
    void Add(const PageRecord* target, std::u16string_view text = {})
    {
        targets_.push_back(target);
        if (!target)
            texts_.emplace_back(text);
    }
    std::size_t size() const { return targets_.size(); }
    bool empty() const { return targets_.empty(); }
    // Calls visit(target, text) for each link in order; `text` is empty when `target` is set.
    template <typename Visit>
    void ForEach(Visit&& visit) const
    {
        std::size_t text = 0;
        for (const PageRecord* target : targets_)
            visit(target, target ? std::u16string_view() : std::u16string_view(texts_[text++]));
    }
    // Empties the list and gives its memory back.
    void Release()
    {
        std::vector<const PageRecord*>().swap(targets_);
        std::vector<std::u16string>().swap(texts_);
    }
    const std::vector<const PageRecord*>& Targets() const { return targets_; }
    const std::vector<std::u16string>& Texts() const { return texts_; }

private:
    std::vector<const PageRecord*> targets_;
    std::vector<std::u16string> texts_;  // one per nullptr of targets_, in the same order
};

}  // namespace corvane
