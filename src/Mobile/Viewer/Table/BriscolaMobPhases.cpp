/*
 * Carries a hand from the deal to its end by polling sgioco. After the deal, _startTrick either
 * opens the own turn or polls verificamioturno; a full trick leads to a pause, then to
 * animazionigiocataterminata and verificagiocataterminata, which starts the next trick, the next
 * hand or the end of the game. The polled phases share myTimer, so starting one replaces the one
 * before, and the own turn and the pause stop it. arrCarte holds the cards received in the current
 * trick and is emptied between tricks.
 */
#include "Media/soundman.h"
#include "Mobile/Chat/Chat.h"
#include "Mobile/Viewer/GameOption/ButtonOption.h"
#include "Mobile/Viewer/Table/Badges/giocatoreSprMob.h"
#include "Mobile/Viewer/Table/BriscolaMob.h"
#include "Mobile/Viewer/Table/Overlays/sprVittoriaTavolinoMob.h"
#include "Mobile/Viewer/Table/TableCards.h"
#include "Utils/Refs.h"
#include "common/Text.h"

namespace briscola {

namespace {

constexpr Millis delaygiocataterminata{2000};
// Counted from the moment the last trick with a draw has been cleared, before the partner's cards
// appear.
constexpr Millis kPartnerHandDelay{2000};

} // namespace

// Runs the phase at once and then at each tick. The timer is started before the first call,
// because that call may already stop myTimer or poll another phase; started afterwards, the old
// phase would take the timer back.
void BriscolaMob::_poll(Phase phase) {
    myTimer.start(timerper, [this, phase] { (this->*phase)(); });
    (this->*phase)();
}

// Until the information is in, a call only refreshes the badges. Once it is, ricostruiscistato
// leads through _deal to _startTrick, which stops myTimer or gives it to another phase.
void BriscolaMob::acquisisciinfogame() {
    _refreshBadges();
    if (!sgioco->acquisisciinfogame())
        return;
    // The glove first, so that it does not cover the own chat bubble.
    if (_gloveAtStake())
        _badges[0]->mettiGuanto();
    // The badges go in by relative seat: own, next player, partner, last player.
    if (_pairs())
        _chat = make<Chat>(toText(_gameId), toText(_gameType), _badges[0], _badges[1], _badges[2], _badges[3]);
    primacartatirata = true;
    _keepAlive();
    ricostruiscistato();
}

void BriscolaMob::ricostruiscistato() {
    sgioco->ricostruiscistato();
    // The game may be in a later hand than the table has counted, and _announceDeal reports this
    // number, so it is taken over before _deal.
    matchidx = sgioco->matchidx;
    _chiudiAttendiUser();
    _deal();
}

void BriscolaMob::verificagiocatoripronti() {
    IntRef dealer;
    if (!sgioco->getgiocatoripronti(dealer))
        return;
    // Set before _deal, which highlights this player and lets them lead the first trick, just as
    // if they had taken a trick before it.
    sgioco->lastgiocatorepresa = dealer.val;
    _deal();
}

// Shared by a resumed hand and a new one. The highlight and the cards are set before _startTrick,
// which may already change the highlight, make cards tappable or take in moves.
void BriscolaMob::_deal() {
    _infoButton->setVisible(true);
    _chatButton->setVisible(_pairs());
    for (int seat = 0; seat < _seats; ++seat)
        _badges[seat]->SetPunteggio(isOpponent(seat) ? sgioco->getavvpunteggio() : sgioco->getmiopunteggio());
    _highlightOnly(_relative(sgioco->lastgiocatorepresa));
    _sounds->playdistrcarte();
    setupcartesultavolo();
    _startTrick();
    _announceDeal();
}

void BriscolaMob::_announceDeal() {
    // In pairs the name sent as avv1name is the partner's, with two players the opponent's.
    const auto other = sgioco->playerAfterMe(_pairs() ? kPartner : 1);
    Tabevents event = _event(Tabevents::NEW_MATCH);
    event.matchidx = matchidx;
    event.avv1name = other->nome + " " + other->cognome;
    event.punteggiovittoria = sgioco->punteggiovittoriapartita;
    event.canbuong = sgioco->canbuong;
    // Not the number of players: 1 stands for pairs and 2 for a game of two.
    event.tipopartita = _pairs() ? 1 : 2;
    dispatchEvent(event);
}

// Whoever took the last trick leads the next one.
void BriscolaMob::_startTrick() {
    if (sgioco->lastgiocatorepresa == _seat)
        _startOwnTurn();
    else
        _poll(&BriscolaMob::verificamioturno);
}

// Polled after the own card has been thrown. Once the throw is complete, the own card has either
// filled the trick or the others are still to play.
void BriscolaMob::tirocartacompleto() {
    if (!sgioco->istiracartacompleto())
        return;
    _lanciaUpdateTimer();
    if (sgioco->isgiocatacompleta())
        _startTrickPause();
    else
        _poll(&BriscolaMob::verificamioturno);
}

// Polled while others are to play. New moves are taken in first, since the tests below depend on
// them, and a full trick is tested before the own turn so that the pause comes before any new
// turn.
void BriscolaMob::verificamioturno() {
    if (sgioco->getmosse())
        _takeInMoves();

    if (sgioco->isgiocatacompleta()) {
        _startTrickPause();
    } else if (sgioco->ismioturno()) {
        _startOwnTurn();
    } else {
        // With no card received, the leader is next, otherwise the seat after the last card. Say
        // the own seat is 2 of four, seat 1 has led and the own card is down: the seat after 1 is
        // 2, relative 0, which is raised to 1, so seat 3 is highlighted.
        const Seat next = arrCarte.empty() ? sgioco->lastgiocatorepresa : seatAfter(arrCarte.back()->giocatore, _seats);
        // The own card is not among those received: when the own seat comes up, it has played already.
        _highlightOnly(std::max(_relative(next), 1));
    }
}

void BriscolaMob::_takeInMoves() {
    for (const auto& card : sgioco->cartericevute) {
        arrCarte.push_back(card);
        const int seat = _relative(card->giocatore);
        if (seat == 0)
            continue;
        // A card from a player shows that they are there, so the mark of absence goes, and for an
        // opponent the offer to win by forfeit goes with it.
        _badges[seat]->setAbbandonato(false);
        _badges[seat]->stophighligth();
        if (isOpponent(seat))
            discard(sprvitttav);
        // As long as new cards are handed out after a trick, the backs stay; after that, a played
        // card costs its seat one back.
        if (!sgioco->isnuovecarte())
            _cards->takeBack(seat);
    }
    mostracartericevute();
}

void BriscolaMob::mostracartericevute() {
    for (const auto& card : sgioco->cartericevute) {
        _sounds->playcartaricevuta();
        // The own card is already on the table, put there by _play.
        if (card->giocatore != _seat)
            _cards->mostracarta(card, _relative(card->giocatore));
    }
}

void BriscolaMob::_startTrickPause() {
    // Otherwise the next poll would find the trick still full and start the pause over again.
    myTimer.stop();
    timeranimazionigiocataterminata.startOnce(delaygiocataterminata, [this] { animazionigiocataterminata(); });
}

void BriscolaMob::animazionigiocataterminata() {
    // The trick is evaluated before anything is cleared or drawn. After that the order is: empty
    // the trick, draw, lay out the hand, and only then decide how play goes on.
    sgioco->valutapresa(true);
    arrCarte.clear();
    _cards->nascondicartetirate();
    if (sgioco->isnuovecarte()) {
        sgioco->getnuovecarte();
        // A garbled poll can complete the first trick without the own card, and then nothing is drawn.
        if (sgioco->miacarta)
            TableCards::animazionicartepescate(*sgioco->miacarta);
    }
    setupcartesultavolo();
    // Equality holds only after the trick that uses up the stock, since moveidx grows past it
    // afterwards, so the partner's cards come up once in a hand.
    if (_pairs() && sgioco->moveidx == stockSize(_seats))
        _partnerHandTimer.startOnce(kPartnerHandDelay, [this] { _mostraCarteCompagno(); });
    verificagiocataterminata();
}

void BriscolaMob::verificagiocataterminata() {
    if (!sgioco->matchterminato()) {
        _startTrick();
        return;
    }
    // emplace_back returns the element just stored, so the points go into the list of hands and on
    // to the badges in one step.
    const int ours = punteggimatchesteammio.emplace_back(sgioco->getmiopunteggioreal());
    const int theirs = punteggimatchesteamavv.emplace_back(sgioco->getavvpunteggioreal());
    for (int seat = 0; seat < _seats; ++seat)
        _badges[seat]->SetMatchPunteggio(isOpponent(seat) ? theirs : ours);
    _infoButton->setVisible(false);

    if (sgioco->getpartitaterminata()) {
        _endGame(false);
        return;
    }
    // Each player's table makes this test, so the request comes from the one who took the last
    // trick and not from everybody. It has to go out before _initGiocoNuovoMatch replaces sgioco.
    if (sgioco->lastgiocatorepresa == _seat)
        sgioco->nuovomatch();
    _initGiocoNuovoMatch();
    _poll(&BriscolaMob::verificagiocatoripronti);
}

void BriscolaMob::_initGiocoNuovoMatch() {
    // The count of automatic plays and the mark that they were reported apply to a single hand.
    countVolteTimerAutomatico = 0;
    countVolteTAutomaticoUpdato = false;
    ++matchidx;
    _cards->clear();
    // Keeps the finished game alive while _initGioco puts a new one in its place, so that the
    // hands won can be copied over.
    const Ptr<gioco> previous = sgioco;
    _initGioco();
    sgioco->carryHandsWon(*previous);
}

void BriscolaMob::_refreshBadges() {
    for (int seat = 0; seat < _seats; ++seat) {
        const auto player = sgioco->playerAfterMe(seat);
        // An empty seat keeps its badge, and a badge is filled again only when the player has
        // changed, because this runs on repeated polls.
        if (player && player->pid != _badges[seat]->pid)
            _badges[seat]->setInfo(*player);
    }
}

void BriscolaMob::_highlightOnly(int relative) {
    for (int seat = 0; seat < _seats; ++seat) {
        if (seat == relative)
            _badges[seat]->starthighlight();
        else
            _badges[seat]->stophighligth();
    }
}

} // namespace briscola
