#pragma once

#include "common/Variables.h"

#include <vector>

namespace briscola {

/// A value of a reply that packs several fields, joined by ";".
class ReplyRow {
public:
    explicit ReplyRow(const Value& packed);

    std::size_t size() const { return _fields.size(); }
    /// By position, given as a number or an enumerator. Absent beyond the end of the row.
    Value operator[](auto field) const {
        const auto index = static_cast<std::size_t>(field);
        return index < size() ? Value(_fields[index]) : Value();
    }

private:
    std::vector<std::string> _fields;
};

/// The rows of a list, in no particular order: every value of at least three fields, whatever its key.
std::vector<ReplyRow> listRows(const Variables& reply);

} // namespace briscola
