/*
 * Creates a uniquely named directory and deletes it with its contents on destruction.
 */
#include "tests/support/players/TempDir.h"

#include <stdexcept>

namespace briscola::players {

TempDir::TempDir(const std::filesystem::path& parent) {
    std::string pattern = parent / "briscola-test-XXXXXX";
    // `mkdtemp` writes the final name over the X's, so `pattern` must be writable.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary directory");
    _path = pattern;
}

TempDir::~TempDir() {
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

} // namespace briscola::players
