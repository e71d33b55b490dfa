#pragma once

#include "Mobile/MobUtils/Quorvali_TextField.h"
#include "Mobile/Viewer/Home/HomeLayout.h"
#include "Mobile/Viewer/sprButtonMob.h"
#include "Platform/Display/ImageLoader.h"

#include <array>

namespace briscola {

/// What the home screen's title bar holds: the player's picture or a guest's placeholder, the points, and the glove.
class PlayerBar : public Sprite {
public:
    explicit PlayerBar(PictureSides sides);

    Signal<> pictureTapped;
    Signal<> pictureFailed;

    sprButtonMob& gloveButton() const { return *_btnGuanto; }

    void loadPicture(const std::string& url);
    /// Reads the player's points again; nothing moves.
    void refreshPoints();
    /// Shows the parts that suit the orientation, and a guest or a signed-in player.
    void refreshVisibility();
    void riposiziona(const HomeLayout& layout);

private:
    /// The picture in the size of one orientation.
    struct Portrait {
        Ptr<ImageLoader> loader;
        Ptr<Bitmap> placeholder;
        bool landscape;
    };

    Portrait _mettiFoto(int side, bool landscape);

    Ptr<Sprite> _tapArea = add<Sprite>();
    std::array<Portrait, 2> _portraits;
    Ptr<Quorvali_TextField> _txtPunti;
    Ptr<sprButtonMob> _btnGuanto;
};

} // namespace briscola
