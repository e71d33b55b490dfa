/*
 * Checks the table's layout as plain numbers, with no stage or game behind it. Each test builds a
 * TableGeometry from a screen size, the banner and the number of seats, and compares places with
 * whole coordinates, in which fractions are cut off. Seats are relative, with 0 for the own one.
 */
#include "Mobile/Viewer/Table/TableGeometry.h"

#include <gtest/gtest.h>

namespace briscola {

// GoogleTest looks for PrintTo in the namespace of the type it prints, so this stands outside the
// unnamed namespace.
void PrintTo(const Point& point, std::ostream* out) {
    *out << point.x << ", " << point.y;
}

namespace {

constexpr double kBanner = 160;

// A failure is reported from this loop and not from the calling test, so the printed points have
// to tell which pair was wrong.
void expectPlaces(std::initializer_list<std::pair<Point, Point>> actualAndExpected) {
    for (const auto& [actual, expected] : actualAndExpected)
        EXPECT_EQ(actual, expected);
}

TEST(TableGeometry, OneAgainstOneInPortrait) {
    const TableGeometry table(720, 1280, kBanner, 2);
    EXPECT_EQ(table.cardWidth(), 172.5);
    EXPECT_EQ(table.cardHeight(), 276);
    // The own badge keeps 3 from the right edge and from the banner: 720 - 172.5 - 3 = 544.5 and
    // 1280 - 160 - 172.5 - 3 = 944.5. Hand cards lie a width plus 6 apart: 6, 184.5, 363.
    expectPlaces({{table.badge(0), {544, 944}},
                  {table.badge(1), {544, 3}},
                  {table.handCard(0, 0), {6, 839}},
                  {table.handCard(0, 1), {184, 839}},
                  {table.handCard(0, 2), {363, 839}},
                  {table.handCard(1, 2), {363, 5}},
                  {table.stockCard(0), {-129, 422}},
                  {table.trump(), {207, 442}},
                  {table.playedCard(0), {273, 562}},
                  {table.playedCard(1), {273, 282}},
                  {table.infoButton(), {544, 756}}});
}

TEST(TableGeometry, OneAgainstOneInLandscape) {
    const TableGeometry table(1280, 720, kBanner, 2);
    EXPECT_NEAR(table.cardWidth(), 93.57, 0.01);
    EXPECT_NEAR(table.cardHeight(), 149.71, 0.01);
    // The own hand runs from right to left here, with card 0 at 644 and card 2 at 438.
    expectPlaces({{table.badge(0), {1183, 463}},
                  {table.handCard(0, 0), {644, 405}},
                  {table.handCard(0, 1), {541, 405}},
                  {table.handCard(0, 2), {438, 405}},
                  {table.handCard(1, 0), {644, -107}},
                  {table.stockCard(0), {3, 205}},
                  {table.trump(), {179, 225}},
                  {table.playedCard(0), {593, 207}},
                  {table.playedCard(1), {593, 53}}});
}

TEST(TableGeometry, PairsInPortrait) {
    const TableGeometry table(720, 1280, kBanner, 4);
    EXPECT_NEAR(table.cardWidth(), 129.06, 0.01);
    EXPECT_NEAR(table.cardHeight(), 206.49, 0.01);
    // The played cards form a cross: seats 1 and 3 lie 134 to either side of the 295 that seats 0
    // and 2 share.
    expectPlaces({{table.badge(2), {3, 3}},
                  {table.badge(3), {3, 525}},
                  {table.handCard(0, 1), {309, 908}},
                  {table.handCard(1, 1), {864, 147}},
                  {table.handCard(2, 1), {152, -154}},
                  {table.handCard(3, 1), {56, 370}},
                  {table.stockCard(0), {-96, 910}},
                  {table.trump(), {103, 990}},
                  {table.playedCard(0), {295, 565}},
                  {table.playedCard(1), {429, 456}},
                  {table.playedCard(2), {295, 351}},
                  {table.playedCard(3), {161, 456}},
                  {table.chatButton(), {587, 702}}});
    EXPECT_TRUE(table.handIsTurned(1));
}

TEST(TableGeometry, PairsInLandscapeKeepTheBadgesThatTheyBeganWith) {
    // The last argument replaces the card width as the badge's size: 1280 - 129 - 3 = 1148 and 720
    // - 160 - 129 - 3 = 428.
    const TableGeometry table(1280, 720, kBanner, 4, 129);
    expectPlaces({{table.badge(0), {1148, 428}},
                  {table.badge(2), {236, 3}},
                  {table.handCard(1, 1), {1030, -112}},
                  {table.trump(), {149, 466}},
                  {table.playedCard(1), {691, 130}},
                  {table.playedCard(3), {494, 130}}});
    EXPECT_FALSE(table.handIsTurned(1));
    EXPECT_TRUE(table.handIsTurned(3));
}

} // namespace
} // namespace briscola
