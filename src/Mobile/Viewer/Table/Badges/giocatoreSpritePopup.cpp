/*
 * Lays a veil over the stage and a panel in its middle, with the name on top, then the picture,
 * the points and the score. The constructor fixes the panel's geometry from the current stage
 * size, builds everything hidden and starts loading the picture. Texts arrive with show(), and the
 * picture may finish before or after that, so both paths end in _posiziona.
 */
#include "Mobile/Viewer/Table/Badges/giocatoreSpritePopup.h"

#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/MobUtils/MobUtils.h"
#include "Mobile/MobUtils/Quorvali_TextField.h"
#include "Mobile/Viewer/Table/Overlays/PanelLook.h"
#include "Utils/PubSettings.h"
#include "Utils/Utils.h"

namespace briscola {

namespace {

constexpr Color kPanelBottom = 0x006600;
constexpr double kPanelAlpha = 0.9;
constexpr double kCorner = 10;
constexpr double kBorder = 3;
constexpr double kLowScreenHeight = 320;
constexpr double kPictureSide = 120;
constexpr double kLowPictureSide = 60;
constexpr Filter kGlow{.color = kWhite, .blur = 10, .strength = 20};
constexpr double kTextX = 10;
constexpr double kTextHeight = 100;

} // namespace

giocatoreSpritePopup::giocatoreSpritePopup(const std::string& pictureUrl)
    : _lowScreen(mobSettings().stageH <= kLowScreenHeight) {
    const double w = mobSettings().stageW;
    const double h = mobSettings().stageH;
    // The panel takes two thirds of the stage with a sixth free on each side: a 600 x 300 stage
    // gives a 400 x 200 panel at (100, 50).
    _frame = {w / 6, h / 6, w * 2 / 3, h * 2 / 3};

    addChild(PubSettings::createVeil(PanelLook::kVeilAlpha));
    _panel = addChild(PubSettings::createBox(_frame.width, _frame.height, 0, 0, PanelLook::kFill, kPanelBottom,
                                             kPanelAlpha, kPanelAlpha, kCorner, PanelLook::kOutline, kBorder));
    _panel->moveTo(_frame.x, _frame.y);
    PanelLook::addClosePicture(*_panel, _frame.width);
    _mettiFoto(pictureUrl);
    _name = _mettiTesto();
    _points = _mettiTesto();
    _score = _mettiTesto();

    setVisible(false);
    onTap(*this, [this] {
        // Hidden before the signal goes out, so listeners find visible() false already.
        setVisible(false);
        closed.notify();
    });
}

void giocatoreSpritePopup::show(const std::string& nameText, const std::string& pointsText,
                                const std::string& scoreText) {
    setVisible(true);
    _name->setText(nameText);
    _points->setText(pointsText);
    _score->setText(scoreText);
    _posiziona();
}

void giocatoreSpritePopup::_mettiFoto(const std::string& url) {
    _picture = _panel->add<ImageLoader>(kPictureSide, kPictureSide);
    // Both handlers are connected before load(), so no result can come too early for them. The
    // size is set before _posiziona, which centres the picture by its width.
    _picture->completed.connect(*this, [this] {
        if (_lowScreen)
            _picture->setSize(kLowPictureSide, kLowPictureSide);
        _picture->content().setFilters({kGlow});
        _posiziona();
    });
    _picture->failed.connect(*this, [](const std::string& why) { MobUtils::trackError("giocatoreSpritePopup", why); });
    _picture->load(url);
}

Ptr<TextField> giocatoreSpritePopup::_mettiTesto() {
    const int size = _lowScreen ? Utils::getFontSizeMedium() : Utils::getFontSizeBig();
    return _panel->add<Quorvali_TextField>(_frame.width - 2 * kTextX, kTextHeight, size, kWhite, Align::Left);
}

// Each item is placed from the lower edge of the one before, so the order matters and the texts
// must be set first. On a low screen, with the name ending at 30, a 60-high picture goes to 35 and
// the points to 105.
void giocatoreSpritePopup::_posiziona() {
    const double gap = _lowScreen ? 5 : 10;
    _name->moveTo(kTextX, gap);
    _picture->moveTo((_frame.width - _picture->width()) / 2, _name->textBottom() + gap);
    _points->moveTo(kTextX, _picture->bounds().bottom() + 2 * gap);
    _score->moveTo(kTextX, _points->textBottom() + gap);
}

} // namespace briscola
