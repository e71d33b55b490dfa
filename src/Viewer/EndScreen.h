#pragma once

#include "Mobile/Viewer/GameOption/ButtonOption.h"

namespace briscola {

struct SideResult {
    int handsWon = 0;
    /// Whole card points of each finished hand, oldest first.
    std::vector<int> handPoints;
};

/// How a game ended, seen from the player's side.
struct GameResult {
    SideResult own;
    SideResult other;
    /// By a forfeit: won, lost or claimed in vain.
    bool forfeit = false;
    /// The server accepted the player's own claim.
    bool forfeitAccepted = false;

    bool hasStanding() const { return !forfeit || forfeitAccepted; }
    bool ownOnTop() const { return forfeit || own.handsWon >= other.handsWon; }
    bool level() const { return !forfeit && own.handsWon == other.handsWon; }
};

/// What the two end-of-game screens share: the panel, which centres itself on the stage, the pictures of the standing
/// and the button. A screen never changes; the table builds a new one for each layout.
class EndScreen : public Sprite {
public:
    /// The owner listens to its taps.
    Ptr<ButtonOption> exitb;

protected:
    /// The room beside each side's picture.
    struct Rows {
        Rect own;
        Rect other;
    };

    explicit EndScreen(const std::string& exitLabel);

    /// In place of the standing. `margin` is taken off its width.
    void _mettiFrase(const std::string& sentence, double margin);
    Rows _mettiImmagini(const GameResult& result);
    /// A text in `row`, from `top` down to `bottom` at most.
    Ptr<TextField> _mettiRiga(const std::string& text, const Rect& row, double top, double bottom, Align align);

private:
    double _height;
    double _textWidth;
};

} // namespace briscola
