/*
 * Builds small sprite trees on a simulated device, acts on them with taps, pointer moves and
 * repaints, and compares the taps heard, the colours on the stage and what was painted. Scenes are
 * often put together with box(), whose sprites add their name to heard when a tap reaches them.
 * For links and loaded pictures the device's host and network record what was opened and
 * requested.
 */
#include "Platform/Assets.h"
#include "Platform/Display/Bitmap.h"
#include "Platform/Display/ImageLoader.h"
#include "common/Text.h"
#include "support/device/Device.h"

#include <gmock/gmock.h>

namespace briscola::test {
namespace {

using testing::ElementsAre;

struct Display : testing::Test, Device {
    // The box is drawn from the sprite's own origin and placed by moveTo(), so a child counts from
    // its parent: a button at 10, 10 in a panel at 100, 100 covers 110 to 160 on the stage.
    Ptr<Sprite> box(Sprite& parent, const std::string& name, const Rect& rect, Fill fill = {}) {
        auto sprite = parent.add<Sprite>();
        sprite->moveTo(rect.x, rect.y);
        sprite->drawBox({0, 0, rect.width, rect.height}, {.fill = fill});
        sprite->onTap(listener, [this, name] { heard.push_back(name); });
        return sprite;
    }

    Object listener;
    std::vector<std::string> heard;
};

TEST_F(Display, ATapGoesToTheTopmostDrawnBoxAndBubbles) {
    const auto panel = box(stage(), "panel", {100, 100, 200, 200});
    box(*panel, "button", {10, 10, 50, 50});
    tap({120, 120});
    EXPECT_THAT(std::exchange(heard, {}), ElementsAre("button", "panel"));

    // Pressed on the button but released on the bare panel, so only the panel had both ends of it
    // and hears a tap.
    drag({120, 120}, {250, 250});
    EXPECT_THAT(std::exchange(heard, {}), ElementsAre("panel"));

    // Being drawn is what counts for a tap, even with alpha 0; setVisible(false) lets it through.
    const auto veil = box(stage(), "veil", {0, 0, 720, 1280}, {.alpha = 0});
    tap({120, 120});
    veil->setVisible(false);
    tap({250, 250});
    EXPECT_THAT(heard, ElementsAre("veil", "panel"));
}

TEST_F(Display, HoverEntersAndLeavesOnce) {
    const auto panel = box(stage(), "panel", {100, 100, 200, 200});
    box(*panel, "button", {10, 10, 50, 50});
    panel->on(Pointer::Enter, listener, [this] { heard.emplace_back("enter"); });
    panel->on(Pointer::Leave, listener, [this] { heard.emplace_back("leave"); });
    // The second point is on the button, which still counts as inside its panel, so the leave
    // comes only with the third.
    for (const Point at : {Point{250, 250}, Point{120, 120}, Point{5, 5}})
        movePointer(at);
    EXPECT_THAT(heard, ElementsAre("enter", "leave"));
}

TEST_F(Display, ChildrenAreDrawnInTheirOrderAndBoundsFollowRotationAndOutline) {
    const auto red = box(stage(), "red", {0, 0, 100, 40}, {0xFF0000});
    const auto blue = box(stage(), "blue", {0, 0, 100, 40}, {0x0000FF});
    EXPECT_EQ(colorAt({5, 5}), 0x0000FFU);
    // Adding a child that the stage already has moves it to the end of the order, where it is
    // painted last.
    stage().addChild(red);
    EXPECT_EQ(colorAt({5, 5}), 0xFF0000U);
    stage().addChildAt(red, 0);
    EXPECT_EQ(colorAt({5, 5}), 0x0000FFU);

    blue->drawBox({0, 0, 100, 40}, {.stroke = Stroke{4}});
    blue->moveTo(200, 200);
    blue->setRotation(90);
    // The stroke of 4 reaches 2 beyond the box, from -2, -2 to 102, 42. A quarter turn makes that
    // x from -42 to 2 and y from -2 to 102; adding 200 gives 158, 198 and a size of 44 by 104.
    EXPECT_EQ(blue->bounds(), (Rect{158, 198, 44, 104}));
}

TEST_F(Display, OnlyWhatIsHiddenOnTheWholeStageIsLeftUnpainted) {
    struct Witness : Sprite {
        mutable bool painted = false;
        void paint(QPainter&) const override { painted = true; }
    };
    const auto beneath = stage().add<Witness>();
    beneath->drawBox({0, 0, 100, 100}, {});
    const auto paintedBeneath = [&] {
        repaint();
        return std::exchange(beneath->painted, false);
    };
    // Each entry breaks one condition for hiding what lies below: shown, opaque, in place, full
    // size, unclipped. The layer draws nothing itself, so clipping it to its drawing takes its
    // screen away.
    const std::vector<std::pair<std::string, void (*)(Sprite&)>> gaps{
        {"hidden", [](Sprite& layer) { layer.setVisible(false); }},
        {"faded", [](Sprite& layer) { layer.setAlpha(0.9); }},
        {"moved", [](Sprite& layer) { layer.setX(1); }},
        {"shrunk", [](Sprite& layer) { layer.setScale(1, 0.9); }},
        {"clipped", [](Sprite& layer) { layer.clipToDrawing(); }}};
    for (const auto& [name, openGap] : gaps) {
        const auto layer = stage().add<Sprite>();
        box(*layer, "screen", {0, 0, 720, 1280}, {0xFF0000});
        box(*layer, "button", {0, 0, 10, 10}, {0x0000FF});
        EXPECT_FALSE(paintedBeneath());
        EXPECT_THAT((std::array{colorAt({5, 5}), colorAt({50, 50})}), ElementsAre(0x0000FFU, 0xFF0000U));
        openGap(*layer);
        EXPECT_TRUE(paintedBeneath()) << name;
        layer->removeFromParent();
    }

    box(stage(), "veil", {0, 0, 720, 1280}, {.alpha = 0.5});
    EXPECT_TRUE(paintedBeneath());
    stage().add<Bitmap>(Image::builtIn("pool_table.png").tiled(720, 1280));
    EXPECT_FALSE(paintedBeneath());
    rotate();
    EXPECT_TRUE(paintedBeneath());
}

TEST_F(Display, OnlyAChangeAsksForARepaint) {
    const auto field = stage().add<TextField>(200, 50);
    field->setText("uno");
    // Takes the request left by the set-up. The next three calls repeat the text, position and top
    // place that the field already has, so none may ask again.
    takeRepaintRequest();
    field->setText("uno");
    field->moveTo(0, 0);
    stage().addChild(field);
    EXPECT_FALSE(takeRepaintRequest());
    field->setText("due");
    EXPECT_TRUE(takeRepaintRequest());
}

TEST_F(Display, TextShowsMarkupOnlyAsHtmlOpensOnlyWebLinksAndShrinksToFit) {
    const auto field = stage().add<TextField>(300, 100, TextFormat{.size = 30});
    // Escaping covers the ampersand too, so the entity in the name comes back as typed, not as a
    // single character.
    field->setHtmlText("<b>" + escapeHtml("<i>Ugo</i> &amp;") + "</b>");
    EXPECT_EQ(field->text(), "<i>Ugo</i> &amp;");
    const double lineHeight = field->textHeight();
    field->setHtmlText("<font size='15'>piccolo</font>");
    EXPECT_NEAR(field->textHeight(), lineHeight / 2, 1.5);

    for (const std::string link : {"file:///etc/passwd", "https://example.org/terms"}) {
        field->setHtmlText("<a href='" + link + "'>termini</a>");
        tap(*field);
    }
    EXPECT_THAT(host.openedUrls, ElementsAre("https://example.org/terms"));

    field->setText("una frase molto lunga che in questo riquadro non starebbe mai alla sua misura intera");
    EXPECT_LT(field->textScale(), 1);
    EXPECT_LE(field->textHeight(), 101);

    field->setText(std::string(20000, 'W'));
    EXPECT_LT(field->text().size(), 2000) << "an endless name from outside would take seconds to lay out";
}

TEST_F(Display, APictureIsScaledOnceForEachSizeAndCastsItsShadow) {
    box(stage(), "paper", {0, 0, 720, 1280}, {kWhite});
    const auto addCard = [] {
        auto card = stage().add<Bitmap>(Image::builtIn("cards/nd1gif.png", Image::Keep::Nothing).scaled(110, 176));
        card->setFilters({{.strength = 10, .distance = 10}});
    };
    addCard();
    // This is 4 beyond the card's right edge at 110, where only the shadow can darken the white
    // paper.
    EXPECT_EQ(colorAt({114, 100}), kBlack);
    // Read once the first card is on the stage and its pixels are done, so that an equal second
    // card must add no job.
    const int jobs = Image::pixelJobs();
    addCard();
    repaint();
    EXPECT_EQ(Image::pixelJobs(), jobs);
}

TEST_F(Display, ALoaderFitsItsPictureAndKeepsItWhenALaterLoadFails) {
    const auto loader = stage().add<ImageLoader>(80, 80);
    loader->failed.connect(listener, [this](const std::string& why) { heard.push_back(why); });
    const std::string card(artFile("cards/nd1gif.png"));
    const std::string hugeGif("GIF89a\xff\x7f\xff\x7f\0\0\0,\0\0\0\0\xff\x7f\xff\x7f\0\x02\x02\x44\x01\0;", 29);
    for (const std::string& file : {card, card.substr(0, 100), hugeGif, std::string("<svg/>")}) {
        network.answerText("http://pictures/a", file);
        loader->load("http://pictures/a");
        advance(1s);
    }
    loader->load("file:///etc/hostname?http");

    // Still the first picture: scaled to a height of 80 it is 50 wide, centred at (80 - 50) / 2 =
    // 15. The three bad files account for the three failures; the file address causes neither a
    // request nor a message, although it contains http.
    EXPECT_EQ(loader->content().bounds(), (Rect{15, 0, 50, 80}));
    EXPECT_EQ(heard.size(), 3U);
    EXPECT_EQ(network.sent().size(), 4U);
}

} // namespace
} // namespace briscola::test
