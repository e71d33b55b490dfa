#include "Utils/Tooltip.h"
#include "Viewer/Shop/SprCompraGuanti.h"
#include "Viewer/Shop/popupVideo.h"
#include "Viewer/Shop/sprVideoReward.h"
#include "support/fixtures/ScreenTest.h"
#include "support/fixtures/StandInPage.h"

#include <gmock/gmock.h>

namespace briscola::test {
namespace {

using namespace testing;

class GloveShop : public ScreenTest {
protected:
    GloveShop() {
        Tooltip::initialize(stage());
        // Exactly the price of the 30 gloves that are selected at opening, so that purchase leaves
        // 0.
        pubSettings().numCredits = 1200;
        network.answer("ACQUISTAGUANTI", {{"result", 1}});
        network.answer("getuseraction", {{"count", 0}});
    }

    /// Nothing but the stage holds the shop.
    void openShop() {
        stage().add<SprCompraGuanti>([this] { ++refreshes; });
    }

    static bool disabled(std::string_view text) {
        // Also false when no control has the text, so expecting true proves that the control is
        // there.
        const Control* control = findControl(text);
        return control && !control->enabled();
    }
    void settle() { advance(100ms); }

    void startVideo() {
        page.report("videoReady", {"u1"});
        openShop();
        tapText("Oppure ottieni gratis un guanto");
        tapText("Guarda il Video");
    }

    /// The gloves and the price of the last purchase.
    std::string lastOrder() const {
        const SentRequest& order = network.last("ACQUISTAGUANTI");
        return order["NUMGUANTI"].text() + " for " + order["CREDITI"].text();
    }

    StandInPage page;
    int refreshes = 0;
};

TEST_F(GloveShop, ABalanceEqualToThePriceBuysTheOfferSelectedAtOpening) {
    openShop();
    tapText("Acquista");
    // The order is still out: these taps must neither send a second one nor close the shop.
    for (const char* text : {"Acquista", "Chiudi", "1 Guanto di Sfida - 50 Quorvali Coins"}) {
        EXPECT_TRUE(disabled(text)) << text;
        tapText(text);
    }
    settle();

    EXPECT_EQ(network.count("ACQUISTAGUANTI"), 1);
    EXPECT_EQ(lastOrder(), "30 for 1200");
    EXPECT_EQ(network.last("ACQUISTAGUANTI")["PID"], "7");
    EXPECT_TRUE(shows("Complimenti, hai acquistato 30 Guanti di Sfida, puoi inziare"));
    EXPECT_EQ(pubSettings().numCredits, 0);
    EXPECT_EQ(pubSettings().numgloves, 30);
    EXPECT_EQ(refreshes, 1);

    tapText("Chiudi");
    tapText("Chiudi");
    EXPECT_THAT(shown<SprCompraGuanti>(), IsEmpty());
}

TEST_F(GloveShop, OneCoinShortItExplainsAndOpensThePagesCoinBox) {
    pubSettings().numCredits = 1199;
    pubSettings().isVideo = false;
    openShop();
    EXPECT_FALSE(shows("Oppure ottieni gratis un guanto"));
    tapText("Acquista");
    EXPECT_TRUE(shows("Non hai abbastanza Quorvali Coins"));
    EXPECT_THAT(page.calls, ElementsAre("openCoinsBox"));
    EXPECT_THAT(network.sent(), IsEmpty());

    tapText("10 Guanti di Sfida - 450 Quorvali Coins");
    tapText("Acquista");
    EXPECT_FALSE(shows("Non hai abbastanza"));
    EXPECT_EQ(lastOrder(), "10 for 450");
}

TEST_F(GloveShop, ARefusedUnreadableOrFailedPurchaseChangesNothing) {
    openShop();
    // A refusal, an empty body, an unreadable one, and a success body under status 503. The 1200
    // coins stay, so each round can order anew.
    for (const auto& [body, status] : {std::pair{"result=0", 200}, {"", 200}, {"<html>", 200}, {"result=1", 503}}) {
        network.answerText("ACQUISTAGUANTI", body, status);
        tapText("Acquista");
        settle();
        EXPECT_TRUE(shows("contatta il nostro supporto: supporto@")) << body;
        tapText("Chiudi");
    }
    EXPECT_EQ(pubSettings().numCredits, 1200);
    EXPECT_EQ(pubSettings().numgloves + refreshes, 0);
}

TEST_F(GloveShop, AWatchedVideoEarnsOneGloveAndLeavesTheSelectedOfferAlone) {
    startVideo();
    EXPECT_TRUE(shows("Guarda un breve video promozionale per ottenere gratis un guanto"));
    EXPECT_FALSE(shows("giallo"));
    EXPECT_TRUE(disabled("Guarda il Video"));
    EXPECT_THAT(page.calls, ElementsAre("showVideo"));
    EXPECT_EQ(pubSettings().video_state, VideoState::Showing);

    // The polls would answer count 0, so the glove comes from the page's report alone. A minute
    // has room for several polls, yet the gift order stays the only request.
    page.report("videoWatched");
    advance(60s);
    EXPECT_TRUE(shows("Complimenti, hai ricevuto la tua ricompensa"));
    EXPECT_FALSE(shows("hai acquistato"));
    EXPECT_EQ(lastOrder(), "1 for 0");
    EXPECT_THAT(network.sent(), SizeIs(1));
    EXPECT_EQ(pubSettings().numgloves, 1);
    EXPECT_EQ(refreshes, 1);

    tapText("Chiudi");
    tapText("Oppure ottieni gratis un guanto");
    EXPECT_TRUE(shows("non ci sono video"));
    EXPECT_FALSE(shows("Guarda il Video"));
    tapText("Chiudi");
    // The gift was 1 for 0; the offer selected at opening must still be in place.
    tapText("Acquista");
    EXPECT_EQ(lastOrder(), "30 for 1200");
}

TEST_F(GloveShop, OnlyACountAboveZeroGivesTheReward) {
    startVideo();
    settle();
    // Each body is up for 15 s, which is one poll: six here, one that fails and one that counts 2
    // make the eight below. The count of 2 still pays one glove.
    for (const char* body : {"count=0", "other=1", "count=", "count=NOK", "count=-1", "<html>"}) {
        network.answerText("getuseraction", body);
        advance(15s);
        EXPECT_EQ(network.count("ACQUISTAGUANTI"), 0) << body;
    }
    network.fail("getuseraction");
    advance(15s);
    network.answer("getuseraction", {{"count", 2}});
    advance(15s);
    EXPECT_EQ(network.count("getuseraction"), 8);
    EXPECT_EQ(network.last("getuseraction")["userid"], "u1");
    EXPECT_EQ(network.last("getuseraction")["actiontype"], "1");
    EXPECT_EQ(pubSettings().numgloves, 1);
}

TEST_F(GloveShop, TheBoxGivesUpAfterFortyFourPolls) {
    startVideo();
    // With a poll every 15 s, 44 of them take about eleven minutes. The apology must come between
    // 662 and 663 s, and another minute must add no poll.
    advance(662s);
    EXPECT_FALSE(shows("Siamo spiacenti"));
    advance(1s);
    EXPECT_TRUE(shows("Siamo spiacenti"));
    advance(60s);
    EXPECT_EQ(network.count("getuseraction"), 44);
}

TEST_F(GloveShop, APollThatIsOutStillPaysAfterTheBoxAndTheShopAreClosed) {
    network.answer("getuseraction", {{"count", 1}});
    // While this answer is held back no other poll follows, so 60 s bring only one.
    network.hold("getuseraction");
    startVideo();
    advance(60s);
    EXPECT_EQ(network.count("getuseraction"), 1);
    tapText("Chiudi");
    // Taken while the shop is still on the stage to be found. The late answer must pay the glove
    // without keeping the shop alive.
    const Lifetime shop = shown<SprCompraGuanti>().at(0)->lifetime();
    tapText("Chiudi");

    network.release("getuseraction");
    settle();
    EXPECT_EQ(pubSettings().numgloves, 1);
    EXPECT_FALSE(shop.alive());
}

TEST_F(GloveShop, TheCrossPromotionPaysOnceWhenPageAndServerBothReport) {
    network.answer("getuseraction", {{"count", 1}});
    network.hold("getuseraction");
    // The ampersand shows that the id is escaped: u&1 becomes u%261 in the opened address.
    page.report("crossPromotionReady", {"u&1"});
    openShop();
    tapText("Oppure ottieni gratis un guanto");
    EXPECT_TRUE(shows("giocare gratis a Varenta"));
    tapText("Vai all'applicazione!");
    EXPECT_THAT(host.openedUrls, ElementsAre(PubSettings::XPRM_url + "&user_id=Briscola_u%261"));
    EXPECT_THAT(page.calls, IsEmpty());

    // Long enough for a poll to go out. The page reports while its answer is held, and when that
    // answer also says yes, it must add neither a glove nor another xprm request.
    advance(16s);
    page.report("videoWatched");
    advance(3s);
    network.release("getuseraction");
    advance(60s);
    EXPECT_EQ(pubSettings().numgloves, 1);
    EXPECT_EQ(network.count("xprm"), 1);
    EXPECT_EQ(network.last("xprm")["fbid"], "7");
}

TEST_F(GloveShop, ABoxWithoutAnInfoTextHasItsOwnAndStopsPollingWhenClosed) {
    page.report("videoReady");
    const auto box = stage().add<sprVideoReward>([] {});
    EXPECT_TRUE(shows("Guarda un breve video promozionale per ottenere la ricompensa."));
    tapText("Guarda il Video");
    tapText("Chiudi");
    advance(60s);
    EXPECT_THAT(network.sent(), IsEmpty());
}

TEST_F(GloveShop, TheTeaserNeedsMoreThan1015PointsAndOnlyItsPictureLeadsOn) {
    int clicks = 0;
    const auto teaseAt = [&clicks](const char* points) {
        pubSettings().mieiPunti = points;
        popupVideo::mostraFormVideo([&clicks] { ++clicks; });
        return shows("Guadagna gratis un guanto!");
    };
    EXPECT_FALSE(teaseAt("1015"));

    const Point veil{5, 5};
    const Point closeButton{560, 470};
    const Point picture{360, 670};
    // The picture comes last because it alone counts a click; earlier in the list it would break
    // the check for 0 in the next round.
    for (const Point at : {veil, closeButton, picture}) {
        EXPECT_TRUE(teaseAt("1016"));
        tapText("Guadagna");
        EXPECT_EQ(clicks, 0);
        tap(at);
        EXPECT_FALSE(shows("Guadagna"));
    }
    EXPECT_EQ(clicks, 1);
}

TEST_F(GloveShop, TrackingAndNavigationGoThroughThePageAndAreInertWithoutOne) {
    // Only the first space turns into an underscore: a b c is tracked as a_b c.
    PubSettings::TrackAction("Shop", "a b c");
    PubSettings::navigateTourl("profilo/", true);
    EXPECT_THAT(page.calls,
                ElementsAre("TrackAction|Shop|a_b c", "postForm|https://example.org/briscola/profilo/|fbid=7|_blank"));

    // Without a page, navigation must not fall back to the host's own way of opening addresses,
    // and asking for a video leaves the state Unknown.
    application().pageBridge = nullptr;
    PubSettings::navigateTourl("profilo/", true);
    PubSettings::SP_Show_Video();
    EXPECT_THAT(host.openedUrls, IsEmpty());
    EXPECT_EQ(pubSettings().video_state, VideoState::Unknown);
}

} // namespace
} // namespace briscola::test
