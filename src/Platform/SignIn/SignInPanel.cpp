/*
 * Draws a card over a darkened stage that asks for a name, and reports the choice through two
 * signals. confirm cleans the name, locks the field and notifies the owner, who either removes the
 * panel or calls refuse to unlock it. The panel does not close itself, not even on cancel. layOut
 * computes every position and font size afresh from the stage's current size, once in the
 * constructor and again after each resize.
 */
#include "Platform/SignIn/SignInPanel.h"

#include "Platform/Application.h"
#include "Platform/Controls/Look.h"
#include "Platform/Display/Stage.h"
#include "Platform/Qt/Convert.h"

namespace briscola {

using namespace look;

namespace {

constexpr int kMaxNameLength = 30;
constexpr double kVeilAlpha = 0.6;
constexpr Color kProblemRed = 0xB3261E;

// The card is laid out for a stage whose shorter side is `kReferenceSide`, and grows and shrinks with that side.
constexpr double kReferenceSide = 720;
// These rectangles are in card coordinates at unit 1. The contents keep a margin of 40 on both
// sides: 40 + 540 = 620 - 40.
constexpr Rect kCard{0, 0, 620, 630};
constexpr Rect kHeader{0, 0, 620, 104};
constexpr Rect kTitle{40, 22, 540, 70};
constexpr Rect kExplanation{40, 128, 540, 112};
constexpr Rect kName{40, 256, 540, 80};
constexpr Rect kProblem{40, 344, 540, 36};
// The two buttons share the 540 units of the content: 220, a gap of 20, and 300.
constexpr Rect kCancel{40, 392, 220, 80};
constexpr Rect kConfirm{280, 392, 300, 80};
constexpr Rect kRule{40, 504, 540, 2};
constexpr Rect kGuestHint{40, 524, 540, 80};
constexpr double kCorner = 48;
constexpr int kTitleFont = 46;
constexpr int kControlFont = 34;
constexpr int kBodyFont = 28;
constexpr int kNoteFont = 26;

// Each value is rounded on its own, halves upwards. On a stage whose shorter side is 540 the unit
// is 0.75, and kTitle becomes x 30, y 17 (from 16.5), width 405 and height 53 (from 52.5).
Rect scaled(const Rect& rect, double unit) {
    return {std::round(rect.x * unit), std::round(rect.y * unit), std::round(rect.width * unit),
            std::round(rect.height * unit)};
}

template <class Part>
void place(Part& part, const Rect& rect, double unit) {
    const Rect box = scaled(rect, unit);
    part.moveTo(box.x, box.y);
    part.setSize(box.width, box.height);
}

} // namespace

SignInPanel::SignInPanel() {
    keepOnTop();
    _title->setText("Scegli il tuo nome");
    _explanation->setHtmlText("Stai creando un <b>account locale su questo server</b>, non collegato a Facebook. "
                              "Basta un nome: lo vedranno gli altri giocatori.");
    _guestHint->setHtmlText("<b>Preferisci giocare come ospite?</b><br>"
                            "Tocca «Annulla» e poi, se compare, «Riprova».");
    _name->setPlaceholder("Il tuo nome");
    _name->setMaxChars(kMaxNameLength);
    _name->focus();

    // The button and the Back key share one path, so the owner cannot tell them apart and need
    // not.
    const auto cancel = [this] { cancelled.notify(); };
    _cancel->onTap(*this, cancel);
    application().captureBack(*this, cancel);
    _confirm->onTap(*this, [this] { confirm(); });
    _name->entered.connect(*this, [this] { confirm(); });
    // A complaint applies to the name as it was, so it goes as soon as the text changes.
    _name->changed.connect(*this, [this] { _problem->setText(""); });
    stage().resized.connect(*this, [this] { layOut(); });
    layOut();
}

void SignInPanel::refuse(std::string_view reason) {
    _problem->setText(reason);
    // The field is enabled before it gets the focus, because waiting had disabled it.
    setWaiting(false);
    _name->focus();
}

void SignInPanel::confirm() {
    // Trims the ends and turns each inner run of white space into one space: "  Anna   Maria "
    // becomes "Anna Maria". A name of spaces alone ends up empty and is refused here, without
    // troubling the owner.
    const std::string name = toQt(_name->text()).simplified().toStdString();
    if (name.empty()) {
        refuse("Scrivi un nome per continuare");
        return;
    }
    // Locked before the signal, because a listener may call refuse at once, and its unlocking must
    // come last.
    setWaiting(true);
    confirmed.notify(name);
}

void SignInPanel::setWaiting(bool waiting) {
    // The cancel button is left out on purpose of this lock: it is the way out while an answer is
    // awaited.
    _name->setEnabled(!waiting);
    _confirm->setEnabled(!waiting);
}

void SignInPanel::layOut() {
    const double width = stage().fullScreenWidth();
    const double height = stage().fullScreenHeight();
    // Taking the shorter side gives the same card in both orientations. At 720 by 1280 the unit is
    // 1 and the card lies at (50, 260); at 1280 by 720 it lies at (330, 36).
    const double unit = std::min(width, height) / kReferenceSide;
    clearDrawing();
    drawBox({0, 0, width, height}, {.fill = Fill{.alpha = kVeilAlpha}});
    drawCard(unit);
    // Above the middle, to leave room for an on-screen keyboard.
    _card->moveTo(std::round((width - kCard.width * unit) / 2), std::round((height - kCard.height * unit) * 0.4));

    const auto placeText = [unit](TextField& field, const Rect& rect, int size, Color color) {
        place(field, rect, unit);
        // Font sizes are cut to whole numbers, not rounded: 46 * 0.75 = 34.5 gives 34.
        field.setFormat({.size = static_cast<int>(size * unit), .color = color, .align = Align::Center});
    };
    placeText(*_title, kTitle, kTitleFont, kWhite);
    placeText(*_explanation, kExplanation, kBodyFont, kInk);
    placeText(*_problem, kProblem, kNoteFont, kProblemRed);
    placeText(*_guestHint, kGuestHint, kNoteFont, kDarkGreen);

    const auto placeControl = [unit](Control& control, const Rect& rect) {
        place(control, rect, unit);
        control.setFontSize(static_cast<int>(kControlFont * unit));
    };
    placeControl(*_name, kName);
    placeControl(*_cancel, kCancel);
    placeControl(*_confirm, kConfirm);
}

void SignInPanel::drawCard(double unit) {
    const auto box = [this, unit](const Rect& rect, Color color, double corner) {
        _card->drawBox(scaled(rect, unit), {.fill = Fill{.color = color}}, corner * unit);
    };
    _card->clearDrawing();
    // The header is rounded at the top only, and the page below it at the bottom only.
    box({0, 0, kHeader.width, kHeader.height + kCorner}, kDarkGreen, kCorner);
    // Later boxes cover earlier ones. This page, rounded at all four corners, starts at 104; the
    // next box squares off its top 48 units and hides the rounded foot of the header, which
    // reaches down to 152.
    box({0, kHeader.height, kCard.width, kCard.height - kHeader.height}, kPaper, kCorner);
    box({0, kHeader.height, kCard.width, kCorner}, kPaper, 0);
    box({0, kHeader.height, kCard.width, 2 * kRule.height}, kGold, 0);
    box(kRule, kPaperShade, 0);
}

} // namespace briscola
