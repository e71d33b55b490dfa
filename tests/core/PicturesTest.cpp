/*
 * Checks the pictures built into the program: those named by getters, the window icon, the table
 * background and the cards. The getter test looks up file names directly, so a missing picture
 * shows up by name. The card test builds faces and backs in three styles and compares their bounds
 * with the size of the original artwork.
 */
#include "Controller/carta.h"
#include "Media/Img_Man.h"
#include "support/fixtures/ScreenTest.h"

namespace briscola::test {
namespace {

using Pictures = ScreenTest;

TEST_F(Pictures, EveryPictureThatTheAppNamesIsCompiledIn) {
    using namespace Img_Man;
    // The list is kept by hand, so a new getter is covered once it is added here. Reading the file
    // name avoids building a bitmap; a width above zero shows that the picture was found.
    for (const Picture& picture : {get_splash_bg,
                                   get_game_banner,
                                   get_fb_login,
                                   get_fb_login_ghost,
                                   get_fb_logo_72,
                                   get1v1,
                                   get2v2,
                                   get_classifica,
                                   get_podium,
                                   get_boxe_glove,
                                   get_exit,
                                   get_reload,
                                   get_info,
                                   get_coppagold,
                                   get_coppasilver,
                                   get_coppabronze,
                                   get_ultima_presa,
                                   get_send_chat,
                                   get_suonoOn,
                                   get_suonoOff,
                                   get_wait_users,
                                   get_chiudi,
                                   get_alloro,
                                   get_secondo,
                                   get_home,
                                   get_sample_napoletane,
                                   get_sample_piacentine,
                                   get_teaser})
        EXPECT_GT(Image::builtIn(picture.file).width(), 0) << picture.file;
    // The window's icon is named by the platform, not by a getter.
    EXPECT_GT(Image::builtIn("icon.png").width(), 0);
    EXPECT_GT(get_table_bg(true)->width(), 0);
    EXPECT_EQ(PubSettings::createClose()->children().at(0)->width(), 28);
}

TEST_F(Pictures, EveryCardHasAFaceAndABackThatIsNeverEnlarged) {
    // A height of 1000 asks for more than the 528 pixels the artwork has, so the bounds must stay
    // at 330 by 528 instead of growing.
    mobSettings().realCartaH = 1000;
    const Rect original{0, 0, 330, 528};
    for (const std::string style : {"N", "P", "F"}) {
        for (const Card& card : orderedDeck())
            EXPECT_EQ(make<carta>(card, style, 1)->bounds(), original) << style << card.code();
        const auto back = make<carta>();
        back->setcartadorso(style);
        // Setting the back twice must replace the first picture, not stack a second one over it;
        // hence the single child below.
        back->setcartadorso(style);
        EXPECT_EQ(back->children().size(), 1U);
        EXPECT_EQ(back->bounds(), original);
    }
}

} // namespace
} // namespace briscola::test
