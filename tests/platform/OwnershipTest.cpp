/*
 * Destroys owners, listeners and timers at awkward moments, often inside their own handlers, and
 * counts in calls what still gets through. Time moves only with advance(), so a callback left over
 * from a destroyed owner would show up after it. The last test uses restart() to check what a new
 * run resets.
 */
#include "Platform/EventDispatcher.h"
#include "support/device/Device.h"

#include <gtest/gtest.h>

namespace briscola::test {
namespace {

struct Ownership : testing::Test, Device {
    Object listener;
    int calls = 0;
};

/// Reports a tap on its button to an owner who then drops it, and goes on using itself.
struct Table : EventDispatcher {
    Table() {
        button->drawBox({0, 0, 100, 100}, {.fill = Fill{}});
        button->onTap(*this, [this] {
            sendAndForget({.url = "http://server/abandon"});
            // The owner drops its only pointer to this table inside this call, yet the next two
            // lines still use the table, so it has to live until the handler returns.
            dispatchEvent(Event("exit"));
            discard(button);
            log.emplace_back("still here");
        });
    }

    Ptr<Sprite> button = stage().add<Sprite>();
    std::vector<std::string> log;
};

TEST_F(Ownership, AHandlerMayDestroyItsOwnControlAndScreenAndItsRequestStillArrives) {
    network.server = [this](const SentRequest&) { return ++calls, HttpResponse{200}; };
    auto table = make<Table>();
    const std::weak_ptr<Table> watch = table;
    table->addEventListener("exit", listener, [&table] { table.reset(); });

    tap({50, 50});
    advance(1s);

    // Whatever kept the table alive during the tap must have let go of it by now.
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(stage().children().empty());
    EXPECT_EQ(calls, 1);
}

TEST_F(Ownership, NothingCallsBackAnOwnerThatIsGone) {
    struct Screen : Object {
        Timer timer;
    };
    Signal<> signal;
    auto screen = make<Screen>();
    const Callback count = [this] { ++calls; };
    screen->timer.start(100ms, count);
    screen->after(100ms, count);
    signal.connect(*screen, count);
    fetch({.url = "http://server/"}, *screen, [&count](const HttpResponse&) { count(); });
    const Callback kept = screen->guarded(count);

    screen.reset();
    signal.notify();
    kept();
    advance(1s);

    EXPECT_EQ(calls, 0);
    // Only the answer's callback died with the screen; the request itself was still sent.
    EXPECT_EQ(network.sent().size(), 1U);
}

TEST_F(Ownership, AnOwnerHasOneListenerAndOneRemovedDuringADispatchIsNotCalled) {
    Signal<int> signal;
    Object second;
    signal.connect(listener, [this] { calls += 100; });
    signal.connect(listener, [&](int value) {
        calls += value;
        signal.disconnect(second);
    });
    signal.connect(second, [this] { calls += 10; });
    signal.notify(1);
    // 101 would mean that the listener's first handler was not replaced by its second, and 11 that
    // second was still called after its removal.
    EXPECT_EQ(calls, 1);
}

TEST_F(Ownership, ATimerTicksAtMostOnceAFrameAndCanBeRestartedByItsOwnHandler) {
    Timer timer;
    // An interval of 0 ticks once a frame, so the fifth tick comes after five frames. From there
    // the new start counts one second, which ends exactly at the 1ms step below.
    timer.start(0ms, [&] {
        if (timer.count() == 5)
            timer.startOnce(1s, [this] { ++calls; });
    });
    advance(5 * kFrame + 999ms);
    EXPECT_EQ(calls, 0);
    advance(1ms);
    EXPECT_EQ(calls, 1);
    advance(10s);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(timer.running());
}

TEST_F(Ownership, ARunStartsAfreshAndItsSeedDecidesItsLuck) {
    perRun<int>() = 5;
    const double first = randomUnit();
    restart();
    EXPECT_EQ(perRun<int>(), 0);
    // Equal seeds give equal first numbers, so this must be read before anything else in the run
    // draws one.
    EXPECT_EQ(randomUnit(), first);
    restart({.seed = 1});
    EXPECT_NE(randomUnit(), first);
}

} // namespace
} // namespace briscola::test
