/*
 * Drags, flicks and wheels a scroll pane on a simulated device and checks its position, its
 * clipping and whether its content hears a tap. The pane covers y 200 to 700 and its content is
 * 3000 high, so 3000 - 500 = 2500 is the furthest position.
 */
#include "Platform/Controls/ScrollPane.h"

#include "support/device/Device.h"

#include <gtest/gtest.h>

namespace briscola::test {
namespace {

struct Scrolling : testing::Test, Device {
    Scrolling() {
        pane->moveTo(0, 200);
        pane->setMaxScrollPosition(2500);
        pane->content().drawBox({0, 0, 400, 3000}, {.fill = Fill{.color = kContent}});
        pane->content().onTap(listener, [this] { ++taps; });
    }

    // Moves 30 up in each of five frames and lets go while still moving. The frames between the
    // moves give the flick a speed; the drag itself accounts for only 150.
    void flickUp() {
        press({100, 600});
        for (int y = 570; y >= 450; y -= 30) {
            advance(kFrame);
            movePointer({100, static_cast<double>(y)});
        }
        release({100, 450});
    }

    static constexpr Color kContent = 0x123456;
    Object listener;
    Ptr<ScrollPane> pane = stage().add<ScrollPane>(400, 500);
    int taps = 0;
};

TEST_F(Scrolling, TheContentFollowsADragWithinItsLimitsAndIsClipped) {
    double heard = 0;
    pane->scrolled.connect(listener, [&] { heard = pane->scrollPosition(); });
    drag({100, 600}, {180, 300});
    advance(1s);
    EXPECT_NEAR(heard, 300, 1);
    // The drag also went 80 sideways, which the content does not follow.
    EXPECT_EQ(pane->content().position(), (Point{0, -300}));
    EXPECT_EQ(colorAt({100, 210}), kContent);
    EXPECT_NE(colorAt({100, 190}), kContent);
    EXPECT_NE(colorAt({100, 710}), kContent);

    drag({100, 250}, {100, 1000});
    EXPECT_EQ(heard, 0);
    wheel({100, 300}, 2);
    // One wheel step scrolls by 100, so the next hundred steps would go far past the limit and
    // stop at 2500.
    EXPECT_EQ(heard, 200);
    wheel({100, 300}, 100);
    EXPECT_EQ(heard, 2500);
}

TEST_F(Scrolling, ADragIsNoTapButAWobbleIs) {
    drag({100, 600}, {100, 500});
    // The content now begins at y 100, but the part above the pane is clipped and must take no
    // taps either.
    tap({100, 190});
    EXPECT_EQ(taps, 0);
    drag({100, 600}, {100, 595});
    EXPECT_EQ(taps, 1);
}

TEST_F(Scrolling, AFlickGlidesOnAndComesToRest) {
    flickUp();
    advance(3s);
    const double rest = pane->scrollPosition();
    // More than the 150 of the drag, so the rest was covered by the glide.
    EXPECT_GT(rest, 400);
    advance(3s);
    EXPECT_EQ(pane->scrollPosition(), rest);
}

TEST_F(Scrolling, ATouchStopsAGlideAndIsNoTap) {
    flickUp();
    advance(50ms);
    const double stopped = pane->scrollPosition();
    tap({100, 400});
    advance(1s);
    EXPECT_EQ(pane->scrollPosition(), stopped);
    EXPECT_EQ(taps, 0);
}

} // namespace
} // namespace briscola::test
