#pragma once

#include "tests/server/Processes.h"
#include "tests/server/ServerFixture.h"

namespace briscola::players {

/// An empty database on disk, of the engine that the test's parameter names.
class WithDatabase : public testing::WithParamInterface<std::string> {
protected:
    WithDatabase() {
        if (GetParam() == "PostgreSQL")
            _postgres.emplace();
    }

    std::string db() const { return _postgres ? _postgres->url() : _directory / "a game=1.db"; }

private:
    TempDir _directory;
    std::optional<Postgres> _postgres;
};

/// For the tests that between them run every SQL statement.
class OnBothEngines : public WithDatabase, public ServerFixture {
protected:
    OnBothEngines() : ServerFixture({.db = db()}) {}
};

#define INSTANTIATE_FOR_BOTH_ENGINES(Suite)                                                                            \
    INSTANTIATE_TEST_SUITE_P(, Suite, testing::Values("SQLite", "PostgreSQL"),                                         \
                             [](const auto& engine) { return engine.param; })

} // namespace briscola::players
