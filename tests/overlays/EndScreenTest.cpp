/*
 * Checks what the end screens say for one against one and for two against two, and that long
 * contents still fit. Each result is given to a new screen, which is then read from top to bottom
 * as a list of lines and compared with the expected one. Reading also clears the stage, so a case
 * sees only its own screen.
 */
#include "Platform/Display/Bitmap.h"
#include "Viewer/sprpartitaterminata2v2_v2.h"
#include "Viewer/sprpartitaterminata_v2.h"
#include "support/fixtures/ScreenTest.h"

#include <gmock/gmock.h>

namespace briscola::test {
namespace {

using Lines = std::vector<std::string>;

const std::string kBack = "Torna al menù principale";
// The own side comes first, each side with its hands won and then its points per hand.
const GameResult kWon{{1, {75}}, {0, {45}}};
const GameResult kLost{kWon.other, kWon.own};
const GameResult kClaimed{.forfeit = true, .forfeitAccepted = true};
// The claimant has fewer points here, so a screen that ranked by score alone would put the wrong
// side first.
const GameResult kClaimedWhileBehind{kLost.own, kLost.other, true, true};
const GameResult kRefused{kWon.own, kWon.other, true, false};

class EndScreens : public ScreenTest {
protected:
    /// Pictures and texts from top to bottom. Takes the screen off the stage.
    static Lines readOut() {
        // Entries of equal height keep the order in which they were added, so a picture precedes a
        // text at the same height.
        std::multimap<double, std::string> byHeight;
        for (const Bitmap* picture : shown<Bitmap>()) {
            // A picture that does not share the laurel's pixels is read as the mark of second
            // place.
            const bool laurel = picture->image().sharesPixelsWith(Image::builtIn("alloro.png"));
            byHeight.emplace(picture->stageBounds().y, laurel ? "[laurel]" : "[second]");
        }
        for (const TextField* field : shown<TextField>())
            byHeight.emplace(field->stageBounds().y, field->text());
        Lines lines;
        for (const auto& [y, line] : byHeight)
            lines.push_back(line);
        stage().removeChildren();
        return lines;
    }
};

TEST_F(EndScreens, OneAgainstOne) {
    // The winner is listed first, whichever side that is, and equal hands give both a laurel. An
    // accepted claim without scores reads 1 to 0, while a refused one shows only a message. The
    // tag in Bo's name must appear as typed.
    const std::vector<std::pair<GameResult, Lines>> cases{
        {kWon, {"[laurel]", "Anna   Punteggio : 1 - 75", "[second]", "<i>Bo    Punteggio: 0 - 45", kBack}},
        {kLost, {"[laurel]", "<i>Bo    Punteggio: 1 - 75", "[second]", "Anna   Punteggio : 0 - 45", kBack}},
        {{{1, {70, 55}}, {1, {50, 65}}},
         {"[laurel]", "Anna   Punteggio : 1 - 70 - 55", "[laurel]", "<i>Bo    Punteggio: 1 - 50 - 65", kBack}},
        {kClaimed, {"[laurel]", "Anna   Punteggio : 1", "[second]", "<i>Bo    Punteggio: 0", kBack}},
        {kClaimedWhileBehind,
         {"[laurel]", "Anna   Punteggio : 0 - 45", "[second]", "<i>Bo    Punteggio: 1 - 75", kBack}},
        {kRefused, {"Un giocatore ha abbandonato ed è stata dichiarata vittoria a tavolino", kBack}},
    };
    for (const auto& [result, expected] : cases) {
        stage().add<sprpartitaterminata_v2>(result, "Anna", "<i>Bo");
        EXPECT_EQ(readOut(), expected);
    }
    stage().add<sprpartitaterminata_v2>(kWon, "Anna", "Bo", true);
    EXPECT_EQ(readOut().back(), "Torna al menù Campionato");
}

TEST_F(EndScreens, TwoAgainstTwo) {
    const std::vector<std::pair<GameResult, Lines>> cases{
        {kWon, {"[laurel]", "A       Punteggio: 1 - 75", "C", "[second]", "B       Punteggio: 0 - 45", "D", kBack}},
        {kLost, {"[laurel]", "B      Punteggio: 1 - 75", "D", "[second]", "A      Punteggio: 0 - 45", "C", kBack}},
        {kRefused, {"La vittoria a tavolino è già stata dichiarata da un altro giocatore", kBack}},
    };
    for (const auto& [result, expected] : cases) {
        // The first and third names form the own pair, so A is listed with C and B with D.
        stage().add<sprpartitaterminata2v2_v2>(result, "A", "B", "C", "D");
        EXPECT_EQ(readOut(), expected);
    }
}

TEST_F(EndScreens, LongNamesAndFiveHandsStayClearOfEachOtherAndOfTheButton) {
    // Five hands on each side and a long name for all four players make the lines as crowded as
    // this test needs.
    const GameResult result{{3, {100, 20, 101, 19, 120}}, {2, {20, 100, 19, 101, 0}}};
    const std::string name = "Mariagrazia Immacolata";
    for (const auto& [width, height] : {std::pair{480, 800}, {800, 480}, {720, 1280}, {1280, 720}, {1080, 1920}}) {
        resize(width, height);
        const auto screen = stage().add<sprpartitaterminata2v2_v2>(result, name, name, name, name);
        double bottom = 0;
        for (const TextField* line : shown<TextField>()) {
            // Texts inside child objects, such as a button's label, are not lines of the screen
            // and would upset the comparison.
            if (line->parent() != screen.get())
                continue;
            // A line may start where the one before it ends, but not higher.
            EXPECT_GE(line->y(), bottom) << width << "x" << height;
            bottom = line->textBottom();
        }
        // The last line may reach into the button's top by one unit at most.
        EXPECT_LE(bottom, screen->exitb->y() + 1) << width << "x" << height;
        EXPECT_TRUE(reachable(*screen->exitb));
        screen->removeFromParent();
    }
}

} // namespace
} // namespace briscola::test
