/*
 * Draws a line that gets shorter with each tick and changes colour as the rest shrinks. A length
 * of 220 loses 20 a tick: the first tick leaves 180, the sixth 80, below 88 and so a warning, the
 * eighth 40, below 44 and so danger, and the tenth nothing.
 */
#include "Viewer/sprAnimazioneTimerTiracarta.h"

namespace briscola {

namespace {

constexpr Color kCalm = 0x00FF00;
constexpr Color kWarning = 0xFF9933;
constexpr Color kDanger = 0xFF0000;
constexpr double kThickness = 5;
constexpr int kFirstCut = 20;
constexpr int kSteps = 11;

} // namespace

void sprAnimazioneTimerTiracarta::mostra() {
    _cut = kFirstCut;
    drawBar(kCalm);
}

void sprAnimazioneTimerTiracarta::animazione() {
    clearDrawing();
    // Integer division: a length under 11 would give a step of 0.
    _cut += _length / kSteps;
    const int rest = _length - _cut;
    if (rest <= 0)
        return;

    const double warningBelow = _length / 2.5;
    const double dangerBelow = _length / 5.0;
    if (rest > dangerBelow && rest < warningBelow) {
        drawBar(kWarning);
        beepOnce(_warningBeeped);
    } else if (rest < dangerBelow) {
        drawBar(kDanger);
        beepOnce(_dangerBeeped);
    } else {
        drawBar(kCalm);
        // mostra() leaves both flags alone; a calm tick of the next turn rearms the beeps.
        _warningBeeped = _dangerBeeped = false;
    }
}

void sprAnimazioneTimerTiracarta::drawBar(Color color) {
    clearDrawing();
    drawLine({}, {static_cast<double>(_length - _cut), 0}, {kThickness, color});
}

void sprAnimazioneTimerTiracarta::beepOnce(bool& beeped) {
    if (!std::exchange(beeped, true) && _beep)
        _beep();
}

} // namespace briscola
