#include "server/storage/Schema.h"

#include "common/Text.h"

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

/// A change of schema is a further entry; the ones before it never change.
constexpr std::array kMigrations{kVersion1, kVersion2, kVersion3, kVersion4};

std::string inDialect(std::string_view script, Engine engine) {
    const bool sqlite = engine == Engine::Sqlite;
    const auto serial =
        sqlite ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY";
    return replaceAll(replaceAll(script, "$SERIAL", serial), "$KEYED", sqlite ? "WITHOUT ROWID" : "");
}

} // namespace

void migrate(Transaction& sql, Engine engine) {
    sql.execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    auto version = sql.number("SELECT MAX(version) FROM schema_version");
    if (version > std::ssize(kMigrations))
        throw StorageError("its schema (version " + std::to_string(version) + ") is newer than this server");
    while (version < std::ssize(kMigrations)) {
        for (const std::string& statement : split(inDialect(kMigrations.at(version), engine), ';'))
            sql.execute(statement);
        sql.execute("INSERT INTO schema_version VALUES (?)", ++version);
    }
}

} // namespace briscola::server
