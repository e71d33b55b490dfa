#include "Utils/Utils.h"

#include "Mobile/MobUtils/MobUtils.h"
#include "Utils/ServerRequest.h"
#include "support/fixtures/ScreenTest.h"

namespace briscola::test {
namespace {

using Core = ScreenTest;

TEST_F(Core, FontSizesFollowTheShorterSide) {
    const struct {
        int width, height, medium, big, small;
    } cases[] = {{320, 480, 16, 18, 13},  {480, 320, 16, 18, 14},  {480, 800, 22, 36, 14},
                 {1024, 600, 28, 42, 16}, {800, 1280, 32, 46, 20}, {1080, 1920, 44, 54, 24}};
    for (const auto& each : cases) {
        resize(each.width, each.height);
        EXPECT_EQ(std::tuple(Utils::getFontSizeMedium(), Utils::getFontSizeBig(), Utils::getFontSizeShort()),
                  std::tuple(each.medium, each.big, each.small));
    }
}

TEST_F(Core, DatesAreFoundInATextAndRollOver) {
    EXPECT_EQ(localDate(Utils::dateParser("fine 2019-3-4 09:05:00.0").value()), (Date{2019, 3, 4, 9, 5, 0}));
    EXPECT_EQ(localDate(Utils::dateParser("2019-13-01 10:00:00").value()), (Date{2020, 1, 1, 10, 0, 0}));
    EXPECT_FALSE(Utils::dateParser("2019-3-4 9:05:00"));
}

TEST_F(Core, EscapesBecomeCharacters) {
    EXPECT_EQ(Utils::unescape("Niccol%F2%20+%u20AC%uD83D%uDE00 100% %u12 %uD83D"), "Niccolò +€😀 100% %u12 \uFFFD");
}

TEST_F(Core, ATraceNamesItsLevelAndFunction) {
    MobUtils::trackError("CAMPIONATO", "abbandona");
    EXPECT_EQ(host.traces.back(), "[ERROR] - [trackError] - /CAMPIONATO/abbandona");
}

TEST_F(Core, RequestsCarryTheirNamingVariablesAndEndInOneOfThreeWays) {
    std::vector<Reply::Outcome> outcomes;
    const auto record = [&outcomes](const Reply& reply) { outcomes.push_back(reply.outcome); };
    network.answer("ping", {{"1", 0}});
    network.answerText("getplayermove", "Bad Gateway");
    network.answerText("KEEPALIVE", "1=0", 500);

    ServerRequest::phone("ping").send(listener, record);
    ServerRequest::gameQuery("getplayermove", "db").with("GAMEID", 12.0).with("none", {}).send(listener, record);
    ServerRequest::procedure("KEEPALIVE").send(listener, record);
    advance(1s);

    using enum Reply::Outcome;
    EXPECT_EQ(outcomes, (std::vector{Read, Unreadable, IoError}));
    EXPECT_EQ(network.last("ping").http.url, "http://127.0.0.1:8080/briscola/m_index.php");
    EXPECT_EQ(network.last("ping").http.body, "storeprocedure=ping");
    EXPECT_EQ(network.last("getplayermove").http.url, "http://127.0.0.1:8080/briscola/");
    EXPECT_EQ(network.last("getplayermove").http.body,
              "DBURL=db&GAMEID=12&REQUEST=dl&dlRequest=ql&query=getplayermove");
    EXPECT_EQ(network.last("KEEPALIVE").http.body, "REQUEST=dl&dlRequest=sp&storeprocedure=KEEPALIVE");
}

} // namespace
} // namespace briscola::test
