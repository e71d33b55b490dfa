// Measures a table of 2 vs 2 at 1080x1920, against the real server in this process. Exits with 1 when a target is
// missed.

#include "Mobile/Localization/MobLocalization.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/Viewer/GameOption/ButtonOption.h"
#include "Mobile/Viewer/Table/BriscolaMob.h"
#include "Report.h"
#include "Utils/PubSettings.h"
#include "support/device/TableDriver.h"
#include "support/world/World.h"

#include <stdexcept>

namespace briscola::bench {
namespace {

using namespace test;

constexpr int kSeats = 4;
constexpr int kRepaints = 200;
constexpr int kLaterDeals = 4;

// A game that goes astray ends the run by exception, because figures taken from it would mean
// nothing.
void require(bool reached) {
    if (!reached)
        throw std::runtime_error("the game did not go as planned");
}

class TableBench : Device {
public:
    TableBench() : Device({.stageWidth = 1080, .stageHeight = 1920}) {
        // The stage sizes and the parent stage are set before the table is made at the end of this
        // constructor.
        mobSettings().stageW = stage().fullScreenWidth();
        mobSettings().stageH = stage().fullScreenHeight();
        pubSettings().parentStage = &stage();
        MobLoc_It();
        _world.signInDevice();
        _world.server().random.rigGame(kSeats, 2, {1, 2, 1, 2, 1});
        _table = make<BriscolaMob>(stage(), _world.seatDevice(kSeats, 3));
    }

    int run() {
        measureWaiting();
        // Kept by reference because measureIdle makes this guest stall later on.
        players::ScriptedPlayer& leader = _world.addGuest({.thinking = 5s});
        leader.quickMatch(kSeats, 3);
        // The device and the leader fill two seats, so this adds guests for seats 3 and 4.
        for (int seat = 3; seat <= kSeats; ++seat)
            _world.addGuest().quickMatch(kSeats, 3);
        _report.atMost("first deal", timeOfDeal(), "ms", 100);
        measureIdle(leader);

        // The repaint and info panel figures are taken at the device's own turn, and
        // measureLaterDeals plays on from there.
        require(_driver.waitForOwnTurn());
        measureRepaint();
        measureInfoPanel();
        measureLaterDeals();
        return _report.exitStatus();
    }

private:
    // Both counters are read before and after `work`, so the result is their growth: 12 before and
    // 15 after gives 3. `work` must not clear the list of decoded sounds, or the difference would
    // come out too low.
    int jobsDuring(const Callback& work) {
        const auto jobs = [this] { return Image::pixelJobs() + static_cast<int>(speaker.decoded.size()); };
        const int before = jobs();
        work();
        return jobs() - before;
    }

    void measureWaiting() {
        const auto waitAWhile = [this] {
            advance(5s);
            repaint();
        };
        // The first round goes uncounted, so that what is decoded once for the first painting does
        // not break the limit of 0.
        waitAWhile();
        _report.atMost("decoded again while waiting", jobsDuring(waitAWhile), "", 0);
    }

    /// All that it takes to get from an empty table to painted cards, the server's answers included.
    double timeOfDeal() {
        // No card may be showing at the start, or the wait would end at once and only the repaint
        // would be timed.
        return millisecondsOf([this] {
            require(advanceUntil([] { return !shown<carta>().empty(); }));
            repaint();
        });
    }

    void measureRepaint() {
        // An untimed repaint first takes up whatever has changed since the last one. The median
        // then keeps a few slow runs out of the 200 from deciding the result.
        repaint();
        std::vector<double> times(kRepaints);
        std::ranges::generate(times, [this] { return millisecondsOf([this] { repaint(); }); });
        _report.atMost("full repaint, median", median(times), "ms", 8);
    }

    /// The leader thinks, while polls and keep-alives come and go.
    void measureIdle(players::ScriptedPlayer& leader) {
        leader.stalling = true;
        advance(5s);
        // Drops a request left over from the five seconds of settling, so that the one read below
        // can only come from the idle minute.
        takeRepaintRequest();
        advance(1min);
        // The leader has to play again before the device can get its turn.
        leader.stalling = false;
        _report.atMost("repaints while nothing changes", takeRepaintRequest(), "", 0);
    }

    void measureInfoPanel() {
        const auto openAndClose = [this] {
            // Throws when no such button is showing, which ends the run.
            tap(*shown<ButtonOption>().at(0));
            advance(100ms);
            repaint();
            tapText("Info Partita");
        };
        openAndClose();
        _report.atMost("decoded again at an info tap", jobsDuring(openAndClose), "", 0);
    }

    void measureLaterDeals() {
        std::vector<double> times;
        // With the first deal this makes five, as many as the entries in the list given to
        // rigGame.
        for (int deal = 0; deal < kLaterDeals; ++deal) {
            // Plays until the old cards are gone, as timeOfDeal needs. Requested repaints are done
            // on the way, so that their cost does not fall into the next timing.
            require(_driver.playUntil([this] {
                if (takeRepaintRequest())
                    repaint();
                return shown<carta>().empty();
            }));
            times.push_back(timeOfDeal());
        }
        _report.atMost("later deals, slowest", std::ranges::max(times), "ms", 16);
    }

    // The Device base is complete before these members receive it. They are destroyed in reverse
    // order, so the table goes before the driver and the world.
    World _world{*this};
    TableDriver _driver{*this};
    Ptr<BriscolaMob> _table;
    Report _report;
};

} // namespace
} // namespace briscola::bench

int main() {
    // The bench is built inside the callback, so an exception from its constructor takes the same
    // way out as one from run.
    return briscola::bench::exitStatusOf([] { return briscola::bench::TableBench().run(); });
}
