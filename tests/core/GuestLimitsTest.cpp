/*
 * Drives the daily limits on guest play through simulated runs of the app, with a scripted server
 * date and a store that outlives a restart. A test first teaches the date with learnDay, then adds
 * games or timer ticks, and asks checkGhostAbb whether the guest may go on. The counts belong to
 * the saved day, so a new date or enough elapsed time clears them. Without a usable date, or
 * without a writable store, the guest is let through.
 */
#include "Mobile/MobUtils/UserAbbMan.h"
#include "Platform/Application.h"
#include "Platform/Store.h"
#include "support/fixtures/ScreenTest.h"

namespace briscola::test {
namespace {

class GuestLimits : public ScreenTest {
protected:
    void learnDay(const std::string& date) {
        network.answer("getServerDate", {{"sdate", date}});
        // Making the temporary object is what asks for the date; the reply is read during the
        // advance that follows, so the answer must be scripted first.
        UserAbbMan();
        advance(100ms);
    }

    static void repeat(int times, void (*action)()) {
        for (int i = 0; i < times; ++i)
            action();
    }

    static void exhaust() { repeat(6, UserAbbMan::updateGhostAbb); }
    static std::string saved(std::string_view key) { return Store("GhostAbbManSaved")[key].text(); }
};

TEST_F(GuestLimits, EitherLimitStopsAGuestUntilTheServersDayChanges) {
    for (const auto lastStraw : {UserAbbMan::updateGhostAbb, UserAbbMan::updateGhostTimer}) {
        learnDay("20240331120000");
        // Five games and a hundred ticks are still allowed. One more of either, the sixth or the
        // hundred and first, is the last straw.
        repeat(5, UserAbbMan::updateGhostAbb);
        repeat(100, UserAbbMan::updateGhostTimer);
        EXPECT_TRUE(UserAbbMan::checkGhostAbb());
        lastStraw();
        EXPECT_FALSE(UserAbbMan::checkGhostAbb());

        restart();
        // The short form names the same day as the 14-digit one above, so neither the restart nor
        // the fresh reply lifts the limit.
        learnDay("20240331");
        EXPECT_FALSE(UserAbbMan::checkGhostAbb());
        learnDay("20240401");
        EXPECT_EQ(saved("numDayAbb") + " " + saved("numTimerGhost"), "0 0");
        EXPECT_TRUE(UserAbbMan::checkGhostAbb());
    }
}

TEST_F(GuestLimits, TheDayMovesOnTwentyFourHoursAfterTheReply) {
    learnDay("20241231");
    exhaust();
    // The saved month counts from zero: December is stored as 11, and the following day becomes
    // 20250001, the first of January.
    EXPECT_EQ(saved("latestDateAbb"), "20241131");
    advance(24h - 1min);
    EXPECT_FALSE(UserAbbMan::checkGhostAbb());
    advance(2min);
    EXPECT_TRUE(UserAbbMan::checkGhostAbb());
    EXPECT_EQ(saved("latestDateAbb"), "20250001");
}

TEST_F(GuestLimits, ACountMadeOnALaterDayStartsThatDayFromZero) {
    learnDay("20240229");
    repeat(5, UserAbbMan::updateGhostAbb);
    repeat(100, UserAbbMan::updateGhostTimer);
    // A game that began on the 29th ends on the 1st, with no check in between.
    advance(24h);
    UserAbbMan::updateGhostAbb();
    // Both counts stood at their limits on the 29th. The late game clears them before it is added,
    // giving 1 and 0 rather than 6 and 100.
    EXPECT_EQ(saved("latestDateAbb") + " " + saved("numDayAbb") + " " + saved("numTimerGhost"), "20240201 1 0");
    UserAbbMan::updateGhostTimer();
    EXPECT_EQ(saved("numDayAbb") + " " + saved("numTimerGhost"), "1 1");
    EXPECT_TRUE(UserAbbMan::checkGhostAbb());
}

TEST_F(GuestLimits, WithoutTheServersDayNothingIsCounted) {
    UserAbbMan();
    advance(100ms);
    for (const char* date : {"", "2024", "2024-3-5", "20241340"})
        learnDay(date);
    exhaust();
    EXPECT_TRUE(UserAbbMan::checkGhostAbb());
    EXPECT_EQ(saved("numDayAbb"), "");
}

TEST_F(GuestLimits, AStoreThatCannotBeWrittenRefusesNobody) {
    restart({.profileDirectory = "/dev/null/profile"});
    learnDay("20240305");
    exhaust();
    EXPECT_TRUE(UserAbbMan::checkGhostAbb());
}

TEST_F(GuestLimits, OneExitCountsOneGameAndOnlyAGuestsRunningOne) {
    const auto exitAs = [this](bool guest, bool playing, bool throughQuitDialog) {
        restart();
        learnDay("20240305");
        // A second date request in the same run must not make one exit count twice.
        learnDay("20240305");
        mobSettings().isGhostUser = guest;
        mobSettings().gameRunning = playing;
        if (throughQuitDialog)
            UserAbbMan::_applicationExitHandler();
        application().exit();
        return saved("numDayAbb");
    };
    EXPECT_EQ(exitAs(false, true, true), "0");
    EXPECT_EQ(exitAs(true, false, true), "0");
    EXPECT_EQ(exitAs(true, true, true), "1");
    // The store survives the restart inside exitAs, so this adds to the 1 saved by the previous
    // case. That case ran the handler and then exited, yet counted once.
    EXPECT_EQ(exitAs(true, true, false), "2");
}

} // namespace
} // namespace briscola::test
