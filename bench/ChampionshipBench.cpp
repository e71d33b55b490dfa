// Measures the partial ranking in the whole app, with all that lies beneath it. Exits with 1 when a target is missed.

#include "Mobile/Viewer/Campionato/Viewer/BoxClassifica.h"
#include "Platform/Controls/ScrollPane.h"
#include "Report.h"
#include "Utils/PubSettings.h"
#include "common/Text.h"
#include "support/world/App.h"

#include <sstream>

namespace briscola::bench {
namespace {

using namespace test;

constexpr int kParticipants = 10000;
constexpr int kLoads = 9;
constexpr int kDragFrames = 200;
constexpr double kDragStep = 3;

/// In no order, and with many equal points, as in a real week.
Variables participants() {
    const auto below = [](int bound) { return toInt(randomUnit() * bound); };
    Variables reply;
    for (int index = 0; index < kParticipants; ++index) {
        const std::string id = index == 0 ? pubSettings().pid : std::to_string(index);
        std::ostringstream row;
        row << "Giocatore " << id << ';' << id << ';' << 2 * below(50) << ";0;2024-3-" << 4 + below(3)
            << " 13:" << zeroPadded(below(60), 2) << ':' << zeroPadded(below(60), 2);
        reply.set(std::to_string(index), row.str());
    }
    return reply;
}

class ChampionshipBench : App {
public:
    void run(int width, int height, Report& report) {
        std::printf("Partial ranking at %dx%d\n", width, height);
        reachHome("Anna Rossi", {.stageWidth = width, .stageHeight = height});
        network.answer("getladderCampionatoParziale", participants());
        tapText("Campionato");
        waitForScreen(E_TAB::E_CAMPIONATO_HP);
        tapText("Entra");
        waitForScreen(E_TAB::E_CAMPIONATO_DETT);
        repaint();

        std::vector<double> loads{timeOfLoad("Classifica parziale")};
        while (loads.size() < kLoads)
            loads.push_back(timeOfLoad("Mia posizione"));
        report.atMost("10,000 players shown, slowest", std::ranges::max(loads), "ms", 100);
        report.atMost("frame of a drag, median", median(dragFrames()), "ms", 8);
    }

private:
    /// From the tap to the painted rows. Their pictures come afterwards.
    double timeOfLoad(std::string_view button) {
        const double time = millisecondsOf([&] {
            tapText(button);
            advance(network.latency);
            repaint();
        });
        if (shown<BoxClassifica>().empty())
            throw std::runtime_error("no ranking was shown");
        advance(1s);
        return time;
    }

    /// Each repaints the whole stage, although the window repaints only the list.
    std::vector<double> dragFrames() {
        Point finger = shown<ScrollPane>().at(0)->stageBounds().center();
        press(finger);
        std::vector<double> times(kDragFrames);
        std::ranges::generate(times, [&] {
            finger.y += kDragStep;
            return millisecondsOf([&] {
                movePointer(finger);
                advance(kFrame);
                repaint();
            });
        });
        release(finger);
        return times;
    }
};

} // namespace
} // namespace briscola::bench

int main() {
    briscola::bench::Report report;
    for (const auto& [width, height] : {std::pair{720, 1280}, {1080, 1920}})
        briscola::bench::ChampionshipBench().run(width, height, report);
    return report.exitStatus();
}
