/*
 * Plays the sign-in flow from the start screen to an account, a saved token and a profile, with
 * the server's answers scripted. A run starts with begin, which sets up the screen, initialises
 * sign-on and asks for a login; results then collects whatever the callbacks report. Restarting
 * keeps the saved profile, so tests can follow a token from one run to the next. Many checks
 * compare the whole results list, so an answer given twice fails as surely as a wrong one.
 */
#include "support/device/SignIn.h"
#include "Controller/publishpopup.h"
#include "Mobile/MobUtils/MobSettingsConfig.h"
#include "Mobile/MobUtils/MobUtilsSSO.h"
#include "Platform/Application.h"
#include "Platform/SignIn/SignInPanel.h"
#include "support/fixtures/ScreenTest.h"

#include <gmock/gmock.h>

namespace briscola::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class SignIn : public ScreenTest {
protected:
    // A good account is scripted before each test; a test that needs another answer overrides it
    // for the address concerned.
    SignIn() { scriptAccount(*this); }

    /// As the start screen does it.
    void begin() {
        results.clear();
        // Emptied so that a test can tell whether this start drew the button: it stays null when
        // no choice is offered.
        facebookButton = nullptr;
        MobUtilsSSO::setStartScreen({[this](Callback action) { facebookButton = std::move(action); },
                                     [this](const std::string& html) { status = html; }});
        MobUtilsSSO::init();
        MobUtilsSSO::loginFacebook([this](bool accepted, const std::string& token, bool, const std::string& error) {
            // Success is recorded as the player's id and the token, such as "42 secret-token";
            // failure as the error text alone.
            results.push_back(accepted ? pubSettings().pid + " " + token : error);
        });
        advance(100ms);
    }

    void signIn() {
        begin();
        completeSignIn(*this);
    }

    void beginNextRun(LaunchOptions options = {}) {
        restart(std::move(options));
        begin();
    }

    void tapFacebookButton() {
        facebookButton();
        advance(100ms);
    }

    void askProfile() {
        results.clear();
        MobUtilsSSO::getUserInfo([this](bool success, const Variables& profile) {
            results.push_back(success ? profile["name"].text() : "no");
        });
        advance(100ms);
    }

    std::vector<std::string> results;
    Callback facebookButton;
    std::string status;
};

TEST_F(SignIn, AFirstRunMakesAnAccountAndTheNextOneReusesIt) {
    begin();
    EXPECT_TRUE(facebookButton);
    // The newline submits the field. A name made of blanks is refused on the panel, without a
    // login request, as the count of one below shows.
    type("  \n");
    EXPECT_TRUE(shows("Scrivi un nome"));
    completeSignIn(*this, "Zoë & <b> \n");
    ASSERT_EQ(network.count(loginAddress()), 1);
    // The outer blanks are gone, while the accent, ampersand and angle brackets arrive as typed.
    EXPECT_EQ(network.last(loginAddress())["name"], "Zoë & <b>");
    EXPECT_THAT(results, ElementsAre("42 secret-token"));

    beginNextRun();
    EXPECT_FALSE(signInPanelShown());
    // A saved token alone does not answer in a new run; the login waits for the tap. Once the
    // token is held, the next begin in that run answers at once.
    EXPECT_THAT(results, IsEmpty());
    tapFacebookButton();
    EXPECT_THAT(results, ElementsAre("42 secret-token"));

    begin();
    EXPECT_FALSE(facebookButton) << "with a token held, no choice is drawn";
    EXPECT_THAT(results, ElementsAre("42 secret-token"));
    EXPECT_EQ(network.count(loginAddress()), 1);
}

TEST_F(SignIn, ASavedTokenIsGivenUpOnlyWhenItsServerDisownsIt) {
    signIn();
    // A token belongs to the server that issued it, so another address has to start with the
    // panel.
    beginNextRun({.serverAddress = "https://example.org/briscola/"});
    EXPECT_TRUE(signInPanelShown());

    beginNextRun();
    // A 503 says nothing about the token, so the tap reports an error instead of opening a new
    // sign-in.
    network.fail(tokenCheckAddress());
    tapFacebookButton();
    EXPECT_THAT(results, ElementsAre("login error: HTTP 503"));

    // The script now knows another account, so the saved token is disowned and the panel opens for
    // cancelSignIn to close.
    scriptAccount(*this, {.userId = "43", .token = "new-token"});
    begin();
    cancelSignIn(*this);
    begin();
    ASSERT_TRUE(facebookButton) << "the choice, with its guest button, comes back";
    tapFacebookButton();
    completeSignIn(*this);
    EXPECT_THAT(results, ElementsAre("43 new-token"));
}

TEST_F(SignIn, AnAccountThatCannotBeSavedStillServesForTheRun) {
    // A directory cannot exist below /dev/null, so saving fails and the account lives in memory.
    beginNextRun({.profileDirectory = "/dev/null/profile"});
    completeSignIn(*this);
    askProfile();
    EXPECT_THAT(results, ElementsAre("Anna Rossi"));
}

TEST_F(SignIn, CancellingAnswersOnceEvenWhileTheServerIsAsked) {
    begin();
    // The reply is held back until after the cancel. Its late arrival must neither add a second
    // result nor complete the login.
    network.hold(loginAddress());
    type("Anna\n");
    cancelSignIn(*this);
    network.release(loginAddress());
    advance(1s);
    EXPECT_THAT(results, ElementsAre("login canceled by user"));

    begin();
    EXPECT_FALSE(signInPanelShown()) << "only the first start opens the panel by itself";
    tapFacebookButton();
    // The second tap must not open a second panel or leave a second request to answer: one press
    // of back yields one result.
    tapFacebookButton();
    pressBack();
    EXPECT_THAT(results, ElementsAre("login canceled by user"));
    // Back closes the panel first and is used up by it; the next press quits.
    EXPECT_FALSE(signInPanelShown() || host.hasQuit);
    pressBack();
    EXPECT_TRUE(host.hasQuit);
}

TEST_F(SignIn, ARefusedNameCanBeChangedAndAnyOtherBadAnswerIsAnError) {
    begin();
    network.answerText(loginAddress(), "bad name", 400);
    type("A\n");
    advance(100ms);
    EXPECT_TRUE(shows("non è valido"));
    // The refused "A" is still in the field, so these letters complete it to "Anna".
    type("nna");
    EXPECT_TRUE(findControl("Anna"));

    // The answers are not JSON, lack the token, or carry a line break inside the token. Each must
    // fail as unreadable even though the HTTP request succeeds.
    for (const char* answer : {"<html>", R"({"user_id":"1"})", R"({"access_token":"a\r\nb","user_id":"1"})"}) {
        begin();
        // Needed because the panel opened by itself at the first start and does not do so again in
        // this run.
        tapFacebookButton();
        network.answerText(loginAddress(), answer);
        completeSignIn(*this);
        EXPECT_THAT(results, ElementsAre("login error: unreadable answer")) << answer;
    }
}

TEST_F(SignIn, ThePanelFitsEveryStageStaysOnTopAndKeepsWhatWasTyped) {
    begin();
    type("An");
    for (const auto& [width, height] : {std::pair(480, 800), {800, 480}, {1440, 2560}, {2560, 1440}, {720, 1280}}) {
        resize(width, height);
        // A veil added after the panel would cover it; the panel must come back on top and still
        // span the stage.
        stage().addChild(PubSettings::createVeil());
        EXPECT_EQ(shown<SignInPanel>().at(0)->stageBounds(), (Rect{0, 0, mobSettings().stageW, mobSettings().stageH}));
        for (const TextField* text : shown<TextField>())
            EXPECT_EQ(text->textScale(), 1) << text->text() << " at " << width;
    }
    // The first half was typed before the resizes, so "Anna" in the request proves that the field
    // outlived each new layout.
    type("na");
    tapText(SignInPanel::kConfirmLabel);
    EXPECT_EQ(network.last(loginAddress())["name"], "Anna");
}

TEST_F(SignIn, TheProfileRequestAnswersExactlyOnce) {
    signIn();
    askProfile();
    // Runs well past the two-minute limit tested below, to show that the timeout does not answer
    // again after a success.
    advance(3min);
    EXPECT_EQ(status, "Recupero info utente");
    EXPECT_THAT(results, ElementsAre("Anna Rossi"));

    for (const auto& [body, code] : {std::pair("[]", 200), {R"({"error":"x"})", 401}}) {
        network.answerText(profileAddress(), body, code);
        askProfile();
        EXPECT_THAT(results, ElementsAre("no")) << body;
    }

    scriptAccount(*this);
    network.hold(profileAddress());
    askProfile();
    // askProfile has already spent 0.1 seconds, so this stops at 119.1, before the limit. One more
    // second passes it, and the reply released afterwards must be ignored.
    advance(119s);
    EXPECT_THAT(results, IsEmpty());
    advance(1s);
    network.release(profileAddress());
    advance(1s);
    EXPECT_THAT(results, ElementsAre("no"));
}

TEST_F(SignIn, NoTraceHoldsAToken) {
    beginNextRun({.arguments = {"fb" + MobSettingsConfig::fbAppid + "://x?a=1%202&access_token=secret-token"}});
    completeSignIn(*this);
    askProfile();
    // Proves that the launch address was traced and decoded, %20 becoming a space; otherwise the
    // token's absence below would show nothing.
    EXPECT_THAT(host.traces, testing::Contains(HasSubstr("://x?a=1 2")));
    EXPECT_THAT(host.traces, testing::Each(testing::Not(HasSubstr("secret-token"))));
}

TEST_F(SignIn, AWinStoryIsKeptOnlyOnceSignOnIsAvailableAndNeverSent) {
    publishpopup("", "Ho vinto", "", "", "");
    // Before init the story is dropped, not kept for later; the same call after init stores it
    // with a default action text.
    EXPECT_FALSE(MobUtilsSSO::lastPost());
    MobUtilsSSO::init();
    publishpopup("", "Ho vinto", "", "", "");
    EXPECT_EQ(MobUtilsSSO::lastPost().value_or(MobUtilsSSO::Post{}).actionText, "Gioca a Briscola");
    EXPECT_THAT(network.sent(), IsEmpty());
}

} // namespace
} // namespace briscola::test
