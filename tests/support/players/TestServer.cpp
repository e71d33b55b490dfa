/*
 * Runs the service in this process, hands out players whose transport calls it directly, and reads
 * or edits its records in transactions of its own. A hook placed in the options lets a caller run
 * code before a statement or make a chosen one fail. The players share the server's clock.
 */
#include "tests/support/players/TestServer.h"

#include "server/storage/Database.h"

namespace briscola::players {

using server::Access;
using server::Transaction;

namespace {

template <typename Find>
auto stored(server::Database& database, const Find& find) {
    // Has the optional type that `find` returns and is filled inside the transaction, so the value
    // outlives it.
    decltype(find(std::declval<Transaction&>())) found;
    database.transact(Access::Read, [&](Transaction& sql) { found = find(sql); });
    if (!found)
        throw std::out_of_range("the server has no such record");
    return *found;
}

// Builds one query that joins all tables into a single text. A table `t` with columns `a` and `b`
// adds a newline, `t`, and both values after spaces for each row. `COALESCE` is needed because
// `group_concat` over an empty table is NULL, which would turn the whole concatenation into NULL.
std::string snapshotQuery(Transaction& sql) {
    std::string query = "SELECT ''";
    for (const auto& table : sql.rows<std::string>("SELECT name FROM sqlite_master WHERE type = 'table'")) {
        query.append(" || (SELECT COALESCE(group_concat('\n").append(table).append("'");
        for (const auto& column : sql.rows<std::string>("SELECT name FROM pragma_table_info(?)", table))
            query.append(" || ' ' || ").append(column);
        query.append(", ''), '') FROM ").append(table).append(")");
    }
    return query;
}

} // namespace

// `_service` is declared after the members that it and the hook use, so they are ready when it is
// constructed.
TestServer::TestServer(server::Clock clock, server::Options options, unsigned seed)
    : random(seed), _clock(std::move(clock)), _service(withFaults(std::move(options)), _clock, random) {}

server::Options TestServer::withFaults(server::Options options) {
    // Replaces any hook that the caller's options held. It captures `this`, so the object must
    // stay where it is.
    options.storageFault = [this](std::string_view statement) {
        if (beforeStatement)
            beforeStatement(statement);
        // After `failStatement(3)` the count goes to 2 and 1 without effect, and the third
        // statement brings it to 0 and fails. The test for a pending fault then stops the
        // countdown.
        return faultPending() && --_statementsToFault == 0;
    };
    return options;
}

Transport TestServer::transport() {
    return [this](const server::HttpRequest& request) { return handle(request); };
}

ScriptedPlayer TestServer::account(const std::string& name, Pace pace) {
    ScriptedPlayer player(transport(), _clock, pace);
    player.signIn(name);
    return player;
}

ScriptedPlayer TestServer::guest(Pace pace) {
    ScriptedPlayer player(transport(), _clock, pace);
    player.signInAsGuest();
    return player;
}

server::Game TestServer::game(server::GameId id) {
    return stored(_service.database(), [&](Transaction& sql) { return server::findGame(sql, id); });
}

server::Player TestServer::player(const server::PlayerId& id) {
    return stored(_service.database(), [&](Transaction& sql) { return server::findPlayer(sql, id); });
}

server::StoredHand TestServer::hand(server::GameId id, int number) {
    return stored(_service.database(), [&](Transaction& sql) { return server::findHand(sql, id, number); });
}

void TestServer::editPlayer(const server::PlayerId& id, const std::function<void(server::Player&)>& edit) {
    // `edit` works on a copy between the reading and the writing transaction; an unknown id throws
    // before it runs.
    server::Player edited = player(id);
    edit(edited);
    _service.database().transact(Access::Write, [&](Transaction& sql) { server::updatePlayer(sql, edited); });
}

std::int64_t TestServer::number(std::string_view query) {
    return stored(_service.database(), [&](Transaction& sql) { return sql.row<std::int64_t>(query); });
}

std::string TestServer::snapshot() {
    return stored(_service.database(), [this](Transaction& sql) {
        // Built on the first call and then reused, which relies on the tables and columns staying
        // the same.
        if (_snapshotQuery.empty())
            _snapshotQuery = snapshotQuery(sql);
        return sql.row<std::string>(_snapshotQuery);
    });
}

} // namespace briscola::players
