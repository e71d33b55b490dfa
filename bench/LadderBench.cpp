// Measures the frames while a full ladder is dragged from its top to its bottom and back, in the whole app at 1080x1920
// against the real server in this process. Exits with 1 when a target is missed.

#include "Platform/Controls/DataGrid.h"
#include "Report.h"
#include "Utils/PubSettings.h"
#include "support/world/App.h"
#include "support/world/Ladder.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace briscola::bench {
namespace {

using namespace test;

constexpr int kPlayers = 40;
constexpr int kFrames = 400;
constexpr double kStroke = 1000;
constexpr double kFrameTarget = 8;

class LadderBench : App {
public:
    int run() {
        std::string friends;
        for (const std::string& id : fillLadders(world, kPlayers))
            friends += id + ",";
        reachHome("Anna Rossi", {.stageWidth = 1080, .stageHeight = 1920});
        pubSettings().friendlist = friends;

        choose("Classifica");
        measureDrag("friends ladder");
        choose("Tutti");
        choose("Primi 20");
        // Upright, nearly all of the twenty rows are in view at once.
        rotate();
        advance(1s);
        measureDrag("general ladder");
        return _report.exitStatus();
    }

private:
    void choose(std::string_view label) {
        tapText(label);
        advance(1s);
    }

    /// A frame is the move, the rows and pictures that it brings into view, and a repaint of the whole stage.
    void measureDrag(const std::string& name) {
        const DataGrid& grid = *shown<DataGrid>().at(0);
        if (grid.rows().empty())
            throw std::runtime_error("the ladder is empty");
        const Point start{grid.stageBounds().center().x, grid.stageBounds().bottom() - 1};
        repaint();
        press(start);

        std::vector<double> times;
        times.reserve(kFrames);
        for (int frame = 0; frame < kFrames; ++frame) {
            times.push_back(millisecondsOf([&] {
                movePointer({start.x, start.y - kStroke * std::sin(std::numbers::pi * frame / kFrames)});
                advance(kFrame);
                repaint();
            }));
        }
        release(start);
        _report.atMost((name + " drag, median").c_str(), median(times), "ms", kFrameTarget);
    }

    Report _report;
};

} // namespace
} // namespace briscola::bench

int main() {
    return briscola::bench::exitStatusOf([] { return briscola::bench::LadderBench().run(); });
}
