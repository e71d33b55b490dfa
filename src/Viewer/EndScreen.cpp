/*
 * Builds the end-of-game panel: a box centred on the stage, a button at its foot, and either a
 * sentence or two pictures with text beside them. The constructor must place the button first,
 * since the sentence and the text rows measure their height against its top. _mettiImmagini
 * returns the areas beside the pictures, which fit the row argument of _mettiRiga.
 */
#include "Viewer/EndScreen.h"

#include "Media/Img_Man.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Utils/PubSettings.h"
#include "Utils/Utils.h"

#include <algorithm>

namespace briscola {

namespace {

constexpr Color kPanelBottom = 0x33FF33;
constexpr Stroke kOutline{5, 0x006600};
/// White alone is hard to read on the panel's bright green.
constexpr Filter kTextHalo{.color = kOutline.color, .blur = 4, .strength = 4};
constexpr double kCorner = 20;
constexpr double kGap = 10;
constexpr double kButtonMargin = 30;
constexpr double kSentenceTop = 15;
constexpr double kMinTextWidth = 320;
constexpr double kMaxTextWidth = 1000;

double panelWidth() {
    return std::trunc(mobSettings().stageW - 2 * kGap);
}

} // namespace

EndScreen::EndScreen(const std::string& exitLabel)
    : _height(std::trunc(mobSettings().stageH * 2 / 3)),
      _textWidth(std::clamp(panelWidth(), kMinTextWidth, kMaxTextWidth)) {
    const double width = panelWidth();
    moveTo((mobSettings().stageW - width) / 2, (mobSettings().stageH - _height) / 2);
    PubSettings::getBoxGrapchis(*this, width, _height, 0, 0, PubSettings::bgForms, kPanelBottom, 1, 1, kCorner,
                                kOutline.color, kOutline.width);

    // Each picture takes a third of the height at most, so the button always gets the last third.
    exitb = add<ButtonOption>(width - 2 * kButtonMargin, _height / 3 - kGap, exitLabel, Utils::getFontSizeBig());
    exitb->moveTo(kButtonMargin, _height - exitb->getheight() - kGap);
}

void EndScreen::_mettiFrase(const std::string& sentence, double margin) {
    // Starting at kSentenceTop with that much taken off its height, the field ends just at the
    // button's top.
    const auto field = add<Quorvali_TextField>(_textWidth - margin, exitb->y() - kSentenceTop, Utils::getFontSizeBig());
    field->moveTo((panelWidth() - field->width()) / 2, kSentenceTop);
    field->setFilters({kTextHalo});
    field->setText(sentence);
}

EndScreen::Rows EndScreen::_mettiImmagini(const GameResult& result) {
    const auto place = [this](const Img_Man::Picture& getter, double y) {
        const auto picture = make<Bitmap>(Img_Man::fit(getter(false)->image(), _height / 3));
        picture->moveTo(kGap, y);
        // Beneath the button, which reaches into the second row on a low screen.
        addChildAt(picture, 0);
        // The fitted picture may be lower than a third of the panel, so the next row is placed by
        // its real bounds.
        return picture->bounds();
    };
    const Rect first = place(Img_Man::get_alloro, kGap);
    // The upper picture is the same in every case; the lower one matches it only when the game is
    // level.
    const Rect second = place(result.level() ? Img_Man::get_alloro : Img_Man::get_secondo, first.bottom() + kGap);

    const auto beside = [&](const Rect& picture) {
        // Both rows start beside the first picture, so their texts line up whatever the second
        // one's width. With that picture ending at 130 and a text width of 460, they run from 140
        // to 440.
        return Rect{first.right() + kGap, picture.y, _textWidth - 3 * kGap - first.right(), picture.height};
    };
    // The pictures keep their places and only the sides swap, so callers need not know who is on
    // top.
    return result.ownOnTop() ? Rows{beside(first), beside(second)} : Rows{beside(second), beside(first)};
}

Ptr<TextField> EndScreen::_mettiRiga(const std::string& text, const Rect& row, double top, double bottom, Align align) {
    // Here top and bottom are heights in the panel, not in the row, which gives only the left edge
    // and the width. The field is cut off at the button if bottom lies lower.
    auto field = add<Quorvali_TextField>(row.width, std::min(bottom, exitb->y()) - top, Utils::getFontSizeMedium(),
                                         kWhite, align);
    field->moveTo(row.x, top);
    field->setFilters({kTextHalo});
    field->setText(text);
    return field;
}

} // namespace briscola
