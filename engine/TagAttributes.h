// The attributes of one tag as a browser reads them: names in any letter case, white space around "=",
// values in double, single or no quotes, the first of a repeated name counting. Values are as written
// (character references not decoded). A quoted value that is not closed before the tag's ">" ends the
// attributes: a browser reads on past that ">". A view into the tag text; any thread.
#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane {

class TagAttributes {
public:
    // `attributes`: the tag text after the tag's name, up to and without its ">".
    explicit TagAttributes(std::u16string_view attributes);

    // The value of the first attribute called `name` (any letter case); nullopt when there is none.
    std::optional<std::u16string_view> Value(std::u16string_view name) const;
    // Whether the attribute `name` is there with the value `value`, both compared without letter case
    // and the value without white space at its ends.
    bool Has(std::u16string_view name, std::u16string_view value) const;

private:
    std::vector<std::pair<std::u16string_view, std::u16string_view>> attributes_;
};

}  // namespace corvane
