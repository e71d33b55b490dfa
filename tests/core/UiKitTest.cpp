/*
 * Covers the shared interface parts: the dialog, option buttons, the picture getters with their
 * cache, and rotation about a centre. Most tests build an object on the stage, change its size or
 * content, and compare exact positions, so they pin down the layout arithmetic. The picture tests
 * instead compare pointers and pixel sharing, to tell a reused bitmap from a new one over the same
 * pixels.
 */
#include "Media/Img_Man.h"
#include "Mobile/MobUtils/MobUtils.h"
#include "Mobile/Viewer/LightBox.h"
#include "support/fixtures/ScreenTest.h"

#include <gmock/gmock.h>

namespace briscola::test {
namespace {

using UiKit = ScreenTest;

Ptr<Bitmap> square(int side) {
    return make<Bitmap>(Image::builtIn("exit.png").scaled(side, side));
}

TEST_F(UiKit, TheDialogLaysItselfOutForEitherOrientationAndItsButtonsKeepAnswering) {
    const auto dialog = stage().add<LightBox>(true, true, nullptr, "", "Sicuro?");
    std::string answers;
    dialog->confirmed.connect(listener, [&answers] { answers += "yes "; });
    dialog->cancelled.connect(listener, [&answers] { answers += "no "; });
    dialog->show();
    const auto panel = [&dialog] { return dialog->children().at(1)->bounds(); };

    // The figures fit a 720 by 1280 stage: a sixth and a quarter for the corner, two thirds and a
    // half for the size, with 2.5 added on each side. After the rotation 1280 / 6 and 1280 * 2 / 3
    // are cut to 213 and 853.
    EXPECT_EQ(panel(), (Rect{120 - 2.5, 320 - 2.5, 480 + 5, 640 + 5}));
    EXPECT_EQ(dialog->btnConferma->position(), (Point{135, 735}));
    EXPECT_EQ(dialog->btnCancel->position(), (Point{377.5, 735}));
    EXPECT_EQ(dialog->btnConferma->getwidth(), 210);
    tapText("Si");

    rotate();
    // The dialog is laid out anew by this call; the positions below are read after it.
    dialog->riposiziona();
    EXPECT_EQ(panel(), (Rect{213 - 2.5, 180 - 2.5, 853 + 5, 360 + 5}));
    EXPECT_EQ(dialog->btnCancel->y(), 355);
    EXPECT_EQ(dialog->btnCancel->getwidth(), 170);
    tapText("No");
    // A tap outside the panel must not count as an answer, so the log still ends with the "no ".
    tap({5, 5});
    EXPECT_EQ(answers, "yes no ");
}

TEST_F(UiKit, ALoneButtonIsCentredAndATallPicturePushesTheButtonsAside) {
    const auto dialog = stage().add<LightBox>(true, false, nullptr, "Riprova");
    EXPECT_FALSE(dialog->visible());
    // Centred: (720 - 210) / 2 is 255. The cancel button takes the same place when it is the one
    // left.
    EXPECT_EQ(dialog->btnConferma->x(), 255);
    EXPECT_EQ(dialog->btnCancel, nullptr);

    // Rebuilds the content, so the old confirm label must be gone from the visible texts.
    dialog->updateInfo(false, true, nullptr, "", "", "OK");
    dialog->updateMsg("Niente");
    dialog->riposiziona();
    EXPECT_THAT(shownTexts(), testing::ElementsAre("Niente", "OK"));
    EXPECT_EQ(dialog->btnCancel->x(), 255);

    const auto picture = square(420);
    dialog->updateInfo(true, true, picture);
    EXPECT_EQ(picture->x(), 20);
    // The pair stood at 135 and 377.5 without a picture; beside this tall one it moves to 155 and
    // 370.
    EXPECT_EQ(dialog->btnCancel->x(), 370);
    EXPECT_EQ(dialog->btnConferma->x(), 155);
}

TEST_F(UiKit, AnOffButtonStillTakesTapsButOnlyOnItself) {
    const auto button = stage().add<ButtonOption>(200, 200, "Gioca", 30);
    int taps = 0;
    button->onTap(listener, [&taps] { ++taps; });
    button->setEnabled(false);
    button->resize(200, 100);
    tap({100, 50});
    // This point lay inside the former height of 200 but is below the new 100, so the touch area
    // has to shrink with the button. The tap before it counts although the button is off.
    tap({100, 110});
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(button->enabled());
}

TEST_F(UiKit, AButtonHidesAPictureThatWouldRunIntoItsLabel) {
    const auto button = stage().add<ButtonOption>(200, 200, "Gioca", 30);
    const auto picture = square(80);
    button->setImg(picture);
    // At a height of 100 there is no room for both, so the picture is hidden and the label
    // centred. At 300 both show, with the label 10 above the lower edge.
    button->resize(200, 100);
    EXPECT_FALSE(picture->visible());
    EXPECT_DOUBLE_EQ(findText("Gioca")->y(), (100 - findText("Gioca")->textHeight()) / 2);
    button->resize(200, 300);
    EXPECT_TRUE(picture->visible());
    EXPECT_DOUBLE_EQ(findText("Gioca")->y(), 290 - findText("Gioca")->textHeight());
}

TEST_F(UiKit, PicturesAreSharedAndNeverEnlarged) {
    const auto first = Img_Man::get_fb_login(false);
    // Order matters: true returns the bitmap that the earlier false call made, while another false
    // call makes a new one.
    EXPECT_EQ(Img_Man::get_fb_login(true), first);
    EXPECT_NE(Img_Man::get_fb_login(false), first);
    EXPECT_NE(Img_Man::get_fb_logo_72(true), first);
    // Two getters naming the same artwork have separate bitmaps but one set of pixels, so the
    // image is not held twice.
    EXPECT_TRUE(Img_Man::get_fb_logo_72(true)->image().sharesPixelsWith(first->image()));

    const auto picture = make<Bitmap>(first->image().scaled(75, 51));
    EXPECT_EQ(Img_Man::fit(picture, 75), picture);
    // Halves are cut, not rounded: 37.5 by 25.5 becomes 37 by 25. A negative width below is raised
    // to 1, so the picture does not vanish or turn inside out.
    EXPECT_EQ(Img_Man::resize(picture, 0.5)->bounds(), (Rect{0, 0, 37, 25}));
    EXPECT_EQ(Img_Man::fit(picture, -3)->width(), 1);
}

TEST_F(UiKit, CopiesOfAGetterShareItsBitmapAndNeverAnothers) {
    using Img_Man::get_exit;
    using Img_Man::get_info;
    Img_Man::Picture copy = get_exit;
    const auto exit = copy(true);
    EXPECT_EQ(exit, get_exit(true));
    // The same object naming another picture stands for a later copy at a reused address.
    copy = get_info;
    const Img_Man::Picture other = get_info;
    // After the assignment the getter must follow the picture it now names; a cache tied to the
    // object's address would still return the exit picture.
    EXPECT_EQ(copy(true), get_info(true));
    EXPECT_EQ(other(true), copy(true));
    EXPECT_NE(copy(true), exit);
    EXPECT_TRUE(other(false)->image().sharesPixelsWith(get_info(true)->image()));
    // False gives a separate bitmap, so this compares pixels to show that even the new one has
    // nothing from the exit picture.
    EXPECT_FALSE(copy(false)->image().sharesPixelsWith(exit->image()));
}

TEST_F(UiKit, TheFeltCoversTheStageWhicheverSideChanges) {
    const auto first = Img_Man::get_table_bg(true);
    EXPECT_EQ(Img_Man::get_table_bg(false), first);
    // Changes the height while the width stays at 720. A background kept for its width alone would
    // leave the last row black.
    resize(720, 1500);
    stage().addChild(Img_Man::get_table_bg(true));
    EXPECT_NE(colorAt({719, 1499}), kBlack);
}

TEST_F(UiKit, TurningAboutTheCentreLeavesTheCentreWhereItWas) {
    const auto card = make<Bitmap>(Image::builtIn("exit.png").scaled(50, 80));
    card->moveTo(100, 100);
    MobUtils::rotateAroundCenter(*card, 90);
    // The centre is (125, 140) before and after. With the sides swapped, the corner lies at 125 -
    // 40 and 140 - 25.
    EXPECT_EQ(card->bounds(), (Rect{85, 115, 80, 50}));
}

} // namespace
} // namespace briscola::test
