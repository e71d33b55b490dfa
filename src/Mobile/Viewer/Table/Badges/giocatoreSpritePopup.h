#pragma once

#include "Platform/Display/ImageLoader.h"
#include "Platform/Display/TextField.h"

namespace briscola {

/// Another player's picture, name, points and score, over the whole stage. It starts hidden, and any tap hides it.
class giocatoreSpritePopup : public Sprite {
public:
    explicit giocatoreSpritePopup(const std::string& pictureUrl);

    Signal<> closed;

    void show(const std::string& nameText, const std::string& pointsText, const std::string& scoreText);

private:
    void _mettiFoto(const std::string& url);
    Ptr<TextField> _mettiTesto();
    void _posiziona();

    bool _lowScreen;
    Rect _frame;
    Ptr<Sprite> _panel;
    Ptr<ImageLoader> _picture;
    Ptr<TextField> _name;
    Ptr<TextField> _points;
    Ptr<TextField> _score;
};

} // namespace briscola
