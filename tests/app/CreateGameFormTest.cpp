/*
 * Checks the form for creating a game through its controls and the variables it sends. The fixture
 * reaches the home screen, prepares the server's reply and builds a form in a container of its
 * own. Tests set the player's data before build() and then compare the last CREATEGAME_1 request
 * with the values they expect.
 */
#include "Mobile/MobUtils/MobSettingsConfig.h"
#include "Mobile/Viewer/CreateGame/CreateGameControls.h"
#include "Mobile/Viewer/CreateGame/formCreateGameMob.h"
#include "Mobile/Viewer/Home/MobMain.h"
#include "Utils/PubSettings.h"
#include "support/world/AppTest.h"

namespace briscola::test {
namespace {

/// Shows a form of its own over the home screen, since the home screen's is never visible.
class CreateGameForm : public AppTest {
protected:
    // In the order of the form's yes/no pairs, since yes() computes a position from the value.
    enum Choice { Buongioco, Parlata, Password, Glove };

    CreateGameForm() {
        reachHome();
        network.answer("CREATEGAME_1", {{"@ID", 12}, {"dbURL", "db"}});
        container = stage().add<Sprite>();
    }

    void build() {
        // The old form goes first, so that its controls do not shift the positions that yes() and
        // choose() rely on.
        if (form)
            form->destroy();
        form = make<formCreateGameMob>(*container, home());
    }

    // Two radio buttons for each choice, yes first: Glove is 3, so its yes is the button at 6.
    static RadioButton& yes(Choice choice) { return *shown<RadioButton>().at(std::size_t{2} * choice); }

    static void choose(std::size_t list, int item) {
        ComboBox& box = *shown<ComboBox>().at(list);
        box.setSelectedIndex(item);
        // The test sends the notification itself after setting the index, to run the form's
        // reaction to a choice.
        box.changed.notify();
    }

    const SentRequest& request() const { return network.last("CREATEGAME_1"); }

    Ptr<Sprite> container;
    Ptr<formCreateGameMob> form;
};

TEST_F(CreateGameForm, SendsTheDefaultsWithThePlayerAndTheTimeOfItsBuild) {
    // %66 is a URL-encoded f, so the request must carry the decoded name, and the game's name just
    // its first word.
    pubSettings().userIdName = "Al%66a Beta Gamma";
    clock.setNow(fromLocalDate({2024, 3, 6, 9, 5, 3}));
    build();
    std::optional<Tabevents> started;
    form->addEventListener<Tabevents>(Tabevents::START_GAME, listener, [&](const Tabevents& game) { started = game; });
    // The game's name must still say 09:05:03, the time of the build, and not 09:10:03.
    advance(5min);
    form->_onAddGameClick(false, 2, E_VAR_WS{3});
    advance(1s);

    const auto expected = Variables::parse("gName=Alfa+09:05:03&pname=Alfa+Beta+Gamma&gamename=1&punticl=2&canb=0&"
                                           "cansp=0&callout=0&numplayer=4&gtype=2&ws=3&isPassword=0&passWord=");
    for (const auto& [name, value] : expected.value())
        EXPECT_EQ(request()[name], value) << name;
    ASSERT_TRUE(started);
    EXPECT_EQ(std::tie(started->gameid, started->numplayers, started->gamepos, started->dbUrl),
              std::tuple("12", 4, "1", "db"));

    // With true as the first argument, the default password is sent, and gtype and numplayer are
    // left out.
    form->_onAddGameClick(true, 7, std::nullopt);
    EXPECT_EQ(request()["passWord"], MobSettingsConfig::defaultGamePassword);
    EXPECT_FALSE(request()["gtype"].present() || request()["numplayer"].present());
}

TEST_F(CreateGameForm, EachChoiceIsOpenOnlyWhenItMakesSenseAndDecidesItsVariable) {
    build();
    EXPECT_FALSE(yes(Buongioco).enabled() || yes(Parlata).enabled());
    choose(0, 1);
    choose(1, 2);
    for (const Choice choice : {Buongioco, Parlata, Password, Glove})
        tap(yes(choice));
    // The password choice is on but nothing has been typed, so the form must ask for one and send
    // no request.
    tapText("Crea Partita");
    EXPECT_TRUE(shows("Inserisci una password"));
    EXPECT_EQ(network.count("CREATEGAME_1"), 0);

    // The dash and the capital are dropped, which leaves a1cde, and the cut to four characters
    // gives a1cd.
    type("a-B1cde");
    // No third argument is given, so the ws=3 expected below has to come from the form's own
    // choices.
    form->_onAddGameClick(false, 2, std::nullopt);
    advance(1s);
    const auto expected = Variables::parse("punticl=4&canb=1&cansp=1&ws=3&isPassword=1&passWord=a1cd");
    for (const auto& [name, value] : expected.value())
        EXPECT_EQ(request()[name], value) << name;
    EXPECT_EQ(pubSettings().numgloves, 9);

    // Back at the first items, both variables must be 0 although their yes buttons were tapped
    // before.
    choose(0, 0);
    choose(1, 0);
    form->_onAddGameClick(false, 1, std::nullopt);
    EXPECT_TRUE(request()["canb"] == "0" && request()["cansp"] == "0");
}

TEST_F(CreateGameForm, PasswordsAndTheGloveShopNeedElevenHundredPoints) {
    // 1099 and 1100 test both sides of the limit; the form is built again after the change.
    pubSettings().mieiPunti = "1099";
    pubSettings().numgloves = 0;
    // Ample coins, so that the shop's buy button sends a request instead of opening the coins
    // page.
    pubSettings().numCredits = 5000;
    build();
    EXPECT_FALSE(yes(Password).enabled() || yes(Glove).enabled());
    tapText("0 rimanenti");
    EXPECT_FALSE(shows("Acquista"));

    pubSettings().mieiPunti = "1100";
    build();
    EXPECT_TRUE(yes(Password).enabled());
    network.answer("ACQUISTAGUANTI", {{"result", 1}});
    tapText("0 rimanenti");
    tapText("Acquista");
    // The shop preselects 30 gloves, so 0 becomes 30, and the glove choice must open without a new
    // build.
    waitForText("30 rimanenti");
    EXPECT_TRUE(yes(Glove).enabled());
}

} // namespace
} // namespace briscola::test
