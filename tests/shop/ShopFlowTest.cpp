/*
 * Buys gloves through the create-game form against the test server, and checks that the form, the
 * app's settings and the server's record agree afterwards.
 */
#include "Mobile/Viewer/CreateGame/formCreateGameMob.h"
#include "Utils/PubSettings.h"
#include "support/world/AppTest.h"

namespace briscola::test {
namespace {

using ShopFlow = AppTest;

TEST_F(ShopFlow, GlovesBoughtFromTheCreateGameFormAreStoredAndCounted) {
    reachHome();
    const std::string& id = pubSettings().pid;
    // App and server hold separate balances, so both are set to 1250. The 10 gloves at hand and
    // the 30 bought make the 40 below.
    world.server().editPlayer(id, [](server::Player& player) { player.coins = 1250; });
    pubSettings().numCredits = 1250;
    // The home screen never shows its own form.
    const auto form = make<formCreateGameMob>(*stage().add<Sprite>(), home());

    tapText("10 rimanenti");
    tapText("Acquista");
    waitForText("hai acquistato 30 Guanti");
    EXPECT_TRUE(shows("40 rimanenti"));
    EXPECT_EQ(world.server().player(id).gloves, 40);
    EXPECT_EQ(world.server().player(id).coins, pubSettings().numCredits);
}

} // namespace
} // namespace briscola::test
