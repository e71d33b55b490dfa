/*
 * Checks the home screen through what a player would notice: button geometry, pictures, dialogs,
 * the online figure and the free glove. The cases bring the app up with the fixture's sign-in
 * helpers, move time with advance and then read display objects, shared settings and the log of
 * sent requests. Replies are scripted on network before the step that triggers them, since a
 * request takes whatever script is in force. Time matters as much as taps, because relayout and
 * polling show their effect after the clock has moved.
 */
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/MobUtils/MobSettingsConfig.h"
#include "Mobile/Viewer/GameOption/OptionsLayout.h"
#include "Mobile/Viewer/Home/MobMain.h"
#include "Mobile/Viewer/sprButtonMob.h"
#include "Platform/Display/ImageLoader.h"
#include "Utils/PubSettings.h"
#include "support/world/AppTest.h"

#include <gmock/gmock.h>

namespace briscola::test {
namespace {

using Home = AppTest;
using testing::AnyOf;
using testing::ElementsAre;

TEST_F(Home, FollowsARotationHalfASecondLater) {
    reachHome();
    // Looks the button up anew at each call, so a relayout that replaces the objects does no harm.
    // The x is truncated because centring can give a fraction: a width of 853 in 1280 starts a
    // little above 213 and compares as 213.
    const auto lastButton = [] {
        const ButtonOption& button = *shown<ButtonOption>().at(3);
        return Rect{std::trunc(button.x()), button.y(), 1.0 * button.getwidth(), 1.0 * button.getheight()};
    };
    const auto pictureSide = [] { return shown<ImageLoader>().at(0)->width(); };
    EXPECT_EQ(lastButton(), (Rect{120, 884.5, 480, 219}));
    EXPECT_EQ(pictureSide(), 162);

    rotate();
    // The two steps pin the delay at 500 ms: at 499 the portrait width of 480 still holds, one
    // millisecond later the landscape layout is complete.
    advance(499ms);
    EXPECT_EQ(lastButton().width, 480);
    advance(1ms);
    EXPECT_EQ(lastButton(), (Rect{213, 444.5, 853, 99}));
    EXPECT_EQ(pictureSide(), 82);
    // A second loader here would mean that the relayout added a picture without removing the old
    // one.
    EXPECT_EQ(shown<ImageLoader>().size(), 1);
    // Five pixels from the far corner of the landscape stage, a spot that a background still sized
    // for portrait would not reach.
    EXPECT_NE(colorAt({1275, 715}), kBlack) << "the background covers the stage";
}

TEST_F(Home, EveryButtonKeepsItsPictureOnASmallPhoneAndAfterARotation) {
    reachHome("Anna Rossi", {.stageWidth = 480, .stageHeight = 800});
    const auto expectPictures = [] {
        ASSERT_EQ(shown<ButtonOption>().size(), 4);
        for (const ButtonOption* button : shown<ButtonOption>()) {
            const std::vector<Bitmap*> pictures = shown<Bitmap>();
            // The count comes before the search below, whose result is dereferenced unchecked; a
            // failed ASSERT leaves the lambda first.
            ASSERT_EQ(std::ranges::count(pictures, button, &Bitmap::parent), 1) << button->y();
            EXPECT_LE((*std::ranges::find(pictures, button, &Bitmap::parent))->height(), button->getheight());
        }
    };
    expectPictures();
    // Two turns, so that landscape and the return to portrait are both checked.
    for (int turn = 0; turn < 2; ++turn) {
        rotate();
        advance(1s);
        expectPictures();
    }
}

TEST_F(Home, TheTermsStayUntilAcceptedAndTheirLinksOpenTheServersPages) {
    launch();
    signIn();
    waitForText("Vai al Gioco");
    rotate();
    advance(1s);
    EXPECT_FALSE(atHome());
    const Rect text = findText("Termini di Servizio")->stageBounds();
    // The places of the links within the text are not known here, so the taps go down its middle
    // in steps of 5. Several may hit the same link; the set below folds the repeats and sorts
    // privacy before terms.
    for (double y = text.y; y < text.bottom(); y += 5)
        tap({text.center().x, y});
    const std::set<std::string> pages(host.openedUrls.begin(), host.openedUrls.end());
    const std::string& server = MobSettingsConfig::serverAddress();
    EXPECT_THAT(pages, ElementsAre(server + "privacy", server + "terms"));
    for (const std::string& page : pages)
        EXPECT_TRUE(world.answer({.url = page}).ok());

    network.fail("firstLogin");
    tapText("Vai al Gioco");
    waitForText("Errore di rete");
    rotate();
    advance(1s);
    tapText("Riprova");
    EXPECT_TRUE(atHome());
    // The retry leads home without sending the acceptance again, so the failed request stays the
    // only one.
    EXPECT_EQ(network.count("firstLogin"), 1);
}

TEST_F(Home, PollsThePlayersOnlineEveryMinuteAndReportsOnlyAnIoError) {
    network.answer("getOnlinPl", {{"numpl", 7}});
    reachHome();
    // A reference, so that later polls show through it.
    const std::string& figure = mobSettings().numGiocatoriOnline;
    // The figure is higher than the reply: 7 gives 8 or 9 and 100 gives 120 or 121, in line with a
    // fifth on top and at most one more.
    EXPECT_THAT(figure, AnyOf("8", "9"));
    // The order matters: the unreadable second reply has to leave the figure of the first one
    // standing.
    for (const char* reply : {"numpl=100", "<html>"}) {
        network.answerText("getOnlinPl", reply);
        advance(1min);
        EXPECT_THAT(figure, AnyOf("120", "121"));
        EXPECT_TRUE(atHome());
    }

    network.fail("getOnlinPl");
    advance(1min);
    EXPECT_TRUE(shows("Errore di rete"));
    tapText("Riprova");
    EXPECT_TRUE(atHome());
    // One poll on arrival, two in the loop and the failed one; the retry button adds none.
    EXPECT_EQ(network.count("getOnlinPl"), 4);
}

TEST_F(Home, IsNotRepaintedWhileNothingHappens) {
    reachHome();
    // Takes away the request left over from the arrival, so that the next call reports just the
    // two minutes, polls included.
    takeRepaintRequest();
    advance(2min);
    EXPECT_FALSE(takeRepaintRequest());
}

TEST_F(Home, AFreeGloveIsOfferedOnlyOnceAVideoIsReady) {
    constexpr std::string_view kOffer = "Ottieni gratis un guanto";
    reachHomeAsGuest();
    const sprButtonMob& glove = *shown<sprButtonMob>().at(0);
    tap(glove);
    EXPECT_FALSE(shows(kOffer));

    // Called directly in place of the advertising side.
    home().onVideoReady(true);
    EXPECT_TRUE(glove.badgeShown());
    tapText("Gioca 1v1");
    tap(OptionsLayout(720, 1280).option(OptionsLayout::Row::Glove, OptionsLayout::Column::Middle).center());
    EXPECT_TRUE(shows(kOffer));
    tapText("No");
    tap(glove);
    tapText("Si");
    // Accepting without a video to play withdraws the offer: badge and flag both go.
    EXPECT_TRUE(shows("Non ci sono video"));
    tapText("OK");
    EXPECT_FALSE(glove.badgeShown() || home()._isVideoDisponibile);

    home().onVideoReward();
    tapText("OK!");
    EXPECT_TRUE(atHome());
    EXPECT_EQ(pubSettings().numgloves, 1);
    EXPECT_EQ(network.last("ACQUISTAGUANTI")["CREDITI"], "0");
}

} // namespace
} // namespace briscola::test
