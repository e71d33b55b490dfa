/*
 * Sorts grid rows by one field, as text or as numbers, with a comparison that reads the field
 * straight from each row.
 */
#include "Platform/Controls/GridRows.h"

#include "common/Text.h"

#include <algorithm>
#include <cmath>

namespace briscola {

namespace {

bool textBefore(const Value& a, const Value& b) {
    return lowerCased(a.text()) < lowerCased(b.text());
}

} // namespace

void sortRows(GridRows& rows, std::string_view field, SortAs kind, SortOrder order) {
    const bool ascending = order == SortOrder::Ascending;
    const auto before = [kind, ascending](const Value& a, const Value& b) {
        if (kind == SortAs::Text)
            return ascending ? textBefore(a, b) : textBefore(b, a);
        const double first = a.real();
        const double second = b.real();
        // Tested before the direction is applied, so a non-number goes last either way. Two of
        // them compare as equal, which keeps the ordering valid for the sort.
        if (std::isnan(first) || std::isnan(second))
            return !std::isnan(first);
        return ascending ? first < second : second < first;
    };
    std::ranges::stable_sort(rows, before, [field](const GridRow& row) -> const Value& { return row[field]; });
}

} // namespace briscola
