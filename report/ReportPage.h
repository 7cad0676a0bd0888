// A page whose placeholders are filled step by step, with the rows of its tables kept as separate
// pieces: a fill then copies only the pieces that hold its placeholder and skips pieces without any
// "#", instead of copying the whole page once per step. Rows hold what crawled sites sent and are
// never filled again, so a page that writes placeholders into its title or meta refresh cannot make
// the report grow with the product of its copies and the report's size. One page belongs to one thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class ReportPage {
public:
    explicit ReportPage(std::u16string text);

    // Every occurrence of `placeholder` in the page, left to right, inserted values not searched again
    // by this fill (as FillPlaceholder on the whole text); later fills do search them.
    void Fill(std::u16string_view placeholder, std::u16string_view value);

    // The same for rows, which become pieces of their own that no later fill searches: the text around
    // them is filled as if each were a character that no placeholder holds.
    void FillRows(std::u16string_view placeholder, std::u16string rows);

    // The page in pieces, in order, for writing it without joining them first.
    std::vector<std::u16string_view> Pieces() const;
    std::u16string Text() const;

private:
    struct Piece {
        std::u16string text;
        bool open;  // false: no fill searches it, because it holds no "#" or is filled rows
    };
    std::vector<Piece> pieces_;
};

}  // namespace corvane
