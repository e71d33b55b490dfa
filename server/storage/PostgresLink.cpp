#include "server/storage/PostgresLink.h"

#include "common/Text.h"

#include <poll.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>

namespace briscola::server {

namespace {

/// libpq's defaults but for these, which a connection over TCP has unless its address says otherwise. An idle
/// connection to a machine that has gone is found out within a few seconds, and data that stays unacknowledged for
/// longer than a transaction may take ends the connection.
const std::array<std::pair<std::string_view, std::string>, 5> kNetworkDefaults{{
    {"keepalives", "1"},
    {"keepalives_idle", "5"},
    {"keepalives_interval", "2"},
    {"keepalives_count", "3"},
    {"tcp_user_timeout", std::to_string(kStoragePatience.count())},
}};

/// What the database says beside its answers, such as a warning while a connection is made, goes to the server's
/// log as one line, without the detail that may quote a row: left to itself, libpq would write all of it to the
/// standard error, past the log.
void passNotice(void* notices, const PGresult* notice) {
    const auto* sink = static_cast<const Notices*>(notices);
    if (sink == nullptr || !*sink)
        return;
    const char* severity = PQresultErrorField(notice, PG_DIAG_SEVERITY_NONLOCALIZED);
    const char* primary = PQresultErrorField(notice, PG_DIAG_MESSAGE_PRIMARY);
    (*sink)(std::string("the database says: ") + (severity != nullptr ? severity : "NOTICE") + ": " +
            firstLine(primary != nullptr ? primary : PQresultErrorMessage(notice)));
}

/// Whether `result` came from the database, rather than being libpq's word for a connection that broke.
bool isTheDatabases(const PGresult* result) {
    return result != nullptr && (PQresultStatus(result) != PGRES_FATAL_ERROR ||
                                 PQresultErrorField(result, PG_DIAG_SEVERITY_NONLOCALIZED) != nullptr);
}

} // namespace

std::int64_t millisecondsUntil(Deadline until) {
    return std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
}

std::string firstLine(const char* text) {
    std::string line = split(text == nullptr ? "" : text, '\n').front();
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())) != 0)
        line.pop_back();
    return line;
}

PostgresLink::PostgresLink(const std::string& address, Deadline deadline, std::shared_ptr<const Notices> notices)
    : _notices(std::move(notices)) {
    // Left to itself, libpq would quote a malformed address in its error, password and all.
    PQconninfoOption* options = PQconninfoParse(address.c_str(), nullptr);
    if (options == nullptr)
        throw StorageError("its address is malformed; write postgresql://USER:PASSWORD@HOST:PORT/DATABASE or "
                           "libpq's settings, such as host=HOST dbname=DATABASE");
    std::vector<const char*> keywords;
    std::vector<const char*> values;
    for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
        if (option->val != nullptr && std::string_view(option->keyword) != "client_encoding") {
            keywords.push_back(option->keyword);
            values.push_back(option->val);
        }
    }
    for (const auto& [keyword, value] : kNetworkDefaults) {
        if (std::ranges::none_of(keywords, [&](const char* each) { return each == keyword; })) {
            keywords.push_back(keyword.data());
            values.push_back(value.c_str());
        }
    }
    keywords.insert(keywords.end(), {"client_encoding", nullptr});
    values.insert(values.end(), {"UTF8", nullptr});
    // Made without blocking, so that it ends by the deadline; libpq's own connect_timeout does not count then.
    _connection.reset(PQconnectStartParams(keywords.data(), values.data(), 0));
    PQconninfoFree(options);
    if (!get())
        throw StorageError("out of memory");
    // Before the set-up, whose warnings come with its first answers.
    PQsetNoticeReceiver(get(), passNotice, const_cast<Notices*>(_notices.get()));
    std::string failure;
    for (auto state = PGRES_POLLING_WRITING; state != PGRES_POLLING_OK && failure.empty();) {
        if (state == PGRES_POLLING_FAILED || PQstatus(get()) == CONNECTION_BAD)
            failure = firstLine(PQerrorMessage(get())); // libpq never repeats the password itself.
        else if (await(state == PGRES_POLLING_READING ? POLLIN : POLLOUT, deadline) == 0)
            failure = "the database did not answer in time";
        else
            state = PQconnectPoll(get());
    }
    if (failure.empty() && PQsetnonblocking(get(), 1) != 0)
        failure = firstLine(PQerrorMessage(get()));
    if (!failure.empty())
        throw StorageError(failure);
}

void PostgresLink::sendAll(Deadline until) {
    for (int flushed = PQflush(get()); flushed != 0; flushed = PQflush(get())) {
        const short ready = flushed < 0 ? POLLERR : await(POLLIN | POLLOUT, until);
        if (ready == 0)
            lose("the database did not answer in time");
        if ((ready & POLLIN) != 0 && PQconsumeInput(get()) == 0)
            lose();
        if ((ready & (POLLERR | POLLNVAL)) != 0)
            lose();
    }
}

PGresult* PostgresLink::nextResult(Deadline until) {
    while (PQisBusy(get()) != 0) {
        const short ready = await(POLLIN, until);
        if (ready == 0)
            lose("the database did not answer in time");
        if (PQconsumeInput(get()) == 0)
            lose();
    }
    PGresult* result = PQgetResult(get());
    if (broken() && !isTheDatabases(result)) {
        PQclear(result);
        lose();
    }
    return result;
}

void PostgresLink::abandon(const std::string& reason) {
    if (_lost.empty())
        _lost = reason.empty() ? firstLine(PQerrorMessage(get())) : reason;
    if (_lost.empty())
        _lost = "the database did not answer";
}

void PostgresLink::lose(const std::string& reason) {
    abandon(reason);
    throw LinkLost{_lost};
}

short PostgresLink::await(short events, Deadline until) const {
    if (PQsocket(get()) < 0)
        return POLLERR;
    for (;;) {
        const std::int64_t left = millisecondsUntil(until);
        if (left <= 0)
            return 0;
        pollfd socket{.fd = PQsocket(get()), .events = events, .revents = 0};
        const int ready = poll(&socket, 1, static_cast<int>(std::min<std::int64_t>(left, INT32_MAX)));
        if (ready > 0)
            return socket.revents;
        if (ready < 0 && errno != EINTR)
            return POLLERR;
    }
}

} // namespace briscola::server
