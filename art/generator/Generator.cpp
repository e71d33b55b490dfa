/*
 * Runs a generator's jobs on a pool of threads and gives it file access. The workers share one
 * atomic counter over the command line, so each name is taken once, in no fixed order of
 * completion. A job that fails is reported and the others still run; the exit status tells the
 * outcome.
 */
#include "art/generator/Generator.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace briscola::art {
namespace {

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    // The flush brings a late write error to light here, since the destructor would swallow it.
    if (!(file << bytes << std::flush))
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace

int generate(int argc, char** argv, const std::function<std::string(const Job&)>& make) {
    constexpr int kFirstName = 3;
    if (argc <= kFirstName) {
        std::cerr << "usage: " << argv[0] << " SOURCE_DIR OUTPUT_DIR NAME...\n";
        return 2;
    }

    std::atomic<int> next = kFirstName;
    std::atomic<bool> failed = false;
    const auto work = [&] {
        // `next++` hands out an index in one atomic step, so two workers cannot get the same name.
        for (int index = next++; index < argc; index = next++) {
            const Job job{std::filesystem::absolute(argv[1]), argv[2], argv[index]};
            // An exception that left a thread's function would end the whole process.
            try {
                writeFile(job.outputDir / job.name, make(job));
            } catch (const std::exception& error) {
                std::cerr << job.name.string() + ": " + error.what() + "\n";
                failed = true;
            }
        }
    };
    // `hardware_concurrency` may return 0 when the count is unknown.
    std::vector<std::thread> workers(std::max(1U, std::thread::hardware_concurrency()));
    for (auto& worker : workers)
        worker = std::thread(work);
    for (auto& worker : workers)
        worker.join();
    return failed ? 1 : 0;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return std::move(bytes).str();
}

} // namespace briscola::art
