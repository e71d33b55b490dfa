/*
 * Tests tooltips, a message panel and a badge button by moving a pointer, tapping and measuring
 * what appears on the stage. Tooltips are registered against a target and appear on hover, so the
 * tests register, hover and then read the panel. The other two checks cover who may close the
 * message panel and what the button keeps when its size changes.
 */
#include "Mobile/Viewer/sprButtonMob.h"
#include "Platform/Display/Bitmap.h"
#include "Utils/Tooltip.h"
#include "Utils/TooltipObj.h"
#include "Viewer/SprMessaggioOk.h"
#include "support/fixtures/ScreenTest.h"

#include <gmock/gmock.h>

namespace briscola::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Tooltips : public ScreenTest {
protected:
    Tooltips() { Tooltip::initialize(stage()); }

    static Ptr<Sprite> addTarget(double x) {
        auto box = stage().add<Sprite>();
        box->drawBox({0, 0, 40, 20}, {Fill{}});
        box->moveTo(x, 100);
        return box;
    }

    void hover(const DisplayObject& object) {
        // Leaving first makes the next move an entry, even if the pointer already rests on the
        // object from an earlier hover.
        movePointer({700, 700});
        movePointer(object.stageBounds().center());
    }

    Ptr<Sprite> target = addTarget(50);
};

TEST_F(Tooltips, APanelStandsBelowItsTargetAndGrowsOnlyFromTheDefaultSize) {
    const auto panelFor = [this](const std::string& text, auto... place) {
        Tooltip::RegistraTooltip(*target, text, place...);
        hover(*target);
        return shown<TooltipObj>().at(0)->drawing().at(0).rect;
    };
    // The target ends at y 120 and the panel starts 30 lower. The text has 100 characters but 101
    // bytes in UTF-8, so staying at 150 by 70 shows that characters are counted; 101 of them
    // enlarge the panel.
    EXPECT_EQ(panelFor(std::string(99, 'a') + "è"), (Rect{50, 150, 150, 70}));
    EXPECT_EQ(panelFor(std::string(101, 'a')), (Rect{50, 150, 170, 100}));
    // A height of 71 differs from the default by one, which is enough for the given size to be
    // kept despite the long text.
    EXPECT_EQ(panelFor(std::string(101, 'a'), 5, 6, 150, 71), (Rect{5, 6, 150, 71}));
}

TEST_F(Tooltips, TargetsOfOneNameShareTheLatestPanel) {
    const auto twin = addTarget(300);
    // Panels are found by the target's name, so registering the twin replaces the text for both.
    twin->name = target->name;
    Tooltip::RegistraTooltip(*target, "prima");
    Tooltip::RegistraTooltip(*twin, "dopo");
    hover(*target);
    EXPECT_THAT(shownTexts(), ElementsAre("dopo"));
    movePointer({700, 700});
    EXPECT_THAT(shownTexts(), IsEmpty());
}

TEST_F(Tooltips, NoPanelIsLeftBehindByATargetThatGoesUnderThePointer) {
    // Discarding has to stay last, since the loop uses the target again after each earlier way.
    // Hiding it is undone at the top of the next pass.
    const Callback ways[] = {[this] { Tooltip::DeRegistraTooltip(*target); }, [this] { target->setVisible(false); },
                             [this] { discard(target); }};
    for (const Callback& go : ways) {
        target->setVisible(true);
        Tooltip::RegistraTooltip(*target, "aiuto");
        hover(*target);
        EXPECT_TRUE(shows("aiuto"));
        go();
        advance(1s);
        EXPECT_FALSE(shows("aiuto"));
    }
}

using SmallPanels = ScreenTest;

TEST_F(SmallPanels, TheMessagePanelClosesOnlyFromItsOwnContainer) {
    const auto container = stage().add<Sprite>();
    int closed = 0;
    auto panel = SprMessaggioOk::open("Fatto", *container, 30, 40, 250, 100, [&] {
        // The panel must already have left its container when the callback runs, so that the
        // callback may add something new there.
        EXPECT_THAT(container->children(), IsEmpty());
        ++closed;
    });
    EXPECT_EQ(findControl("Chiudi")->stageBounds().center().x, 30 + 125);

    // Under another parent the button does nothing; moving the panel back makes it work again.
    stage().addChild(panel);
    tapText("Chiudi");
    EXPECT_EQ(closed, 0);

    container->addChild(std::move(panel));
    tapText("Chiudi");
    EXPECT_EQ(closed, 1);
}

TEST_F(SmallPanels, TheBadgeButtonKeepsItsBadgeAndOnePictureThroughARotation) {
    const auto picture = [] { return make<Bitmap>(Image::builtIn("exit.png").scaled(200, 100)); };
    const auto button = stage().add<sprButtonMob>(100, 60);
    button->setImg(picture());
    EXPECT_FALSE(shows("+1"));

    button->startLampeggio();
    button->orientationChange(150, 120);
    // A second picture must take the place of the first, also after the size has changed.
    button->setImg(picture());
    ASSERT_EQ(shown<Bitmap>().size(), 1U);
    // The 2:1 picture becomes 110 by 55 and is centred in 150 by 120: (150 - 110) / 2 is 20 and
    // (120 - 55) / 2 is 32.5.
    EXPECT_EQ(shown<Bitmap>()[0]->bounds(), (Rect{20, 32.5, 110, 55}));
    ASSERT_TRUE(shows("+1"));
    EXPECT_EQ(findText("+1")->parent()->position(), (Point{140, 25}));
}

} // namespace
} // namespace briscola::test
