#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace briscola::art {

/// One file to generate.
struct Job {
    std::filesystem::path sourceDir; ///< The repository's art folder.
    std::filesystem::path outputDir;
    std::filesystem::path name; ///< Relative to `outputDir`, such as "cards/nd1gif.png".
};

/// The `main` of a generator, whose arguments are SOURCE_DIR OUTPUT_DIR NAME... Writes the bytes that `make` returns
/// for each name. `make` runs on several threads at once and reports a failure by throwing.
int generate(int argc, char** argv, const std::function<std::string(const Job&)>& make);

/// Throws when the file cannot be read.
std::string readFile(const std::filesystem::path& path);

} // namespace briscola::art
