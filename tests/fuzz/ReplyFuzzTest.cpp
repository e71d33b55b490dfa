#include "Campaign.h"
#include "Platform/Assets.h"
#include "Platform/Display/Image.h"
#include "Platform/Mp3.h"
#include "Tourist.h"
#include "server/handlers/ServerFiles.h"

#include <gmock/gmock.h>

namespace briscola::fuzz {
namespace {

constexpr std::size_t kLongestText = std::size_t{128} * 1024;

struct Reader {
    /// Part of the name or the address of the requests whose replies are spoilt.
    std::string_view request;
    void (Tourist::*tour)();
    /// Variables that the app reads and the real reply does not hold; some of them are added to it.
    std::string_view extras;
};

constexpr std::string_view kRecordExtras =
    "newuser=1&starttab=1&chatLocked=1&XPRM_SUBSCR=0&numCredits=5000&sys_prms=MOB_APPID%3D9.0.0,MOB_ISADBANNER%3D1,"
    "MOB_ISADINTERSITIAL%3D1,MOB_ISVIDEOAD%3D1,MOB_NUMGAMEINT%3D1,MOB_ISIOSSSO%3D1";

constexpr auto kReaders = std::to_array<Reader>({
    {"ping", &Tourist::comeAsAGuest},
    {"graph/login", &Tourist::openATable},
    {"graph/v3.3/me", &Tourist::returnWithAnAccount},
    {"checkuser", &Tourist::returnWithAnAccount, kRecordExtras},
    {"checkuser", &Tourist::claimAWin, kRecordExtras},
    {"checkuser", &Tourist::buyGloves, kRecordExtras},
    {"getUserGhost", &Tourist::comeAsAGuest, kRecordExtras},
    {"getServerDate", &Tourist::comeAsAGuest},
    {"getOnlinPl", &Tourist::openATable},
    {"", &Tourist::returnToADamagedProfile},
    {"/picture", &Tourist::joinAGame},
    {".mp3", &Tourist::joinAGame},

    {"entra", &Tourist::joinAGame, "0=2&AUTHOK=2"},
    {"CREATEGAME_1", &Tourist::openATable, "@AUTHOK=0&AUTHOK=2"},
    {"leaveTable", &Tourist::openATable},
    {"getGRInfo", &Tourist::playAGame, "canbuong=1&canspeak=1&callout=1"},
    {"getGRInfo", &Tourist::claimAWin},
    {"getplayermove", &Tourist::playAGame, "0=b121&1=s031"},
    {"INSERTMOVEGAME", &Tourist::joinAGame},
    {"KEEPALIVE", &Tourist::playAGame, "SYNC=1&4=1&5=1"},
    {"KEEPALIVE", &Tourist::joinAGame, "-4=1"},
    {"GAMEOVER", &Tourist::claimAWin, "0=NOK"},
    {"getChatGame", &Tourist::chat},

    {"GetLadder", &Tourist::readLadders},
    {"getVotiRicevuti", &Tourist::readLadders, "0=Bruno;http://127.0.0.1/a.png;http://127.0.0.1/a;5"},
    {"ACQUISTAGUANTI", &Tourist::buyGloves},
    {"getuseraction", &Tourist::buyGloves},

    {"getCampCurr", &Tourist::playInTheChampionship, "STATUS=3"},
    {"getCampCurr", &Tourist::readTheFinalRanking},
    {"entraCamp", &Tourist::playInTheChampionship, "0=12;3;0;40"},
    {"getCampTerminato", &Tourist::enterTheChampionship},
    {"entra1v1campionato", &Tourist::playInTheChampionship, "0=99&q=1&h=13&slot=1"},
    {"lasciagamecamp", &Tourist::enterTheChampionship, "-1=0"},
    {"GAMEOVERCAMP", &Tourist::playInTheChampionship, "0=NOK"},
    {"refreshUserInfoCamp", &Tourist::playInTheChampionship},
    {"getladderCampionatoParziale", &Tourist::enterTheChampionship},
    {"getladderCampionatoFinale", &Tourist::readTheFinalRanking},
    {"getMyHistory", &Tourist::readTheFinalRanking},
});

std::string spoilt(Mutator& mutator, const Reader& reader, const test::SentRequest& request, const std::string& body) {
    if (body.starts_with('{'))
        return mutator.json(body);
    auto variables = Variables::parse(body);
    if (!request.http.body || !variables)
        return mutator.bytes(body);
    for (const auto& [name, value] : Variables::parse(reader.extras).value_or(Variables())) {
        if (mutator.oneIn(variables->size() == 1 ? 2 : 4))
            variables->set(name, value);
    }
    return mutator.form(*variables);
}

TEST(Fuzz, Replies) {
    forEachSeed(kReaders.size(), [](unsigned seed) {
        const Reader& reader = kReaders.at(seed % kReaders.size());
        SCOPED_TRACE(reader.request);
        Mutator mutator(seed, kLongestText);
        Tourist tourist(mutator);
        // Sound replies in between let the app get further with what it has swallowed.
        const std::size_t rarity = 1 + mutator.below(4);
        int replies = 0;
        tourist.network.server = [&](const test::SentRequest& request) {
            HttpResponse response = tourist.world.answer(request.http);
            if (const std::string id = request["PLAYERID"].text(); !id.empty())
                mutator.learn(id);
            if (!reader.request.empty() && request.name.find(reader.request) != std::string::npos &&
                (++replies == 1 || mutator.oneIn(rarity)))
                response.body = spoilt(mutator, reader, request, response.body);
            noteProgress();
            return response;
        };

        (tourist.*reader.tour)();
        tourist.lookAround();
        EXPECT_TRUE(replies > 0 || reader.request.empty()) << "the tour no longer leads to this request";
        EXPECT_THAT(tourist.host.openedUrls, testing::Each(testing::Truly(isWebAddress)));
    });
}

TEST(Fuzz, PicturesAndSounds) {
    constexpr int kPicturesOfASeed = 20;
    test::Device device;
    const std::array pictures{artFile("exit.png"), serverFile("avatars/avatar1.png"), serverFile("misterx.gif")};
    const std::string_view sound = serverFile("sound/vittoria.mp3");
    ASSERT_TRUE(std::ranges::all_of(pictures, [](auto file) { return static_cast<bool>(Image::decode(file)); }));
    ASSERT_FALSE(decodeMp3(sound).empty());

    forEachSeed(20, [&](unsigned seed) {
        Mutator mutator(seed, kLongestText);
        for (int count = 0; count < kPicturesOfASeed; ++count)
            Image::decode(mutator.bytes(std::string(mutator.pick(pictures))));
        decodeMp3(mutator.bytes(std::string(sound)));
    });
}

} // namespace
} // namespace briscola::fuzz
