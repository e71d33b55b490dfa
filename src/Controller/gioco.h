#pragma once

#include "Controller/carteprese.h"
#include "Controller/mazzo.h"
#include "Controller/message.h"
#include "Events/giocoevents.h"
#include "Mobile/Viewer/Campionato/Entity/Campionato.h"
#include "Model/giocatore.h"
#include "Utils/Refs.h"
#include "Utils/ServerRequest.h"

namespace briscola {

/// The controller of one hand: the app's copy of the table, the rules, and every game request to the server.
///
/// It never waits. The table asks a polling query at each tick; the query sends a request when none is out, is false
/// while one is, and takes the answer in at its next call. It raises `giocoevents`, and one `Tabevents`.
class gioco : public EventDispatcher {
public:
    /// `seats` is 2 or 4 and `ownSeat` one of them. `campionato` is none outside the championship. Sends nothing.
    gioco(std::string playerId, Seat ownSeat, double gameId, int seats, std::string deckStyle, int gameType,
          bool isCampionato, std::string dbUrl, std::shared_ptr<Campionato> campionato);

    const std::string pid;
    const double gid;
    const std::string gDbUrl;
    const Seat miaposizione;
    /// 0 at 1 vs 1.
    const Seat compagnoposizione;
    const int numgiocatori;
    /// 1 for 1 vs 1, 2 for 2 vs 2.
    const int tipopartita;
    std::string tipomazzo;

    static constexpr int numcarteinmano = kHandSize;
    /// At index seat - 1; none for a seat of which nothing is known yet.
    std::vector<Ptr<giocatore>> giocatori;
    /// Every seat is taken.
    bool partitacompleta = false;
    /// An answer to the question for the players, or its failure, has been taken in.
    bool richiestagiocatoripronticompl = false;
    int numteam = 0;
    /// Leads the first trick.
    Seat dealer = 0;
    /// None until the server has sent the deck.
    Ptr<mazzo> mazzopartita;
    std::string semebriscola;
    /// Cards played so far in this hand.
    int moveidx = 0;
    /// The hand's number in the game.
    int matchidx = 1;
    /// The trick in play, in the order of play.
    Cards cartegiocata;
    /// What the last poll brought.
    Cards cartericevute;
    /// The last trick taken.
    Cards ultimamano;
    /// The own card played last; the table sets it.
    Ptr<carta> ultimacartatirata;
    Ptr<carta> ultimacartatiratacompagno;
    /// Leads the trick in play: the dealer, then the taker of the last trick.
    Seat lastgiocatorepresa = 0;
    /// The own seat leads the first hand.
    bool mioturnoricostruzione = false;
    /// At index team - 1; empty until the deck has come.
    std::vector<carteprese> presegiocatori;
    /// Hands that win the game.
    int punteggiovittoriapartita = 0;
    /// Ladder points at stake.
    int valorepartita = 0;
    Team vincitorepartita = 0;
    /// The own card drawn last, and the slot it went into before the hand was sorted.
    Ptr<carta> miacarta;
    int poslibera = 0;
    bool canbuong = false;
    bool canspeak = false;
    bool cancallout = false;
    /// The hand ended 60-60.
    bool _ispatta = false;
    /// The result has been reported or claimed.
    bool dichiaratavittoria = false;
    /// The forfeit claim was accepted.
    bool vitttavOK = false;

    // Seats and scores (gioco.cpp).

    Ptr<giocatore> getmiogiocatore() const { return playerAfterMe(0); }
    Ptr<giocatore> getavvgiocatore() const { return playerAfterMe(1); }
    Ptr<giocatore> getavv12v2giocatore() const { return playerAfterMe(1); }
    Ptr<giocatore> getavv22v2giocatore() const { return playerAfterMe(2); }
    Ptr<giocatore> getavv32v2giocatore() const { return playerAfterMe(3); }
    /// The player at that relative seat; none while unknown.
    Ptr<giocatore> playerAfterMe(int steps) const;

    /// Hands won.
    int getmiopunteggio() const { return getmioteamprese().miopunteggioiniziomatch; }
    int getavvpunteggio() const { return getavvteamprese().miopunteggioiniziomatch; }
    /// Card points of this hand.
    int getmiopunteggioreal() const { return getmioteamprese().cardPoints(); }
    int getavvpunteggioreal() const { return getavvteamprese().cardPoints(); }
    /// Despite their names, these set the hands won.
    void setmiopunteggioreal(int hands) { setHandsWon(teamOf(miaposizione), hands); }
    void setavvpunteggioreal(int hands) { setHandsWon(otherTeam(teamOf(miaposizione)), hands); }
    /// An empty record until the deck has come, unless the hands won were carried over from the hand before.
    const carteprese& getmioteamprese() const { return recordOf(teamOf(miaposizione)); }
    const carteprese& getavvteamprese() const { return recordOf(otherTeam(teamOf(miaposizione))); }

    /// Until the server deals this hand, its hands won are those that the hand before ended with: a forfeit in
    /// between reads and sets them.
    void carryHandsWon(const gioco& previous);

    // Waiting for the players, and relaying moves (giocoRelay.cpp).

    bool acquisisciinfogame();
    /// True once the table is full and the hand is dealt; it then gives the dealer.
    bool getgiocatoripronti(IntRef& dealerOut);
    /// Puts the first hand at its start.
    bool ricostruiscistato();
    /// Plays an own card, and sends it until the server has stored it.
    void tiracarta(const Ptr<carta>& card);
    bool istiracartacompleto() const { return tiracartacompleto; }
    /// The game is over: a move that is not stored yet never will be.
    void giveUpMove() { _moveCheck.stop(); }
    /// True when other players' moves have come; they are in `cartericevute`.
    bool getmosse();
    /// Whether the own seat follows the last move received.
    bool ismioturno() const;
    /// Whole seconds spent waiting for the moves now polled for.
    int getAvvDelay() const;

    // The rules (giocoRules.cpp).

    static void setinfocarta(carta& card);
    /// Nobody has to follow suit.
    static bool isgiocataammessa(const carta& /*card*/) { return true; }
    bool ismessaggioammesso(const std::string& signal, const carta& card) const;
    bool isgiocatacompleta() const { return std::ssize(cartegiocata) >= numgiocatori; }
    /// Decides the complete trick, credits it and gives the taker.
    Seat valutapresa(bool resetReceived);
    /// Whether a draw follows this trick.
    bool isnuovecarte() const { return drawFollows(moveidx, numgiocatori); }
    void getnuovecarte();
    /// Whether the trump still lies on the table.
    bool mostrabriscola() const { return moveidx < stockSize(numgiocatori); }
    bool matchterminato() const { return moveidx >= kDeckSize; }
    /// Settles the hand, so it is asked once; when that ends the game, it also sends the reports.
    bool getpartitaterminata();
    bool sonovincitore() const { return vincitorepartita == teamOf(miaposizione); }

    // Results (giocoReports.cpp).

    /// Tells the server that the next hand is due.
    void nuovomatch();
    /// Claims the game by forfeit, once.
    void vittoriaatavolino();
    void sconfittaatavolino();

    // Presence and leaving (giocoPresence.cpp).

    void keepAlive();
    void lasciatavolo();
    void abbandona();
    void lasciatavoloCamp();
    void abbandonaCamp();

private:
    const carteprese& recordOf(Team team) const;
    void setHandsWon(Team team, int hands);
    std::string idAfterMe(int steps) const;
    bool isTableFull() const;
    /// Reads the player of `seat` from a reply, in which the keys of name and picture begin with `prefix`.
    static giocatore playerOf(const Reply& reply, Seat seat, const std::string& prefix);
    /// Adds the game's id and type.
    ServerRequest inGame(ServerRequest request) const;
    void raise(std::string_view type) const { dispatchEvent(giocoevents(type)); }

    void sendOnMainChannel(const ServerRequest& request, std::function<void(const Reply&)> read);
    /// Whether an answer or a failure was waiting; the channel is free afterwards.
    bool takeInAnswer();
    void readGameInfo(const Reply& reply);
    void checkMoveStored(const carta& card);
    void readMoves(const Reply& reply);
    bool takeMove(std::string_view move);

    /// Puts the card that `seat` draws into the slot of the one it has played, and gives it.
    Ptr<carta> drawInto(Cards& hand, int slot, Seat seat);

    void notificapartitaterminata();
    void compensaClass(bool won) const;
    ServerRequest gameOver(int ownScore, int otherScore) const;
    ServerRequest gameOverCamp(bool ownWin, bool draw) const;
    void readClaimAnswer(const Reply& reply);

    void readKeepAlive(const Reply& reply);
    void resyncSeats(const Reply& reply);
    void readPresence(const Reply& reply);

    const bool _isCampionato;
    const std::shared_ptr<const Campionato> _campionato;
    message msg;

    /// Each carries one request at a time: a new one ends the wait for the one before.
    Object _mainChannel;
    Object _keepAliveChannel;
    bool richiestainoltrata = false;
    /// The main channel's request has ended, and no query has taken that in yet.
    bool eventocompleto = false;
    bool tiracartaerrore = false;
    bool tiracartacompleto = false;
    std::string servererror;
    Timer _moveCheck;
    std::optional<Millis> startgetmosse;
    int numConsKeepAliveErr = 0;
    TimePoint _kaSysDate;
};

} // namespace briscola
