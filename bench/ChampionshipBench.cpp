// Measures the championship's three lists in the whole app, with all that lies beneath it: the partial ranking, which
// ranks every participant and shows twenty; the final ranking and the Palmares, which show every row of their reply.
// Exits with 1 when a target is missed.

#include "Mobile/Viewer/Campionato/Viewer/ListRow.h"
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
constexpr int kPastResults = 3000;
/// Where the player stands in the final ranking, so that "Mia posizione" scrolls deep into the list.
constexpr int kOwnPosition = 7000;
constexpr int kLoads = 9;
constexpr int kDragFrames = 300;
/// A quick finger: a new row comes into view every few frames.
constexpr double kDragStep = 24;

int below(int bound) {
    return toInt(randomUnit() * bound);
}

std::string idOf(int index, int ownIndex) {
    return index == ownIndex ? pubSettings().pid : std::to_string(index + 1000);
}

/// In no order, and with many equal points, as in a real week.
Variables participants() {
    Variables reply;
    for (int index = 0; index < kParticipants; ++index) {
        const std::string id = idOf(index, 0);
        std::ostringstream row;
        row << "Giocatore " << id << ';' << id << ';' << 2 * below(50) << ";0;2024-3-" << 4 + below(3)
            << " 13:" << zeroPadded(below(60), 2) << ':' << zeroPadded(below(60), 2);
        reply.set(std::to_string(index), row.str());
    }
    return reply;
}

/// Ranked by the server, in no order of keys.
Variables finalStandings() {
    Variables reply;
    for (int index = 0; index < kParticipants; ++index) {
        const int position = (index * 7919) % kParticipants + 1;
        const std::string id = idOf(position, kOwnPosition);
        reply.set(std::to_string(index), "Giocatore " + id + ";" + id + ";" + std::to_string(kParticipants - position) +
                                             ";" + std::to_string(position));
    }
    return reply;
}

/// One a week, from long before the first week that the app has known.
Variables pastResults() {
    Variables reply;
    for (int week = 0; week < kPastResults; ++week) {
        const Date start = localDate(fromLocalDate({1966, 1, 3}) + std::chrono::days(7 * week));
        reply.set(std::to_string(week), std::to_string(start.year) + "-" + std::to_string(start.month) + "-" +
                                            std::to_string(start.day) + " 00:00:00;" + std::to_string(1 + below(40)) +
                                            ";" + std::to_string(2 * below(50)));
    }
    return reply;
}

class ChampionshipBench : App {
public:
    ChampionshipBench(int width, int height, Report& report) : _size{width, height}, _report(report) {}

    void partialRanking() {
        std::printf("Partial ranking of %d at %dx%d\n", kParticipants, _size.first, _size.second);
        start();
        network.answer("getladderCampionatoParziale", participants());
        openChampionship();
        tapText("Entra");
        waitForScreen(E_TAB::E_CAMPIONATO_DETT);
        repaint();
        measure("Classifica parziale", {"Mia posizione"});
    }

    void finalRanking() {
        std::printf("Final ranking of %d at %dx%d\n", kParticipants, _size.first, _size.second);
        // Saturday, when the week's ranking is final.
        clock.setNow(fromLocalDate({2024, 3, 9, 10}));
        start();
        network.answer("getladderCampionatoFinale", finalStandings());
        tapText("Campionato");
        waitForScreen(E_TAB::E_CAMPIONATO_LADDER);
        advance(1s);
        tapText("Chiudi");
        advance(1s);
        repaint();
        measure("Primi 20", {"Mia posizione", "Primi 20"});
    }

    void palmares() {
        std::printf("Palmares of %d at %dx%d\n", kPastResults, _size.first, _size.second);
        start();
        network.answer("getMyHistory", pastResults());
        openChampionship();
        repaint();
        measure("Palmares", {}, [this] {
            pressBack();
            advance(1s);
        });
    }

private:
    void start() { reachHome("Anna Rossi", {.stageWidth = _size.first, .stageHeight = _size.second}); }

    void openChampionship() {
        tapText("Campionato");
        waitForScreen(E_TAB::E_CAMPIONATO_HP);
    }

    /// Loads by `first`, then by `again` in turn, or by `first` after `close` when nothing is given; then drags.
    void measure(std::string_view first, const std::vector<std::string_view>& again,
                 const std::function<void()>& close = {}) {
        std::vector<double> loads{timeOfLoad(first)};
        while (loads.size() < kLoads) {
            if (close)
                close();
            loads.push_back(timeOfLoad(again.empty() ? first : again.at(loads.size() % again.size())));
        }
        _report.atMost("list shown, slowest", std::ranges::max(loads), "ms", 100);
        const std::vector<double> frames = dragFrames();
        _report.atMost("frame of a drag, median", median(frames), "ms", 8);
        Report::figure("frame of a drag, slowest", std::ranges::max(frames), "ms");
    }

    /// From the tap to the painted rows. Their pictures come afterwards.
    double timeOfLoad(std::string_view button) {
        const double time = millisecondsOf([&] {
            tapText(button);
            advance(network.latency);
            repaint();
        });
        if (shown<ListRow>().empty())
            throw std::runtime_error("no list was shown");
        advance(1s);
        return time;
    }

    /// Up the list from the top, and back down from its end. Each repaints the whole stage, although the window
    /// repaints only the list.
    std::vector<double> dragFrames() {
        auto& pane = *shown<ScrollPane>().at(0);
        pane.scrollTo(0);
        advance(1s);
        const Rect bounds = pane.stageBounds();
        const auto fingerDown = [&](double step) {
            const Point finger{bounds.center().x, step < 0 ? bounds.bottom() - 1 : bounds.y + 1};
            press(finger);
            return finger;
        };
        double step = -kDragStep;
        Point finger = fingerDown(step);
        double travelled = 0;
        std::vector<double> times(kDragFrames);
        std::ranges::generate(times, [&] {
            const bool atEnd =
                step < 0 ? pane.scrollPosition() >= pane.maxScrollPosition() : pane.scrollPosition() <= 0;
            if (atEnd || !bounds.contains({finger.x, finger.y + step})) {
                release(finger);
                if (atEnd)
                    step = -step;
                finger = fingerDown(step);
            }
            finger.y += step;
            const double before = pane.scrollPosition();
            const double time = millisecondsOf([&] {
                movePointer(finger);
                advance(kFrame);
                repaint();
            });
            travelled += std::abs(pane.scrollPosition() - before);
            return time;
        });
        release(finger);
        if (travelled < kDragFrames * kDragStep / 2)
            throw std::runtime_error("the list did not follow the finger");
        return times;
    }

    std::pair<int, int> _size;
    Report& _report;
};

} // namespace
} // namespace briscola::bench

int main() {
    return briscola::bench::exitStatusOf([] {
        briscola::bench::Report report;
        for (const auto& [width, height] : {std::pair{720, 1280}, {1080, 1920}}) {
            briscola::bench::ChampionshipBench(width, height, report).partialRanking();
            briscola::bench::ChampionshipBench(width, height, report).finalRanking();
            briscola::bench::ChampionshipBench(width, height, report).palmares();
        }
        return report.exitStatus();
    });
}
