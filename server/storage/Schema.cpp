#include "server/storage/Schema.h"

#include "common/Text.h"

#include <algorithm>

namespace briscola::server {

namespace {

// Times are seconds since 1970. No foreign key points at `players`, since results outlive the guests who played.
// $SERIAL and $KEYED stand for the two things that the engines spell differently.
constexpr std::string_view kVersion1 = R"(
CREATE TABLE players (
    id TEXT PRIMARY KEY,
    kind INTEGER NOT NULL,
    name TEXT NOT NULL,
    points INTEGER NOT NULL,
    gloves INTEGER NOT NULL,
    coins INTEGER NOT NULL,
    deck TEXT NOT NULL,
    consented INTEGER NOT NULL,
    last_game BIGINT NOT NULL,
    conduct_day INTEGER NOT NULL,
    abandoned_games INTEGER NOT NULL,
    automatic_plays INTEGER NOT NULL,
    seen_at BIGINT NOT NULL
) $KEYED;
CREATE INDEX players_by_seen ON players (seen_at);
CREATE INDEX players_by_kind ON players (kind, seen_at);

CREATE TABLE tokens (
    hash TEXT PRIMARY KEY,
    player_id TEXT NOT NULL
) $KEYED;

CREATE TABLE sign_ins (
    hash TEXT PRIMARY KEY,
    player_id TEXT NOT NULL,
    renewed_at BIGINT NOT NULL
) $KEYED;
CREATE INDEX sign_ins_by_player ON sign_ins (player_id);
CREATE INDEX sign_ins_by_age ON sign_ins (renewed_at);

CREATE TABLE games (
    id $SERIAL,
    seats INTEGER NOT NULL,
    win_score INTEGER NOT NULL,
    championship INTEGER NOT NULL,
    state INTEGER NOT NULL,
    hand INTEGER NOT NULL,
    score1 INTEGER NOT NULL,
    score2 INTEGER NOT NULL,
    winner INTEGER NOT NULL,
    claimed INTEGER NOT NULL,
    opened_at BIGINT NOT NULL
);
CREATE INDEX games_by_state ON games (state, seats, win_score, championship, id);

CREATE TABLE seats (
    game_id BIGINT NOT NULL,
    seat INTEGER NOT NULL,
    player_id TEXT NOT NULL,
    taken_at BIGINT NOT NULL,
    seen_at BIGINT NOT NULL,
    reserved INTEGER NOT NULL,
    glove INTEGER NOT NULL,
    has_left INTEGER NOT NULL,
    PRIMARY KEY (game_id, seat)
) $KEYED;

CREATE TABLE hands (
    game_id BIGINT NOT NULL,
    number INTEGER NOT NULL,
    deck TEXT NOT NULL,
    leader INTEGER NOT NULL,
    score1 INTEGER NOT NULL,
    score2 INTEGER NOT NULL,
    moves TEXT NOT NULL,
    dealt_at BIGINT NOT NULL,
    PRIMARY KEY (game_id, number)
) $KEYED;
CREATE INDEX hands_by_age ON hands (dealt_at);

CREATE TABLE chat (
    game_id BIGINT NOT NULL,
    number INTEGER NOT NULL,
    player_id TEXT NOT NULL,
    phrase TEXT NOT NULL,
    sent_at BIGINT NOT NULL,
    PRIMARY KEY (game_id, number)
) $KEYED;
CREATE INDEX chat_by_age ON chat (sent_at);

CREATE TABLE ladders (
    ladder INTEGER NOT NULL,
    player_id TEXT NOT NULL,
    points INTEGER NOT NULL,
    PRIMARY KEY (ladder, player_id)
) $KEYED;
CREATE INDEX ladders_by_rank ON ladders (ladder, points DESC, player_id);

CREATE TABLE championships (
    id INTEGER PRIMARY KEY,
    closes_at BIGINT NOT NULL,
    closed INTEGER NOT NULL
);

CREATE TABLE entries (
    registration $SERIAL,
    championship INTEGER NOT NULL,
    player_id TEXT NOT NULL,
    points INTEGER NOT NULL,
    games INTEGER NOT NULL,
    place INTEGER NOT NULL,
    registered_at BIGINT NOT NULL,
    UNIQUE (player_id, championship)
);
CREATE INDEX entries_by_place ON entries (championship, place)
)";

constexpr std::string_view kVersion2 = "ALTER TABLE players ADD COLUMN may_pay_glove INTEGER NOT NULL DEFAULT 0";

/// 0 for a game in play when this came in, whose turn is timed from its next move.
constexpr std::string_view kVersion3 = "ALTER TABLE games ADD COLUMN turn_since BIGINT NOT NULL DEFAULT 0";

/// For each client that signed up lately, the moment in microseconds since 1970 at which its allowance of sign-ups is
/// whole again. Here rather than in each process, so that all processes count alike, and a transaction that is undone
/// undoes its count.
constexpr std::string_view kVersion4 = R"(
CREATE TABLE sign_ups (
    client TEXT PRIMARY KEY,
    full_at BIGINT NOT NULL
) $KEYED;
CREATE INDEX sign_ups_by_full_at ON sign_ups (full_at)
)";

/// A receipt for each PostgreSQL transaction that writes, made in it right before its COMMIT, so that whether it
/// committed can be learned on another connection when the answer to the COMMIT is lost. To learn it, a lookup makes
/// one of its own under the same token with `kept` false: where the transaction's receipt is already there, that waits
/// until the transaction has ended; where it is not, it never can be, and the transaction cannot commit. `latest` is
/// the moment, on the database's own clock, after which the transaction may no longer commit: the check is deferred
/// to the COMMIT itself. Dropped a minute after that, when no lookup can need it any more.
constexpr std::string_view kVersion5Postgres = R"(
CREATE TABLE commit_receipts (
    token BIGINT PRIMARY KEY,
    kept BOOLEAN NOT NULL,
    latest TIMESTAMPTZ NOT NULL
);
CREATE FUNCTION commit_in_time() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN IF clock_timestamp() > NEW.latest THEN RAISE EXCEPTION ''the time for the database ran out'' USING ERRCODE = ''BR001''; END IF; RETURN NULL; END';
CREATE CONSTRAINT TRIGGER commit_in_time AFTER INSERT ON commit_receipts DEFERRABLE INITIALLY DEFERRED
    FOR EACH ROW WHEN (NEW.kept) EXECUTE FUNCTION commit_in_time()
)";

/// One version of the schema, as each engine has it.
struct Migration {
    std::string_view both;
    std::string_view postgresOnly;
};

/// A change of schema is a further entry; the ones before it never change.
constexpr std::array kMigrations{Migration{kVersion1}, Migration{kVersion2}, Migration{kVersion3}, Migration{kVersion4},
                                 Migration{.postgresOnly = kVersion5Postgres}};

std::string inDialect(std::string_view script, Engine engine) {
    const bool sqlite = engine == Engine::Sqlite;
    const auto serial =
        sqlite ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY";
    return replaceAll(replaceAll(script, "$SERIAL", serial), "$KEYED", sqlite ? "WITHOUT ROWID" : "");
}

/// A statement ends with a semicolon at the end of a line, so that a function's body may hold semicolons of its own.
std::vector<std::string> statementsOf(const std::string& script) {
    constexpr std::string_view kEnd = ";\n";
    std::vector<std::string> statements;
    for (std::size_t start = 0; start < script.size();) {
        const std::size_t end = std::min(script.find(kEnd, start), script.size());
        if (script.find_first_not_of(" \n", start) < end)
            statements.push_back(script.substr(start, end - start));
        start = end + kEnd.size();
    }
    return statements;
}

} // namespace

void migrate(Transaction& sql, Engine engine) {
    sql.execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    auto version = sql.number("SELECT MAX(version) FROM schema_version");
    if (version > std::ssize(kMigrations))
        throw StorageError("its schema (version " + std::to_string(version) + ") is newer than this server");
    while (version < std::ssize(kMigrations)) {
        const Migration& migration = kMigrations.at(version);
        std::string script(migration.both);
        if (engine == Engine::Postgres)
            script += migration.postgresOnly;
        for (const std::string& statement : statementsOf(inDialect(script, engine)))
            sql.execute(statement);
        sql.execute("INSERT INTO schema_version VALUES (?)", ++version);
    }
}

} // namespace briscola::server
