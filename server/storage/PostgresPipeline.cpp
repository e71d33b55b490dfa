#include "server/storage/PostgresPipeline.h"

#include "server/storage/Session.h"

#include <algorithm>

namespace briscola::server {

namespace {

/// Whether the database's process ends with this error, as when it is told to, so that it does nothing more.
bool endsTheProcess(const PGresult* result) {
    const char* severity = PQresultErrorField(result, PG_DIAG_SEVERITY_NONLOCALIZED);
    return severity != nullptr && (std::string_view(severity) == "FATAL" || std::string_view(severity) == "PANIC");
}

void cellsOf(const PGresult* result, std::size_t columns, std::vector<std::string>& cells) {
    const int rows = PQntuples(result);
    const int width = std::min(PQnfields(result), static_cast<int>(columns));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < width; ++column)
            cells.emplace_back(PQgetvalue(result, row, column), PQgetlength(result, row, column));
        cells.resize(cells.size() + columns - static_cast<std::size_t>(width));
    }
}

} // namespace

bool succeeded(ExecStatusType status) {
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY;
}

std::string sqlState(const PGresult* result) {
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    return state == nullptr ? "" : state;
}

std::string failureOf(const PostgresLink& link, const PGresult* result) {
    const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    return firstLine(primary != nullptr ? primary : PQerrorMessage(link.get()));
}

void Pipeline::transmit(PostgresLink& link, Deadline until) const {
    PGconn* connection = link.get();
    if (PQenterPipelineMode(connection) == 0)
        link.lose();
    bool sending = true;
    for (const Step& step : steps) {
        if (!sending)
            break;
        if (step.role == Role::Sync) {
            sending = PQpipelineSync(connection) == 1;
        } else if (step.role == Role::Limit) {
            sending =
                PQsendQueryParams(connection, step.queued->sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        } else if (step.role == Role::Prepare) {
            sending =
                PQsendPrepare(connection, step.name.c_str(), withNumberedPlaceholders(step.queued->sql, "$").c_str(),
                              static_cast<int>(step.queued->values.size()), nullptr) == 1;
        } else {
            std::vector<const char*> values;
            for (const std::string& value : step.queued->values)
                values.push_back(value.c_str());
            sending = PQsendQueryPrepared(connection, step.name.c_str(), static_cast<int>(values.size()), values.data(),
                                          nullptr, nullptr, 0) == 1;
        }
    }
    if (!sending)
        link.lose();
    link.sendAll(until);
}

void Reading::collect(PostgresLink& link, const Pipeline& pipeline, Deadline until) {
    for (; step < pipeline.steps.size(); ++step, answered = false) {
        const Pipeline::Step& current = pipeline.steps[step];
        if (current.role == Pipeline::Role::Sync) {
            PGresult* sync = link.nextResult(until);
            const bool synced = sync != nullptr && PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
            PQclear(sync);
            if (!synced)
                link.lose();
            continue;
        }
        // Each statement's results end with a null.
        for (PGresult* result = link.nextResult(until); result != nullptr; result = link.nextResult(until)) {
            if (!answered)
                sortOut(link, pipeline, current, result);
            answered = true;
            PQclear(result);
        }
        if (!answered)
            link.lose();
    }
}

void Reading::sortOut(const PostgresLink& link, const Pipeline& pipeline, const Pipeline::Step& current,
                      const PGresult* result) {
    using Role = Pipeline::Role;
    const auto status = PQresultStatus(result);
    if (succeeded(status)) {
        if (current.role == Role::Prepare)
            prepared.emplace_back(current.queued->sql, current.name);
        else if (current.role == Role::Receipt)
            receipted = std::string_view(PQcmdTuples(const_cast<PGresult*>(result))) == "1";
        else if (current.role == Role::Commit)
            committed = std::string_view(PQcmdStatus(const_cast<PGresult*>(result))) == "COMMIT";
        else if (current.role == Role::Statement && current.queued == &pipeline.batch.back() &&
                 current.queued->columns > 0)
            cellsOf(result, current.queued->columns, cells);
    } else if (status != PGRES_PIPELINE_ABORTED && !failedRole) {
        failedState = sqlState(result);
        failure = failureOf(link, result);
        failedRole = current.role;
        failureEndedTheProcess = endsTheProcess(result);
    }
}

} // namespace briscola::server
