// A page whose placeholders are filled step by step, with the rows of its tables kept as separate
// pieces: a fill then copies only the pieces that hold its placeholder and skips rows without any
// "#", instead of copying the whole page once per step. The result is the text that FillPlaceholder
// gives on the whole page, step for step. One page belongs to one thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class ReportPage {
public:
    explicit ReportPage(std::u16string text);

    // Every occurrence of `placeholder` in the page, left to right, inserted values not searched again.
    void Fill(std::u16string_view placeholder, std::u16string_view value);

    // The same for table rows, which become pieces of their own when they begin with "<" and end with a
    // line feed, as every row format does: a placeholder ("#", letters and digits, "#") holds neither, so
    // none can run across the edge of a piece and filling piece by piece equals filling the whole.
    // Other values are filled into the page made one piece again.
    void FillRows(std::u16string_view placeholder, std::u16string rows);

    // The page in pieces, in order, for writing it without joining them first.
    std::vector<std::u16string_view> Pieces() const;
    std::u16string Text() const;

private:
    struct Piece {
        std::u16string text;
        bool hasHash;  // false: no placeholder can occur in it, now or after any fill
    };
    std::vector<Piece> pieces_;
};

}  // namespace corvane
