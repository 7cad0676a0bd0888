// The three pairwise page checks (duplicate titles, descriptions and content). They list exactly
// what comparing every page with every later one lists, in the same order, in O(n log n).
// Run on the thread that owns the table; the pointers live as long as the table's records.
#pragma once

#include "model/PageTable.h"

#include <string>
#include <vector>

namespace corvane {

std::vector<const PageRecord*> ListDuplicateTitles(const PageTable& table);
std::vector<const PageRecord*> ListDuplicateDescriptions(const PageTable& table,
                                                         const std::vector<std::u16string>& homePageNames);
std::vector<const PageRecord*> ListDuplicateContent(const PageTable& table,
                                                    const std::vector<std::u16string>& homePageNames);

}  // namespace corvane
