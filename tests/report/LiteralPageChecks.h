// The pairwise duplicate checks as the plain walk over every pair of pages (A, then every page B
// behind A), kept as the oracle that the grouped checks are compared with. Quadratic: small tables only.
#pragma once

#include "model/PageTable.h"

#include <string>
#include <vector>

namespace corvane {

std::vector<const PageRecord*> LiteralDuplicateTitles(const PageTable& table);
std::vector<const PageRecord*> LiteralDuplicateDescriptions(const PageTable& table,
                                                            const std::vector<std::u16string>& homePageNames);
std::vector<const PageRecord*> LiteralDuplicateContent(const PageTable& table,
                                                       const std::vector<std::u16string>& homePageNames);

}  // namespace corvane
