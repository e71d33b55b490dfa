/*
 * Takes the player from launch to the home screen by account, by guest access or by the
 * development argument, and breaks each step on the way. The path runs from the network check
 * through the choice of sign-in to the request for the user record, checkuser for an account and
 * getUserGhost for a guest. A failure at any of these has to end in a dialog that can be answered
 * and leads on. Several cases finish by asking for a match, since a table opens just when the
 * server recognises the identity the app ended up with.
 */
#include "support/device/SignIn.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/Viewer/LightBox.h"
#include "Platform/Display/ImageLoader.h"
#include "Utils/PubSettings.h"
#include "common/Text.h"
#include "support/world/AppTest.h"

#include <gmock/gmock.h>

namespace briscola::test {
namespace {

using testing::Each;
using testing::HasSubstr;
using testing::Not;

// Replies no step may accept: empty, not a record, a record of the wrong kind, a good-looking body
// with status 500, and no reply at all.
const std::vector<HttpResponse> kRubbish{{200, ""},
                                         {200, "<html>Service unavailable</html>"},
                                         {200, "1=9&fbid=5"},
                                         {500, "1=0&sys_prms="},
                                         {.error = "down"}};

class SignIn : public AppTest {
protected:
    void answer(const std::string& request, const HttpResponse& response) {
        // Captures the response by value, because the handler is called later, when the caller's
        // object may be gone.
        network.on(request, [response](const SentRequest&) { return response; });
    }

    void expectRetryOffered(std::string_view message = "Errore di rete") {
        // The text is tested first: the button is read from the topmost light box, and without a
        // dialog there may be none. Waiting for it to be enabled matters too, as a visible button
        // need not take taps yet.
        waitFor([] { return shows("Riprova") && retryButton().enabled(); }, "the retry dialog");
        EXPECT_TRUE(shows(message));
        EXPECT_TRUE(reachable(retryButton()));
        EXPECT_FALSE(homeExists());
    }

    void retry() {
        tapText("Riprova");
        // The old dialog has to be gone, or the next wait would take it for a new failure.
        waitFor([] { return !shows("Riprova"); }, "the network check");
    }

    static const ButtonOption& retryButton() { return *shown<LightBox>().back()->btnConferma; }

    /// The server acts only for the player whom it takes the device for.
    void expectServerKnowsThePlayer() {
        askForQuickMatch();
        waitForScreen(E_TAB::E_CAMPO_GIOCO);
    }
};

TEST_F(SignIn, ANewAccountReachesTheHomeScreenAndIsRememberedInTheNextRun) {
    reachHome("Anna Maria Rossi");
    const SentRequest first = network.last("checkuser");
    // Two words of the name are sent: Anna Maria Rossi becomes Anna Maria, while Anna Rossi goes
    // out whole in LifecycleTest.
    EXPECT_EQ(first["name"], "Anna Maria");
    EXPECT_EQ(first["email"], "");
    EXPECT_EQ(first["fbid"], pubSettings().pid);
    EXPECT_THAT(first["url"].text(), testing::EndsWith("/" + pubSettings().pid));
    EXPECT_THAT(first["pic"].text(), testing::EndsWith("/graph/" + pubSettings().pid + "/picture?width=200"));
    // The access token must not leak into the traces.
    EXPECT_THAT(host.traces, Each(Not(HasSubstr(first["access_token"].text()))));
    EXPECT_TRUE(atHome());
    EXPECT_TRUE(shows("1300 Punti"));
    EXPECT_TRUE(shown<ImageLoader>().at(0)->content().image());

    // A second run on the same device; the home screen has to come without a stop at the terms.
    launch();
    signIn();
    waitFor(homeExists, "the home screen");
    EXPECT_EQ(first["fbid"], pubSettings().pid);
    EXPECT_TRUE(atHome()) << "the terms were accepted in the first run";
}

TEST_F(SignIn, AnIdThatWasDamagedOnItsWayDoesNotLockTheAccountOut) {
    network.on(loginAddress(), [this](const SentRequest& request) {
        const HttpResponse made = world.answer(request.http);
        // Puts a 7 in front of the id on its way to the app, so the app asks for an account that
        // does not match its token.
        return HttpResponse{made.status, replaceAll(made.body, R"("user_id":")", R"("user_id":"7)")};
    });
    launch();
    signIn();
    expectRetryOffered();
    retry();
    // The player does not sign in a second time; the retry alone has to reach the home screen.
    awaitHome();
    expectServerKnowsThePlayer();
}

TEST_F(SignIn, TheNetworkCheckOffersARetryUntilTheServerAnswersProperly) {
    network.fail("ping");
    launch();
    EXPECT_TRUE(shows("Verifica connessione di rete"));
    for (const HttpResponse& response : kRubbish) {
        // Checks the failure of the previous round, then scripts the next reply before the tap
        // that asks for it. The last reply is therefore checked after the loop.
        expectRetryOffered();
        answer("ping", response);
        tapText("Riprova");
    }
    expectRetryOffered();
    // The empty body and 1=9&fbid=5 are the two that can be read.
    EXPECT_EQ(network.count("getServerDate"), 2) << "once for each reply that could be read";

    network.unscript("ping");
    network.forgetSent();
    tapText("Riprova");
    // Rotates in the middle of the retry. The dialog is still there and takes a second tap, yet a
    // single ping goes out.
    rotate();
    EXPECT_TRUE(shows("Errore di rete"));
    tapText("Riprova");
    EXPECT_EQ(network.count("ping"), 1);
    signIn();
    awaitHome();
    EXPECT_TRUE(atHome());
}

TEST_F(SignIn, AnUnusableUserRecordLeavesTheStartScreenWithARetry) {
    network.hold("getUserGhost");
    launch();
    signInAsGuest();
    // Scripted while the request is held, so the release delivers a record whose settings are
    // empty.
    network.answer("getUserGhost", {{"sys_prms", ""}});
    network.release("getUserGhost");
    expectRetryOffered();

    network.hold("checkuser");
    retry();
    tapAccountButton();
    completeSignIn(*this);
    for (const HttpResponse& response : kRubbish) {
        answer("checkuser", response);
        network.release("checkuser");
        expectRetryOffered();
        // Held again before the retry, so that the next record request waits until the next reply
        // is in place. The sign-in itself is not repeated between rounds.
        network.hold("checkuser");
        retry();
    }
    network.unscript("checkuser");
    network.release("checkuser");
    awaitHome();
    // The guest attempt must not leave its mark on the account that succeeds later.
    EXPECT_FALSE(mobSettings().isGhostUser) << "in spite of the failed attempt as a guest";
    EXPECT_TRUE(shows("1300 Punti"));
}

TEST_F(SignIn, ACancelledLoginAndAnUnusableProfileEachSayWhatWentWrong) {
    launch();
    cancelSignIn(*this);
    expectRetryOffered("login canceled by user");
    retry();
    // The retry must bring back the one choice of sign-in and not stack a second one on it.
    EXPECT_EQ(std::ranges::count(shownTexts(), "oppure"), 1);

    // A profile without a name is refused before the game server is asked, hence the zero count
    // below.
    network.answerText(profileAddress(), R"({"email":"nameless@example.org"})");
    tapAccountButton();
    completeSignIn(*this);
    expectRetryOffered("Errore di login, per favore riprova");
    EXPECT_EQ(network.count("checkuser"), 0);
}

TEST_F(SignIn, WhileOneWayInIsUnderWayOnlyTheInfoButtonAnswers) {
    network.hold("getUserGhost");
    launch();
    signInAsGuest();
    tapGuestButton();
    tapAccountButton();
    // Gives a sign-in panel time to open, so that its absence means something.
    advance(1s);
    EXPECT_FALSE(signInPanelShown());
    EXPECT_EQ(network.count("getUserGhost"), 1);

    tapText("?");
    rotate();
    EXPECT_TRUE(shows("Collegandoti con Facebook"));
    tapText("Ok");
    EXPECT_FALSE(shows("Collegandoti con Facebook"));
}

TEST_F(SignIn, ALoginThatEndsAfterTheGuestIsInChangesNothing) {
    launch();
    // The choice is there, and the login that opens by itself is still a frame away.
    advance(network.latency);
    tapGuestButton();
    waitFor(homeExists, "the home screen");
    const std::string guest = pubSettings().pid;

    // The panel opened by itself after the guest tap; its late success has to be dropped, with no
    // request for an account record.
    completeSignIn(*this);
    awaitHome();
    EXPECT_EQ(pubSettings().pid, guest);
    EXPECT_TRUE(mobSettings().isGhostUser);
    EXPECT_EQ(network.count("checkuser"), 0);
    expectServerKnowsThePlayer();
}

TEST_F(SignIn, TheGuestButtonIsDeadOnceTheAccountsRecordIsAskedFor) {
    network.hold("checkuser");
    launch();
    signIn();
    // This text marks the moment when the account's record is being asked for; an earlier tap
    // would test a different state.
    waitForText("Connessione al server di gioco");
    tapGuestButton();
    network.release("checkuser");
    awaitHome();
    EXPECT_EQ(network.count("getUserGhost"), 0);
    EXPECT_FALSE(mobSettings().isGhostUser);
}

TEST_F(SignIn, AGuestIsOfferedAnAccountAndKeepsTheHomeScreenOnTakingIt) {
    reachHomeAsGuest();
    // The address is compared after the sign-in, to show that the same home screen was updated and
    // not replaced.
    const MobMain* guestsHome = &home();
    const std::string guest = pubSettings().pid;
    const Point picture{200, 90};
    EXPECT_FALSE(shows("Punti"));
    for (const char* button : {"Campionato", "Classifica"}) {
        tapText(button);
        EXPECT_TRUE(shows("per accumulare punti"));
        tapText("No");
        EXPECT_TRUE(atHome());
    }

    tap(picture);
    tapText("Si");
    completeSignIn(*this);
    waitForText("1300 Punti");
    EXPECT_EQ(&home(), guestsHome);
    EXPECT_NE(pubSettings().pid, guest);
    EXPECT_EQ(shown<ImageLoader>().at(0)->source(), pubSettings().userIdPic);
    // With an account, a tap on the picture no longer brings up the offer.
    tap(picture);
    EXPECT_TRUE(atHome());
    expectServerKnowsThePlayer();
}

TEST_F(SignIn, AGuestWhoseSignInFailsIsTheSameGuestAsBefore) {
    reachHomeAsGuest();
    const std::string guest = pubSettings().pid;
    // Either failure has to leave identity, guest flag and screen as they were; missing points
    // show that no account data came through.
    const auto expectStillGuest = [&](std::string_view message) {
        waitForText(message);
        tapText("ok");
        EXPECT_TRUE(atHome());
        EXPECT_TRUE(mobSettings().isGhostUser);
        EXPECT_EQ(pubSettings().pid, guest);
        EXPECT_FALSE(shows("Punti"));
    };

    tapText("Classifica");
    tapText("Si");
    cancelSignIn(*this);
    expectStillGuest("login canceled by user");

    // This time the sign-in itself succeeds and the record request fails, so the app already has a
    // new identity in hand that it must give up.
    network.fail("checkuser");
    tapText("Classifica");
    tapText("Si");
    completeSignIn(*this);
    expectStillGuest("Errore di rete");
    expectServerKnowsThePlayer();
}

TEST_F(SignIn, OnlyTheExactFirstArgumentSignsTheDevelopmentIdentityIn) {
    // The first list has the right text in second place, the second has one character too many;
    // both lead to the ordinary sign-in.
    for (const auto& arguments : {std::vector<std::string>{"x", "quorvali_debug=1"}, {"quorvali_debug=11"}}) {
        launch({.arguments = arguments});
        advance(1s);
        EXPECT_TRUE(signInPanelShown());
    }
    launch({.arguments = {"quorvali_debug=1"}});
    awaitHome();
    EXPECT_TRUE(atHome());
    EXPECT_FALSE(network.last("checkuser")["access_token"].present());
    EXPECT_EQ(shown<ImageLoader>().at(0)->source(), network.last("checkuser")["pic"].text());
    // The source is set at once, but the image arrives later, so it has to be waited for.
    waitFor([] { return static_cast<bool>(shown<ImageLoader>().at(0)->content().image()); }, "the player's picture");
}

} // namespace
} // namespace briscola::test
