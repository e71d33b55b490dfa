/*
 * Splits packed reply values at ";" and, for lists, keeps the rows with enough fields, which
 * passes over short values such as single-field ones.
 */
#include "Utils/ReplyRow.h"

#include "common/Text.h"

namespace briscola {

ReplyRow::ReplyRow(const Value& packed) : _fields(split(packed.text(), ';')) {}

std::vector<ReplyRow> listRows(const Variables& reply) {
    constexpr std::size_t kFewestFields = 3;
    std::vector<ReplyRow> rows;
    for (const auto& [key, value] : reply) {
        if (ReplyRow row(value); row.size() >= kFewestFields)
            rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace briscola
