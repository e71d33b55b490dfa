/*
 * Covers the two questions the app raises by itself, to upgrade and to rate, and the version
 * comparison behind the first. The upgrade depends on the platform and on a version delivered with
 * the user record; the rating depends on counted activations and elapsed days, which outlast a new
 * start. Cases therefore build on the state left by the steps before them, and the order of
 * starts, clock moves and answers matters.
 */
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/MobUtils/MobSettingsConfig.h"
#include "Mobile/MobUtils/Store/StoreManager.h"
#include "Platform/Application.h"
#include "support/world/AppTest.h"

#include <gmock/gmock.h>

namespace briscola::test {
namespace {

using std::chrono::days;
using testing::ElementsAre;

constexpr std::string_view kUpgrade = "Una nuova versione di Briscola";
constexpr std::string_view kRating = "Ti piace Briscola?";

class Prompts : public AppTest {
protected:
    void start(const std::string& platform, const std::string& newestVersion = "") {
        // The newest version travels inside the user record; an empty one stands for a server that
        // names none.
        network.answer("checkuser", {{"sys_prms", "MOB_APPID=" + newestVersion}});
        network.answer("getOnlinPl", {});
        launch({.platform = platform, .arguments = {"quorvali_debug=1"}});
        awaitHome();
    }

    /// The activations that it takes until the rating prompt shows; 0 when a hundred do not bring it.
    static int activationsUntilRating() {
        for (int count = 1; count <= 100; ++count) {
            application().activated.notify();
            // Returns with the prompt still open, so the caller has to answer it before counting
            // again.
            if (shows(kRating))
                return count;
        }
        return 0;
    }
};

TEST(Versions, CompareByNumberNotByText) {
    const auto number = StoreManager::versionNumber;
    // As text, 1.10.0 would sort before 1.9.9.
    EXPECT_LT(number("1.9.9"), number("1.10.0"));
    EXPECT_GT(number("1.2.10"), number("1.2.9"));
    // A part that is no number counts as zero, and so does a missing one.
    EXPECT_EQ(number("2.x"), number("2.0.0"));
    EXPECT_EQ(number(""), 0);
    // A part too large for an integer must still rank as large and not wrap round.
    EXPECT_GT(number("1e300.0.0"), number("999.0.0"));
}

TEST_F(Prompts, AnUpgradeIsOfferedOnlyOnAPhoneThatIsBehind) {
    // Three reasons for silence: a desktop, a phone that is up to date and a server without a
    // version.
    for (const auto& [platform, version] :
         {std::pair<std::string, std::string>{"DSK", "99.0.0"}, {"AND", Application::version()}, {"IOS", ""}}) {
        start(platform, version);
        EXPECT_TRUE(atHome()) << platform;
    }

    start("IOS", "99.0.0");
    tapText("Si");
    EXPECT_THAT(host.openedUrls, ElementsAre(MobSettingsConfig::appstoreUrl));
    EXPECT_TRUE(atHome());
}

TEST_F(Prompts, BothLieAboveTheHomeScreenWithTheUpgradeOnTopAndOutlastARotation) {
    start("AND");
    // Seven days make the rating due, so the second start raises both prompts.
    clock.setNow(now() + days(7));
    start("AND", "99.0.0");
    rotate();
    advance(1s);
    tapText("Si");
    EXPECT_TRUE(shows(kRating) && !shows(kUpgrade));
    tapText("Si");
    const std::string market = "market://details?id=" + Application::id();
    // The order of the addresses confirms that the upgrade was answered first.
    EXPECT_THAT(host.openedUrls, ElementsAre(market, market + "&reviewId=0"));
    EXPECT_TRUE(atHome());

    start("AND", "99.0.0");
    tapText("No");
    EXPECT_TRUE(atHome());
    EXPECT_EQ(activationsUntilRating(), 0) << "a player who has gone to rate the app is never asked again";
}

TEST_F(Prompts, TheRatingIsDueByOpensOrDaysAndANoStartsBothCountsOver) {
    start("IOS");
    // The same 51 after the start and after a refusal shows that the count begins again from zero.
    EXPECT_EQ(activationsUntilRating(), 51);
    tapText("No");
    EXPECT_EQ(activationsUntilRating(), 51);
    tapText("No");

    // One millisecond short of seven days since the last refusal, with far fewer than 51
    // activations, so neither condition is met.
    clock.setNow(now() + days(7) - 1ms);
    application().activated.notify();
    EXPECT_FALSE(shows(kRating));
    clock.setNow(now() + 1ms);
    // The days are now up, but a running game holds the prompt back without using it up: the next
    // activation after the game shows it.
    mobSettings().gameRunning = true;
    application().activated.notify();
    EXPECT_FALSE(shows(kRating));
    mobSettings().gameRunning = false;
    EXPECT_EQ(activationsUntilRating(), 1);

    start("DSK");
    EXPECT_EQ(activationsUntilRating(), 0);
}

} // namespace
} // namespace briscola::test
