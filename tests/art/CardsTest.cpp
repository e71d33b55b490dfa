/*
 * Renders generated cards with extra style and definitions mixed in, and judges them by which
 * pixels keep ink. The tests pass a card name and their overrides to inkOf, then either count the
 * separate patches in the resulting point set or expect it to be empty. The parameterised tests
 * repeat this for three deck letters.
 */
#include "art/generator/CardDocument.h"
#include "art/generator/Svg.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace briscola::art {
namespace {

using Point = std::pair<int, int>;

/// The points that the card `name` covers when `overrides` take precedence over its own definitions.
std::set<Point> inkOf(const std::string& name, const std::string& overrides) {
    CardDrawing drawing = loadCard(CARD_SOURCES, name);
    drawing.definitions.insert(0, overrides);
    const Image image = renderSvg(cardDocument(drawing), CARD_SOURCES);
    std::set<Point> ink;
    // Pixels are stored row by row, so in an image 330 wide index 331 becomes the point (1, 1).
    for (int at = 0; at < std::ssize(image.pixels); ++at)
        if (image.pixels[at].alpha > 0)
            ink.emplace(at % image.width, at / image.width);
    return ink;
}

/// Counts the patches of touching points.
int countPatches(std::set<Point> ink) {
    int patches = 0;
    // Each pass floods one patch from a remaining point and consumes it, which is why the set is
    // taken by value. Points that touch only diagonally count as separate patches.
    for (; !ink.empty(); ++patches) {
        std::vector<Point> open{*ink.begin()};
        while (!open.empty()) {
            const auto [x, y] = open.back();
            open.pop_back();
            if (ink.erase({x, y}) > 0)
                open.insert(open.end(), {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}});
        }
    }
    return patches;
}

/// The parameter is a deck's letter.
class Cards : public testing::TestWithParam<char> {
protected:
    // The inner brackets make a string first; without them the two letters would be added as
    // numbers. Deck n, suit b and 7 give "nb7gif".
    static std::string face(char suit, int digit) { return GetParam() + (suit + std::to_string(digit)) + "gif"; }
};

TEST_P(Cards, ShowAsManySymbolsAsTheirNumber) {
    // Only a dot is left of each symbol, and off its centre, where crossed swords and clubs would coincide.
    const std::string dotsOnly = R"(<style>path, rect, circle, ellipse { display: none }</style>
        <defs><polygon id="pip" points="-3,27 3,27 3,33 -3,33" fill="black" stroke="none"/></defs>)";
    for (const char suit : {'b', 'c', 'd', 's'})
        for (int number = 2; number <= 7; ++number)
            EXPECT_EQ(countPatches(inkOf(face(suit, number), dotsOnly)), number) << face(suit, number);
}

TEST_P(Cards, KeepTheirDrawingClearOfTheEdge) {
    // The even-odd rule keeps only the ring between the two rectangles, 10 units wide, so ink that
    // survives the clip lies too near the edge. The emptied blank and frame groups would otherwise
    // leave ink there themselves.
    const std::string onlyTheMargin = R"(<defs><g id="blank"/><g id="frame"/>
        <clipPath id="margin"><path clip-rule="evenodd" d="M0 0 H330 V528 H0Z M10 10 H320 V518 H10Z"/></clipPath></defs>
        <style>.drawing { clip-path: url(#margin) }</style>)";
    for (const char suit : {'b', 'c', 'd', 's'})
        for (int digit = 0; digit <= 9; ++digit)
            EXPECT_EQ(inkOf(face(suit, digit), onlyTheMargin).size(), 0U) << face(suit, digit);
}

INSTANTIATE_TEST_SUITE_P(EveryDeck, Cards, testing::Values('n', 'p', 'f'),
                         [](const auto& deck) { return std::string(1, deck.param); });

// Apart from the empty name, each one has a single wrong letter: the deck, the suit or the digit.
TEST(CardSources, RefuseANameThatIsNoCard) {
    for (const char* name : {"", "xs1gif", "nx1gif", "nsxgif"})
        EXPECT_THROW(loadCard(CARD_SOURCES, name), std::runtime_error) << name;
}

} // namespace
} // namespace briscola::art
