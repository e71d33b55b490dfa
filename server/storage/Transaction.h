#pragma once

#include "server/core/Calendar.h"
#include "server/storage/Connection.h"

#include <array>
#include <charconv>
#include <tuple>

namespace briscola::server {

/// Asked before every statement, with its text, on the thread that sends it; true makes that statement fail. For tests.
using FaultInjector = std::function<bool(std::string_view statement)>;

/// Typed statements inside one transaction. Arguments are bound to the "?"s in order, never pasted into the SQL.
/// A `Row` is a single value, or a struct whose `columns()` ties its members in the order of the SELECT.
class Transaction {
public:
    /// A transaction that is `single` may run one statement at most.
    Transaction(Connection& connection, const FaultInjector& fault, bool single = false)
        : _connection(connection), _fault(fault), _single(single) {}

    /// A statement whose only outcome that matters is whether it fails. On PostgreSQL it travels with the next one
    /// that answers, and its failure is thrown from there; but once 32 wait, they go at once.
    template <typename... Arguments>
    void execute(std::string_view sql, const Arguments&... arguments) {
        _connection.queue(sql, parametersOf(sql, arguments...));
    }

    /// Ends the transaction, with all that was queued.
    void commit() {
        constexpr std::string_view kCommit = "COMMIT";
        if (_fault && _fault(kCommit))
            throw StorageError("injected fault");
        _connection.run(kCommit);
    }

    template <typename Row, typename... Arguments>
    std::vector<Row> rows(std::string_view sql, const Arguments&... arguments) {
        constexpr std::size_t kWidth = std::tuple_size_v<decltype(columnsOf(std::declval<Row&>()))>;
        std::vector<std::string> cells = run(sql, kWidth, arguments...);
        std::vector<Row> rows(cells.size() / kWidth);
        auto cell = cells.begin();
        for (Row& row : rows)
            std::apply([&](auto&... columns) { (read(*cell++, columns), ...); }, columnsOf(row));
        return rows;
    }

    /// The first row, if there is one.
    template <typename Row, typename... Arguments>
    std::optional<Row> row(std::string_view sql, const Arguments&... arguments) {
        auto found = rows<Row>(sql, arguments...);
        return found.empty() ? std::nullopt : std::optional(std::move(found.front()));
    }

    /// The result of a statement that always gives one number.
    template <typename... Arguments>
    std::int64_t number(std::string_view sql, const Arguments&... arguments) {
        return row<std::int64_t>(sql, arguments...).value_or(0);
    }

private:
    template <typename... Arguments>
    std::vector<std::string> run(std::string_view sql, std::size_t columns, const Arguments&... arguments) {
        return _connection.run(sql, parametersOf(sql, arguments...), columns);
    }

    /// What every statement goes through before it is sent: the count of a lookup's statements, and the fault, if one
    /// is injected.
    template <typename... Arguments>
    std::array<Parameter, sizeof...(Arguments)> parametersOf(std::string_view sql, const Arguments&... arguments) {
        if (_single && _statements++ > 0)
            throw std::logic_error("a lookup ran a second statement");
        if (_fault && _fault(sql))
            throw StorageError("injected fault");
        return {parameterOf(arguments)...};
    }

    template <typename Type>
    static Parameter parameterOf(const Type& value) {
        if constexpr (std::is_convertible_v<Type, std::string_view>)
            return std::string_view(value);
        else if constexpr (std::is_same_v<Type, Time>)
            return std::int64_t{value.time_since_epoch().count()};
        else
            return static_cast<std::int64_t>(value);
    }

    template <typename Row>
    static auto columnsOf(Row& row) {
        if constexpr (requires { row.columns(); })
            return row.columns();
        else
            return std::tie(row);
    }

    template <typename Type>
    static void read(std::string& cell, Type& value) {
        if constexpr (std::is_same_v<Type, std::string>) {
            value = std::move(cell);
        } else {
            std::int64_t number = 0;
            std::from_chars(cell.data(), cell.data() + cell.size(), number);
            if constexpr (std::is_same_v<Type, Time>)
                value = Time(std::chrono::seconds(number));
            else
                value = static_cast<Type>(number);
        }
    }

    Connection& _connection;
    const FaultInjector& _fault;
    bool _single;
    int _statements = 0;
};

} // namespace briscola::server
