// Plays a hundred games in the whole app, against the real server in this process, and measures what memory they leave
// behind. Exits with 1 when the target is missed.

#include "Report.h"
#include "support/device/TableDriver.h"
#include "support/world/App.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace briscola::bench {
namespace {

using namespace test;

constexpr int kEarlyGames = 5;
constexpr int kGames = 100;

double residentMegabytes() {
    double pages = 0;
    double resident = 0;
    if (!(std::ifstream("/proc/self/statm") >> pages >> resident))
        throw std::runtime_error("the system does not tell the memory in use");
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

class MemoryBench : App {
public:
    int run() {
        reachHome();
        double early = 0;
        for (int game = 1; game <= kGames; ++game) {
            playGame(game % 2 == 0 ? 4 : 2);
            if (game == kEarlyGames)
                early = residentMegabytes();
        }
        std::printf("  %.1f MB after %d games, %.1f MB after %d\n", early, kEarlyGames, residentMegabytes(), kGames);
        Report report;
        report.atMost("memory grown from game 5 to 100", residentMegabytes() - early, "MB", 5);
        return report.exitStatus();
    }

private:
    /// Against new opponents each time, who bring their own names and pictures.
    void playGame(int seats) {
        for (int seat = 1; seat < seats; ++seat)
            world.addAccount("Rivale " + std::to_string(++_opponents)).quickMatch(seats, 1);
        tapText(seats == 2 ? "Gioca 1v1" : "Gioca 2v2");
        tapText("Veloce");
        tapText("Gioca Subito");
        const bool ended = TableDriver(*this).playUntil([this] {
            // What is never painted would fill no cache.
            if (TableDriver::ownTurn() || TableDriver::showsEndScreen())
                repaint();
            return TableDriver::showsEndScreen();
        });
        if (!ended)
            throw std::runtime_error("the game did not go as planned");
        tapText("Torna al menù principale");
        waitFor(atHome, "the home screen");
        repaint();

        // These records are the virtual phone's, not the app's.
        world.removePlayers();
        network.forgetSent();
        speaker.played.clear();
        host.traces.clear();
    }

    int _opponents = 0;
};

} // namespace
} // namespace briscola::bench

int main() {
    return briscola::bench::exitStatusOf([] { return briscola::bench::MemoryBench().run(); });
}
