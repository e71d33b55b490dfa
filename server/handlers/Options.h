#pragma once

#include "server/storage/Connection.h"

#include <functional>
#include <string>

namespace briscola::server {

struct Options {
    /// A file for SQLite, ":memory:" or a PostgreSQL address (see `engineOf`).
    std::string db = "briscola.db";
    /// The base address as players reach it, ending in "/". Picture addresses and the cookie's scope come from it.
    std::string publicUrl = "http://127.0.0.1:8080/briscola/";
    /// The period of the app's polling timer.
    int pollMs = 700;
    /// Lets `checkuser` pass without a token for an id that is no account's or guest's.
    bool allowDebugLogin = false;
    /// The accounts and guests that one client address may make in an hour; 0 for any number.
    int signUpsPerHour = 30;
    /// How long a request may take over its database work, counted from when it was read; then it fails with
    /// "storage failed", having changed nothing.
    std::chrono::milliseconds storagePatience = kStoragePatience;
    /// Takes one line about each failure of the server's own.
    std::function<void(const std::string&)> log;
    /// Asked before every SQL statement, with its text; true makes that statement fail. For tests.
    std::function<bool(std::string_view statement)> storageFault;
};

} // namespace briscola::server
