#pragma once

#include <filesystem>
#include <string>

namespace briscola::players {

/// A new directory, which is removed with this object.
class TempDir {
public:
    /// Not under TMPDIR by default, which may be closed to other users or too long for the path of a socket.
    explicit TempDir(const std::filesystem::path& parent = "/tmp");
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    std::string operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

} // namespace briscola::players
