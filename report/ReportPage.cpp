/*
 * Keeps a page as an ordered list of pieces, each with an open flag that records whether a fill
 * still has to search it. Fill edits open pieces in place. FillRows splits them at its placeholder
 * and inserts the rows as closed pieces. Pieces and Text read the result in order.
 */
#include "report/ReportPage.h"

#include "report/PageTemplates.h"

namespace corvane {

namespace {

bool HasHash(std::u16string_view text)
{
    // Placeholders hold "#", so a piece without one cannot hold any.
    return text.find(u'#') != std::u16string_view::npos;
}

}  // namespace

ReportPage::ReportPage(std::u16string text)
{
    const bool hasHash = HasHash(text);
    pieces_.push_back({std::move(text), hasHash});
}

void ReportPage::Fill(std::u16string_view placeholder, std::u16string_view value)
{
    for (Piece& piece : pieces_) {
        if (!piece.open)
            continue;
        FillPlaceholder(piece.text, placeholder, value);
        // The value may bring a "#" in, or the fill may remove the last one.
        piece.open = HasHash(piece.text);
    }
}

void ReportPage::FillRows(std::u16string_view placeholder, std::u16string rows)
{
    std::vector<Piece> filled;
    filled.reserve(pieces_.size() + 2);
    std::vector<std::size_t> rowsPieces;
    for (Piece& piece : pieces_) {
        std::size_t hit = piece.open ? piece.text.find(placeholder) : std::u16string::npos;
        if (hit == std::u16string::npos) {
            filled.push_back(std::move(piece));
            continue;
        }
        // Split at every occurrence; the text between two of them stays one piece.
        std::u16string_view rest = piece.text;
        while (hit != std::u16string_view::npos) {
            const std::u16string_view before = rest.substr(0, hit);
            filled.push_back({std::u16string(before), HasHash(before)});
            // The slot's index is kept and the slot filled after the split, once it is known which
            // slot is last. For example, "a#R#b#R#c" with "#R#" gives "a", rows, "b", rows, "c".
            rowsPieces.push_back(filled.size());
            filled.push_back({{}, false});
            rest.remove_prefix(hit + placeholder.size());
            hit = rest.find(placeholder);
        }
        filled.push_back({std::u16string(rest), HasHash(rest)});
    }
    // Large rows are copied only where the placeholder stands more than once.
    for (std::size_t i = 0; i < rowsPieces.size(); ++i)
        filled[rowsPieces[i]].text = i + 1 < rowsPieces.size() ? rows : std::move(rows);
    pieces_ = std::move(filled);
}

std::vector<std::u16string_view> ReportPage::Pieces() const
{
    std::vector<std::u16string_view> pieces;
    pieces.reserve(pieces_.size());
    for (const Piece& piece : pieces_)
        pieces.push_back(piece.text);
    return pieces;
}

std::u16string ReportPage::Text() const
{
    std::size_t length = 0;
    for (const Piece& piece : pieces_)
        length += piece.text.size();
    std::u16string text;
    text.reserve(length);
    for (const Piece& piece : pieces_)
        text += piece.text;
    return text;
}

}  // namespace corvane
