/*
 * Checks a player's badge at the table: the timer bar and beeps of the own badge, the lit frame
 * and absence notice of another's, the picture, and the pop-up with the player's scores. The
 * fixture serves two different pictures, sizes badges through the shared mobile settings, and
 * counts beeps through a callback. The bar is turned into short strings, so that a whole turn can
 * be compared at once.
 */
#include "Mobile/Viewer/Table/Badges/giocatoreSprMob.h"
#include "Platform/Assets.h"
#include "support/fixtures/ScreenTest.h"

#include <gmock/gmock.h>

namespace briscola::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const std::string kServer = "http://127.0.0.1/";
const std::string kPlaceholder = kServer + "repository/img/utils/misterx.gif";
const std::string kPortrait = kServer + "bruno.png";

// The 340 here is the figure that the pop-up shows beside "P. Camp" or "P.Class".
giocatore bruno(const std::string& picture = kPortrait, const std::string& name = "Bruno") {
    return {"12", picture, name, "Bianchi", "", {}, "340", ""};
}

class Badge : public ScreenTest {
protected:
    Badge() {
        network.answerText(kPlaceholder, std::string(artFile("exit.png")));
        network.answerText(kPortrait, std::string(artFile("alloro.png")));
    }

    Ptr<giocatoreSprMob> place(bool own, int side = 172, bool campionato = false) {
        // The size lives in shared settings and stays in force for badges made later without this
        // helper.
        mobSettings().w_sprGiocatore = mobSettings().h_sprGiocatore = side;
        auto badge = stage().add<giocatoreSprMob>(
            own, kServer, [this] { ++beeps; }, campionato);
        badge->moveTo(300, 3);
        badge->orientationChange();
        return badge;
    }

    /// The bar's length and the initial of its colour, with a "!" for each beep since the last look.
    std::string bar() {
        const auto bars = shown<sprAnimazioneTimerTiracarta>();
        if (bars.empty() || bars[0]->drawing().empty())
            return "none";
        // The last shape drawn is the bar itself. A stroke colour outside the map makes at()
        // throw, so an unexpected colour fails the test.
        const Shape& line = bars[0]->drawing().back();
        const std::map<Color, char> initials{{0x00FF00, 'g'}, {0xFF9933, 'o'}, {0xFF0000, 'r'}};
        // The width is cut to a whole number and the beep count is reset as it is read. A width of
        // 62 in orange with one beep since the previous look gives "62o!".
        return std::to_string(static_cast<int>(line.rect.width)) + initials.at(line.style.stroke.value().color) +
               std::string(std::exchange(beeps, 0), '!');
    }

    std::string wholeTurn(giocatoreSprMob& badge) {
        badge.starthighlight();
        std::string bars = bar();
        // One reading before the first tick and one after each of the ten make eleven entries.
        for (int tick = 1; tick <= 10; ++tick) {
            badge.animazionetimertiracarta();
            // Lighting a lit badge must not refill the bar.
            badge.starthighlight();
            bars += " " + bar();
        }
        badge.stophighligth();
        return bars;
    }

    static constexpr Point kOnPicture{320, 15};
    int beeps = 0;
};

TEST_F(Badge, TheOwnBarRunsDownAndBeepsOnceAtEachChangeOfColourInEveryTurn) {
    const auto large = place(true, 172);
    // The second turn must match the first exactly, so the length, the colour and the beeps all
    // have to start afresh after a stop.
    for (int turn = 0; turn < 2; ++turn)
        EXPECT_EQ(wholeTurn(*large), "152g 137g 122g 107g 92g 77g 62o! 47o 32r! 17r 2r");
    EXPECT_EQ(bar(), "none");
    EXPECT_EQ(wholeTurn(*place(true, 93)), "73g 65g 57g 49g 41g 33o! 25o 17r! 9r 1r none");
    // This badge has no beep callback, so the marks are missing. Its lengths equal those above
    // because the side of 93 is still set.
    EXPECT_EQ(wholeTurn(*stage().add<giocatoreSprMob>(true, kServer)), "73g 65g 57g 49g 41g 33o 25o 17r 9r 1r none");
}

TEST_F(Badge, AnotherPlayersFrameLightsUpWithoutABarAndSaysWhenThePlayerIsAway) {
    const auto badge = place(false);
    // The badge starts at x 300, so this point lies 2.5 inside its left edge, on the frame.
    const Point onFrame{302.5, 90};
    const Color unlit = colorAt(onFrame);
    badge->starthighlight();
    EXPECT_EQ(colorAt(onFrame), 0xE4E5E0U);
    EXPECT_EQ(bar(), "none");
    badge->stophighligth();
    EXPECT_EQ(colorAt(onFrame), unlit);

    badge->setAbbandonato(true);
    EXPECT_TRUE(shows("Disconnesso"));
    badge->setAbbandonato(false);
    EXPECT_FALSE(shows("Disconnesso"));
    // The second argument alone is enough to bring up the notice.
    badge->setAbbandonato(false, true);
    EXPECT_TRUE(shows("Disconnesso"));
}

TEST_F(Badge, ShowsThePlaceholderForNoPictureAndKeepsItsPictureForOneThatCannotBeLoaded) {
    const auto badge = place(false);
    const ImageLoader& picture = *shown<ImageLoader>().at(0);
    EXPECT_EQ(picture.source(), kPlaceholder);
    for (const char* none : {"", "Sconosciuto"}) {
        // The portrait is set before each of the two values, so the placeholder has to come back
        // and cannot just be left over.
        badge->setInfo(bruno());
        EXPECT_EQ(picture.source(), kPortrait);
        badge->setInfo(bruno(none));
        EXPECT_EQ(picture.source(), kPlaceholder);
    }

    badge->setInfo(bruno());
    advance(1s);
    const Bitmap& content = *shown<Bitmap>().at(0);
    const Image portrait = content.image();
    // With the badge at (300, 3), the picture starts 6 in from its corner on both axes and
    // measures 161 for a side of 172.
    EXPECT_EQ(content.stageBounds(), (Rect{306, 9, 161, 161}));
    // Forgetting the portrait's traffic lets the next check prove that the file address caused no
    // request.
    network.forgetSent();
    badge->setInfo(bruno("file:///etc/http.png"));
    EXPECT_THAT(network.sent(), IsEmpty());
    badge->setInfo(bruno(kServer + "missing.png"));
    advance(1s);
    // The failed load must leave the earlier pixels in place, and the file address must not have
    // changed them either.
    EXPECT_EQ(content.image(), portrait);
}

TEST_F(Badge, OnlyAnotherSeatedPlayersPictureOpensThePopUp) {
    place(true)->setInfo(bruno());
    tap(kOnPicture);
    // This badge lies exactly over the own one, so the second tap meets a badge whose player has
    // not been set.
    const auto other = place(false, 172, true);
    tap(kOnPicture);
    EXPECT_THAT(shown<giocatoreSpritePopup>(), IsEmpty());

    other->setInfo(bruno(kPortrait, "<b>Bruno</b>"));
    other->setAbbandonato(true);
    tap(kOnPicture);
    // The pop-up was opened while the player was away. The notice is cleared only to keep
    // "Disconnesso" out of the texts compared next.
    other->setAbbandonato(false);
    EXPECT_THAT(shownTexts(), ElementsAre("<b>Bruno</b>", "P. Camp 340", "Punteggio 0"));
}

TEST_F(Badge, ThePopUpCoversItsSiblingsThroughARotationUntilItIsTapped) {
    const auto badge = place(false);
    // Added after the badge, this box would normally lie above it and whatever it contains.
    const auto laterBox = stage().addChild(PubSettings::createBox(720, 720, 0, 0, kBlack, kBlack, 1, 1, 0));
    laterBox->setY(100);
    badge->setInfo(bruno());
    badge->SetMatchPunteggio(67);
    badge->SetPunteggio(1);
    tap(kOnPicture);
    EXPECT_FALSE(reachable(*laterBox));

    rotate();
    // The badge moves as its host would move it, yet the pop-up must still start at the stage's
    // corner and fill the turned stage.
    badge->moveTo(500, 3);
    badge->orientationChange();
    EXPECT_THAT(shownTexts(), ElementsAre("Bruno", "P.Class 340", "Punteggio 1 - 67"));
    EXPECT_EQ(shown<giocatoreSpritePopup>().at(0)->stageBounds(), (Rect{0, 0, 1280, 720}));

    tap({1270, 710});
    EXPECT_THAT(shownTexts(), IsEmpty());
    // The point lies on both the badge and the box, so the box must be on top again once the
    // pop-up has closed.
    EXPECT_EQ(stage().objectAt({550, 150}), laterBox.get());
}

} // namespace
} // namespace briscola::test
