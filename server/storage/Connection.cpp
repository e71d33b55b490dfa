#include "server/storage/Session.h"

#include <regex>

namespace briscola::server {

std::string withNumberedPlaceholders(std::string_view sql, std::string_view prefix) {
    std::string numbered;
    int count = 0;
    for (const char c : sql)
        numbered += c == '?' ? std::string(prefix) + std::to_string(++count) : std::string(1, c);
    return numbered;
}

Engine engineOf(std::string_view address) {
    // libpq's settings begin with a name and "="; a file whose name does so can be written as "./name".
    static const std::regex settings(R"(^\s*[A-Za-z_]+\s*=)");
    return address.starts_with("postgresql://") || address.starts_with("postgres://") ||
                   std::regex_search(address.begin(), address.end(), settings)
               ? Engine::Postgres
               : Engine::Sqlite;
}

Connection::Connection(Engine engine, const std::string& address, Deadline deadline, Notices notices) {
    if (engine == Engine::Postgres)
        _session = openPostgresSession(address, deadline, std::move(notices));
    else
        _session = openSqliteSession(address, deadline);
}

void Connection::setDeadline(Deadline deadline) {
    _session->setDeadline(deadline);
}

Connection::~Connection() = default;

std::vector<std::string> Connection::run(std::string_view sql, std::span<const Parameter> parameters,
                                         std::size_t columns) {
    return _session->run(sql, parameters, columns);
}

void Connection::queue(std::string_view sql, std::span<const Parameter> parameters) {
    _session->queue(sql, parameters);
}

void Connection::flush() {
    _session->flush();
}

void Connection::abandon() {
    _session->abandon();
}

void Connection::script(std::string_view sql) {
    _session->script(sql);
}

std::string Connection::lastCommitted() const {
    return _session->lastCommitted();
}

bool Connection::usable() const {
    return _session->usable();
}

} // namespace briscola::server
