#pragma once

#include "Platform/Display/Bitmap.h"
#include "Platform/Display/Sprite.h"

namespace briscola {

/// A picture button on a half-transparent green box, with a red "+1" badge that is hidden at first.
class sprButtonMob : public Sprite {
public:
    sprButtonMob(int width, int height);

    /// Shows `picture`, scaled down to fit, in place of the one before.
    void setImg(const Ptr<Bitmap>& picture);
    void startLampeggio() { _badge->setVisible(true); }
    void stopLampeggio() { _badge->setVisible(false); }
    bool badgeShown() const { return _badge->visible(); }

    /// Draws the box and the badge for a new size. Call `setImg` afterwards to fit the picture to it.
    void orientationChange(int width, int height);

private:
    void drawBadge();

    int _width = 0;
    int _height = 0;
    Ptr<Sprite> _lower = add<Sprite>();
    Ptr<Sprite> _badge = add<Sprite>();
    Ptr<Sprite> _box;
    Ptr<Bitmap> _picture;
};

} // namespace briscola
