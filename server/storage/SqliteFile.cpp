#include "server/storage/Database.h"

#include <sys/stat.h>

#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <utility>

// SQLite's file, which must stay the one that was opened, and its log, which must stay small beside it.
namespace briscola::server {

using namespace std::string_view_literals;

namespace {

// With a write-ahead log at NORMAL a commit survives the death of the process. A power cut may lose the last moments,
// but never leaves half a transaction. The log begins again from its start only when a writer finds all of it copied
// into the file while no reader uses it, which under a steady load of reads and writes is seldom; so the checkpointer
// begins it again itself once it has grown past `kLogLimit`, and SQLite then cuts the file back to that size.
constexpr std::int64_t kLogLimit = 4194304;
constexpr std::array kSqliteSetup{"PRAGMA journal_mode = WAL"sv, "PRAGMA synchronous = NORMAL"sv,
                                  "PRAGMA cache_size = -16384"sv, "PRAGMA wal_autocheckpoint = 20000"sv};
/// A frame of the log holds a page, of 4 KiB.
constexpr std::int64_t kLogRestartFrames = kLogLimit / 4096;
/// How often the checkpointer looks at the size of the log, which may grow by megabytes in a tenth of a second.
constexpr std::chrono::milliseconds kLogWatchPeriod(10);
/// How long the writers may be held back while the log begins again: as long as the readers in hand take to finish.
constexpr std::chrono::milliseconds kLogRestartPatience(10);
constexpr std::string_view kFileReplaced =
    "another file has been put in the place of the database file: nothing is read or written until the one that was"
    " opened is back, or the server is restarted";
constexpr std::string_view kLogFinished =
    "the log of the database file that was opened has been copied into it, wherever that file is now, and nothing"
    " more is written to it";

/// `path` as an SQLite address that opens the file there, and makes none when there is none: a file that went between
/// the look at its place and its opening must not be made anew.
std::string existingFile(const std::string& path) {
    std::string address = path.starts_with('/') ? "file://" : "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#')
            address += c == '%' ? "%25" : c == '?' ? "%3F" : "%23";
        else
            address += c;
    }
    return address + "?mode=rw";
}

} // namespace

/// Opens the file that was opened first, and no other, and never makes one once the schema is up to date.
std::unique_ptr<Connection> Database::openSqlite(Deadline deadline) {
    const bool onDisk = _address != kInMemory;
    if (onDisk && _opened)
        refuseUnlessInPlace(nullptr);
    std::unique_ptr<Connection> connection;
    try {
        connection =
            std::make_unique<Connection>(_engine, onDisk && _opened ? existingFile(_address) : _address, deadline);
    } catch (const StorageError&) {
        if (onDisk && _opened)
            refuseUnlessInPlace(nullptr); // It went while this opened it.
        throw;
    }
    connection->generation = _unusableFound.load();
    // Before it reads anything, and so before it opens the log that it finds beside the file.
    struct stat found {};
    if (onDisk && !_opened && stat(_address.c_str(), &found) == 0 && connection->usable())
        _file = FileIdentity{.device = found.st_dev, .inode = found.st_ino};
    else if (onDisk)
        refuseUnlessInPlace(connection.get());
    for (const std::string_view statement : kSqliteSetup)
        connection->run(statement, {}, 1);
    connection->run("PRAGMA journal_size_limit = " + std::to_string(kLogLimit), {}, 1);
    return connection;
}

/// When its file is no longer where it was opened, its log is first finished through it. One that cannot finish it by
/// `deadline` is set aside for the checkpointer, unless another is already.
void Database::close(std::unique_ptr<Connection>& connection, Deadline deadline) {
    if (connection && _file && placeOfFile() != Place::There && !finishLog(*connection, deadline)) {
        const std::scoped_lock lock(_oldFileMutex);
        if (!_setAside && !_logFinished)
            _setAside = std::move(connection);
    }
    connection.reset();
}

/// Answers whether the log is finished, by this connection or before.
bool Database::finishLog(Connection& connection, Deadline deadline) {
    const std::scoped_lock lock(_oldFileMutex);
    if (_logFinished)
        return true;
    try {
        connection.setDeadline(deadline);
        // SQLite answers whether a reader or a writer kept it from finishing.
        _logFinished = connection.run(kFinishLog, {}, 3).front() == "0";
    } catch (const StorageError&) {
        return false; // The file itself has failed, and the next try may find it well again.
    }
    if (_logFinished) {
        _setAside.reset();
        if (_notices)
            _notices(std::string(kLogFinished));
    }
    return _logFinished;
}

void Database::finishSetAsideLog(Deadline deadline) {
    std::unique_ptr<Connection> connection;
    {
        const std::scoped_lock lock(_oldFileMutex);
        connection = std::move(_setAside);
    }
    close(connection, deadline);
}

Database::Place Database::placeOfFile() const {
    struct stat found {};
    if (stat(_address.c_str(), &found) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Place::Gone : Place::There; // Opening it will say what is wrong.
    return !_file || *_file == FileIdentity{.device = found.st_dev, .inode = found.st_ino} ? Place::There
                                                                                           : Place::Replaced;
}

/// Throws unless the file at the address is the one that was opened first, and `opened`, if any, has that one open.
void Database::refuseUnlessInPlace(const Connection* opened) {
    const Place place = placeOfFile();
    if (place == Place::There && (opened == nullptr || opened->usable())) {
        if (opened != nullptr) {
            const std::scoped_lock lock(_oldFileMutex);
            _logFinished = false; // It is back, and it is written again.
        }
        return;
    }
    forgetUnusableConnections();
    throw StorageError(std::string(place == Place::Replaced ? kFileReplaced : kFileGone));
}

/// Copies what it can of the log into the file, beside the writers, and answers how many frames the log holds.
std::int64_t Database::copyLog(Connection& connection) {
    // Whether it was kept from copying all, the frames in the log, and those copied.
    return std::stoll(connection.run("PRAGMA wal_checkpoint(PASSIVE)", {}, 3).at(1));
}

/// Copies what is left of the log into the file and begins it again, with this process's writers held back on their
/// mutex, rather than on SQLite's lock, which they would poll; it waits there only for the readers in hand. First it
/// copies, beside the writers, what came while it copied, until little comes: what is copied, and what is on the disk,
/// is not copied or flushed again, and the writers wait for no more than that little.
void Database::restartLog(Connection& connection, std::int64_t frames) {
    constexpr int kMostRounds = 3;
    constexpr std::int64_t kFewFrames = 64;
    for (int round = 0; round < kMostRounds; ++round) {
        const std::int64_t before = std::exchange(frames, copyLog(connection));
        if (frames - before < kFewFrames)
            break;
    }
    if (frames < kLogRestartFrames)
        return; // A writer has begun it anew.
    const auto deadline = std::chrono::steady_clock::now() + kLogRestartPatience;
    const std::unique_lock writers(_writerMutex, deadline);
    if (!writers.owns_lock())
        return;
    connection.setDeadline(deadline);
    connection.run("PRAGMA wal_checkpoint(RESTART)", {}, 3);
}

/// Copies SQLite's log into the database file. Left to SQLite, that happens inside a commit while every other writer
/// waits, so its own threshold is set high, and when that is reached little is left to copy.
void Database::checkpointUntil(const std::stop_token& stop) {
    std::unique_ptr<Connection> connection;
    std::mutex mutex;
    std::unique_lock sleeping(mutex);
    std::condition_variable_any alarm;
    const std::string log = _address + "-wal";
    auto due = std::chrono::steady_clock::now();
    while (!alarm.wait_for(sleeping, stop, kLogWatchPeriod, [&] { return stop.stop_requested(); })) {
        std::error_code absent;
        const auto logSize = std::filesystem::file_size(log, absent);
        if (std::chrono::steady_clock::now() < due && (absent || logSize <= kLogLimit))
            continue;
        due = std::chrono::steady_clock::now() + kCheckpointPeriod;
        const Deadline deadline = std::chrono::steady_clock::now() + _patience;
        finishSetAsideLog(deadline);
        try {
            dropIfStale(connection);
            if (!connection)
                connection = connect(deadline);
            connection->setDeadline(deadline);
            if (const std::int64_t frames = copyLog(*connection); frames >= kLogRestartFrames)
                restartLog(*connection, frames);
        } catch (const StorageError&) {
            if (connection && !connection->usable())
                forgetUnusableConnections();
            close(connection, deadline); // Nothing is lost, and the next round tries again.
        }
    }
}

} // namespace briscola::server
