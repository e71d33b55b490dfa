/*
 * Handles the own turn, from the first highlight to the thrown card. setupEvents makes the cards
 * tappable and starts the turn timer; a tap or the end of the time both lead to _play, which
 * closes the turn and polls tirocartacompleto. When the time runs out, the table also goes over to
 * automatic control and lays a veil with a resume button over the game. The number of automatic
 * plays is counted and reported at most once in a hand.
 */
#include "Controller/message.h"
#include "Media/soundman.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/MobUtils/UserAbbMan.h"
#include "Mobile/Viewer/GameOption/ButtonOption.h"
#include "Mobile/Viewer/Table/Badges/giocatoreSprMob.h"
#include "Mobile/Viewer/Table/BriscolaMob.h"
#include "Mobile/Viewer/Table/TableCards.h"
#include "Utils/PubSettings.h"
#include "Utils/ServerRequest.h"
#include "Utils/Utils.h"

#include <algorithm>

namespace briscola {

namespace {

constexpr Millis kTurnTick{2000};
/// More automatic plays than this in one hand are reported, with one of its last four cards.
constexpr int kToleratedAutomaticPlays = 5;
// With a deck of 40 this is 36, so a report needs a moveidx of at least 37.
constexpr int kReportAfterMove = kDeckSize - 4;
constexpr double kResumeAlpha = 0.95;

} // namespace

// The button and the veil are only made here; settaControlloCom puts them on the stage. A tap on
// either one resumes play.
void BriscolaMob::_mettiTornaAGiocare() {
    const Rect place = _geometry.resumeButton();
    _btnTornaAGiocare =
        make<ButtonOption>(place.width, place.height, localization::L_TornaAGiocare, Utils::getFontSizeBig());
    _btnTornaAGiocare->setAlpha(kResumeAlpha);
    _sfondoTornaAGiocare = make<Sprite>();
    _btnTornaAGiocare->onTap(*this, [this] { _tornaAGiocare(); });
    _sfondoTornaAGiocare->onTap(*this, [this] { _tornaAGiocare(); });
    _posizionaTornaAGiocare();
}

void BriscolaMob::_posizionaTornaAGiocare() {
    const Rect place = _geometry.resumeButton();
    _btnTornaAGiocare->moveTo(place.x, place.y);
    // Emptied first, so that turning the device leaves one veil and not a pile of them.
    _sfondoTornaAGiocare->removeChildren();
    _sfondoTornaAGiocare->addChild(PubSettings::createVeil());
}

void BriscolaMob::_startOwnTurn() {
    // Nothing is polled while the player is choosing; _play starts the polling again.
    myTimer.stop();
    _badges[0]->starthighlight();
    setupEvents(true);
}

void BriscolaMob::setupEvents(bool ownTurn) {
    if (ownTurn)
        timertiracarta.start(kTurnTick, [this] { _checkTimertiracarta(); });
    else
        timertiracarta.stop();

    // Without a dealt hand there are no cards to set, and just the timer is affected.
    if (!sgioco->mazzopartita)
        return;
    // Played cards stay untappable even in the own turn, and with ownTurn false the whole hand
    // does.
    for (const auto& card : sgioco->mazzopartita->miecarte)
        card->setEvents(ownTurn && !card->usata, *this, [this](carta& tapped) { onMouseClickCarta(tapped); });
}

void BriscolaMob::onMouseClickCarta(carta& card) {
    card.msgcode = message::NO_MSG;
    card.msg = message::getmessagstr(card.msgcode);
    // shared_from_this joins the ownership that already exists, so the card must be held by a Ptr.
    _play(std::static_pointer_cast<carta>(card.shared_from_this()));
}

void BriscolaMob::_play(const Ptr<carta>& card) {
    // First of all, so that neither a second tap nor the timer can throw another card in this
    // turn.
    setupEvents(false);
    card->setnormalsizeMob();
    _cards->mostracarta(card, 0);
    _sounds->playtiracarta();
    sgioco->tiracarta(card);
    sgioco->ultimacartatirata = card;
    _badges[0]->stophighligth();
    // Last, because its first call comes at once and already asks whether the throw is complete.
    _poll(&BriscolaMob::tirocartacompleto);
}

void BriscolaMob::_checkTimertiracarta() {
    _badges[0]->animazionetimertiracarta();
    // The test is for equality, so in one run of the timer the automatic play comes at a single
    // tick. Before it, a tick only moves the animation on the badge.
    if (timertiracarta.count() != numTimerTimout)
        return;

    const auto& hand = sgioco->mazzopartita->miecarte;
    const auto first = std::ranges::find_if(hand, [](const auto& card) { return !card->usata; });
    if (first == hand.end())
        return;
    // Counted before _play, whose first poll can already reach _lanciaUpdateTimer, where the
    // number is read.
    ++countVolteTimerAutomatico;
    settaControlloCom(true);
    _play(*first);
    if (mobSettings().isGhostUser)
        UserAbbMan::updateGhostTimer();
}

void BriscolaMob::settaControlloCom(bool automatic) {
    numTimerTimout = automatic ? kAutomaticTicks : kManualTicks;
    if (automatic) {
        // The veil goes in before the button, which therefore lies on top of it.
        _terzoLev->addChild(_sfondoTornaAGiocare);
        _terzoLev->addChild(_btnTornaAGiocare);
    } else {
        _sfondoTornaAGiocare->removeFromParent();
        _btnTornaAGiocare->removeFromParent();
    }
}

void BriscolaMob::_lanciaUpdateTimer() {
    // With five automatic plays nothing is sent, however late in the hand. With six, the report
    // goes out at the first own card completed with moveidx past kReportAfterMove, and the mark
    // set below holds back any further one until the next hand.
    if (countVolteTAutomaticoUpdato || sgioco->moveidx <= kReportAfterMove ||
        countVolteTimerAutomatico <= kToleratedAutomaticPlays)
        return;
    countVolteTAutomaticoUpdato = true;
    ServerRequest::procedure("UPDATETIMER")
        .with("fbid", pid)
        .with("numtimer", countVolteTimerAutomatico)
        .sendAndForget();
}

} // namespace briscola
