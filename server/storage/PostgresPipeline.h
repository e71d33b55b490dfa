#pragma once

// For PostgreSQL's sessions alone.

#include "server/storage/PostgresLink.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace briscola::server {

/// A statement as it waits to be sent, with its values as text.
struct Queued {
    std::string sql;
    std::vector<std::string> values;
    /// Of a statement whose cells are wanted.
    std::size_t columns = 0;
};

/// The messages of one round trip and the statements that they carry, ending with a sync. The results come back in
/// the order of the steps, each statement's ending with a null, and after a failure the database skips every step up
/// to the sync.
struct Pipeline {
    /// What a message is for.
    enum class Role {
        Statement,
        /// One of those that keep the database's limits in step with the deadline.
        Limit,
        Prepare,
        /// The transaction's receipt, right before its COMMIT.
        Receipt,
        Commit,
        Sync,
    };

    struct Step {
        Role role;
        const Queued* queued = nullptr;
        /// The name under which it is prepared; none for a limit, which is run unprepared, and for a sync.
        std::string name;
    };

    std::vector<Queued> batch;
    /// Statements of its own, such as the limits; a deque, for the steps point to them.
    std::deque<Queued> added;
    std::vector<Step> steps;
    /// Whether it begins a transaction, and whether it ends one with a COMMIT.
    bool opening = false;
    bool committing = false;
    /// The receipt that it makes, when it commits.
    std::string receipt;

    /// Sends every message through `link`, by `until`.
    void transmit(PostgresLink& link, Deadline until) const;
};

/// What has come back of a pipeline so far.
struct Reading {
    /// The step that the next result belongs to, and whether that step has had its result already.
    std::size_t step = 0;
    bool answered = false;
    std::vector<std::string> cells;
    std::string failedState;
    std::string failure;
    std::optional<Pipeline::Role> failedRole;
    bool failureEndedTheProcess = false;
    /// Whether the receipt was made: it is not when the transaction has written nothing.
    bool receipted = false;
    bool committed = false;
    /// The statements prepared successfully, by their text and name.
    std::vector<std::pair<std::string, std::string>> prepared;

    /// Reads the results of `pipeline` from `link`, from where this reading is, until the last, or `until`.
    void collect(PostgresLink& link, const Pipeline& pipeline, Deadline until);

private:
    void sortOut(const PostgresLink& link, const Pipeline& pipeline, const Pipeline::Step& step,
                 const PGresult* result);
};

bool succeeded(ExecStatusType status);
/// The SQLSTATE of a failed `result`; empty when it has none.
std::string sqlState(const PGresult* result);
/// The first line of the database's words for `result`, without the detail that may quote a row.
std::string failureOf(const PostgresLink& link, const PGresult* result);

} // namespace briscola::server
