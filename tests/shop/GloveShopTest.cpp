#include "Platform/Controls/RadioButton.h"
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
        pubSettings().numCredits = 1200;
        network.answer("ACQUISTAGUANTI", {{"result", 1}});
        network.answer("getuseraction", {{"count", 0}});
    }

    /// Nothing but the stage holds the shop.
    void openShop() {
        stage().add<SprCompraGuanti>([this] { ++refreshes; });
    }

    /// The topmost one.
    static Control* control(std::string_view text) {
        Control* found = nullptr;
        for (Control* candidate : shown<Control>())
            found = candidate->text() == text ? candidate : found;
        return found;
    }
    static Control& existing(std::string_view text) {
        if (Control* found = control(text))
            return *found;
        throw std::runtime_error("no control reads " + std::string(text));
    }
    void use(std::string_view text) { tap(existing(text)); }
    void settle() { advance(100ms); }

    void startVideo() {
        page.report("videoReady", {"u1"});
        openShop();
        use("Oppure ottieni gratis un guanto");
        use("Guarda il Video");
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
    use("Acquista");
    for (const char* text : {"Acquista", "Chiudi", "1 Guanto di Sfida - 50 Quorvali Coins"}) {
        EXPECT_FALSE(existing(text).enabled()) << text;
        use(text);
    }
    settle();

    EXPECT_EQ(network.count("ACQUISTAGUANTI"), 1);
    EXPECT_EQ(lastOrder(), "30 for 1200");
    EXPECT_EQ(network.last("ACQUISTAGUANTI")["PID"], "7");
    EXPECT_TRUE(shows("Complimenti, hai acquistato 30 Guanti di Sfida, puoi inziare"));
    EXPECT_EQ(pubSettings().numCredits, 0);
    EXPECT_EQ(pubSettings().numgloves, 30);
    EXPECT_EQ(refreshes, 1);

    use("Chiudi");
    use("Chiudi");
    EXPECT_THAT(shown<SprCompraGuanti>(), IsEmpty());
}

TEST_F(GloveShop, OneCoinShortItExplainsAndOpensThePagesCoinBox) {
    pubSettings().numCredits = 1199;
    pubSettings().isVideo = false;
    openShop();
    EXPECT_FALSE(control("Oppure ottieni gratis un guanto"));
    use("Acquista");
    EXPECT_TRUE(shows("Non hai abbastanza Quorvali Coins"));
    EXPECT_THAT(page.calls, ElementsAre("openCoinsBox"));
    EXPECT_THAT(network.sent(), IsEmpty());

    use("10 Guanti di Sfida - 450 Quorvali Coins");
    use("Acquista");
    EXPECT_FALSE(shows("Non hai abbastanza"));
    EXPECT_EQ(lastOrder(), "10 for 450");
}

TEST_F(GloveShop, ARefusedUnreadableOrFailedPurchaseChangesNothing) {
    openShop();
    for (const auto& [body, status] : {std::pair{"result=0", 200}, {"", 200}, {"<html>", 200}, {"result=1", 503}}) {
        network.answerText("ACQUISTAGUANTI", body, status);
        use("Acquista");
        settle();
        EXPECT_TRUE(shows("contatta il nostro supporto: supporto@")) << body;
        use("Chiudi");
    }
    EXPECT_EQ(pubSettings().numCredits, 1200);
    EXPECT_EQ(pubSettings().numgloves + refreshes, 0);
}

TEST_F(GloveShop, AWatchedVideoEarnsOneGloveAndLeavesTheSelectedOfferAlone) {
    startVideo();
    EXPECT_TRUE(shows("Guarda un breve video promozionale per ottenere gratis un guanto"));
    EXPECT_FALSE(shows("giallo") || existing("Guarda il Video").enabled());
    EXPECT_THAT(page.calls, ElementsAre("showVideo"));
    EXPECT_EQ(pubSettings().video_state, VideoState::Showing);

    page.report("videoWatched");
    advance(60s);
    EXPECT_TRUE(shows("Complimenti, hai ricevuto la tua ricompensa"));
    EXPECT_FALSE(shows("hai acquistato"));
    EXPECT_EQ(lastOrder(), "1 for 0");
    EXPECT_THAT(network.sent(), SizeIs(1));
    EXPECT_EQ(pubSettings().numgloves, 1);
    EXPECT_EQ(refreshes, 1);

    use("Chiudi");
    use("Oppure ottieni gratis un guanto");
    EXPECT_TRUE(shows("non ci sono video"));
    EXPECT_FALSE(control("Guarda il Video"));
    use("Chiudi");
    use("Acquista");
    EXPECT_EQ(lastOrder(), "30 for 1200");
}

TEST_F(GloveShop, OnlyACountAboveZeroGivesTheReward) {
    startVideo();
    settle();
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
    advance(662s);
    EXPECT_FALSE(shows("Siamo spiacenti"));
    advance(1s);
    EXPECT_TRUE(shows("Siamo spiacenti"));
    advance(60s);
    EXPECT_EQ(network.count("getuseraction"), 44);
}

TEST_F(GloveShop, APollThatIsOutStillPaysAfterTheBoxAndTheShopAreClosed) {
    network.answer("getuseraction", {{"count", 1}});
    network.hold("getuseraction");
    startVideo();
    advance(60s);
    EXPECT_EQ(network.count("getuseraction"), 1);
    use("Chiudi");
    const Lifetime shop = shown<SprCompraGuanti>().at(0)->lifetime();
    use("Chiudi");

    network.release("getuseraction");
    settle();
    EXPECT_EQ(pubSettings().numgloves, 1);
    EXPECT_FALSE(shop.alive());
}

TEST_F(GloveShop, TheCrossPromotionPaysOnceWhenPageAndServerBothReport) {
    network.answer("getuseraction", {{"count", 1}});
    network.hold("getuseraction");
    page.report("crossPromotionReady", {"u&1"});
    openShop();
    use("Oppure ottieni gratis un guanto");
    EXPECT_TRUE(shows("giocare gratis a Varenta"));
    use("Vai all'applicazione!");
    EXPECT_THAT(host.openedUrls, ElementsAre(PubSettings::XPRM_url + "&user_id=Briscola_u%261"));
    EXPECT_THAT(page.calls, IsEmpty());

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
    use("Guarda il Video");
    use("Chiudi");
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
    PubSettings::TrackAction("Shop", "a b c");
    PubSettings::navigateTourl("profilo/", true);
    EXPECT_THAT(page.calls,
                ElementsAre("TrackAction|Shop|a_b c", "postForm|https://example.org/briscola/profilo/|fbid=7|_blank"));

    application().pageBridge = nullptr;
    PubSettings::navigateTourl("profilo/", true);
    PubSettings::SP_Show_Video();
    EXPECT_THAT(host.openedUrls, IsEmpty());
    EXPECT_EQ(pubSettings().video_state, VideoState::Unknown);
}

} // namespace
} // namespace briscola::test
